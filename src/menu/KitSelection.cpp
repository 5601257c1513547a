/*
 * Turns a tap on an item key into a preview on the vehicle on show, then either stores the item as
 * fitted or has the shop offer it. The derived selection supplies the category and the switcher,
 * which is looked up anew on each call, so a change of vehicle needs no notice here.
 */
#include "menu/KitSelection.h"

#include "core/StoreKeys.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "menu/KitSwitcher.h"
#include "menu/OnShow.h"
#include "menu/T_Money.h"
#include "menu/T_Shop.h"

void KitSelection::Reflect(engine::Reflector<KitSelection>& r) {
    r.field("tShop", &KitSelection::tShop);
    r.operation("UpdateLocks", &KitSelection::UpdateLocks);
}

KitSwitcher* KitSelection::SwitcherOnShow() { return TakeSwitcher(VehicleOnShow()); }

void KitSelection::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    if (!tShop) tShop = engine::FindObjectOfType<T_Shop>(true);
    if (tShop) tShop->WritePrices(itemType());
}

void KitSelection::OnEnable() {
    Prepare();
    UpdateLocks();
}

void KitSelection::OnFrame() { UpdateLocks(); }

void KitSelection::OnDisable() {
    // Leaving the section: an unpaid preview goes, and so does a window offered from here,
    // with the money offer a purchase from it opened.
    if (KitSwitcher* switcher = SwitcherOnShow(); switcher && switcher->shown() != switcher->StoredItem())
        switcher->ShowStored();
    // A window the shop holds for another category stays open.
    if (tShop && tShop->itemType == itemType()) {
        tShop->ShowWindow(false);
        if (tShop->tMoney) tShop->tMoney->TutupOffer();
    }
}

void KitSelection::UpdateLocks() {
    KitSwitcher* switcher = SwitcherOnShow();
    if (tShop && switcher) tShop->UpdateLocks(itemType(), switcher->carID);
}

void KitSelection::Select(int id) {
    Prepare();
    engine::GameObject* vehicle = VehicleOnShow();
    KitSwitcher* switcher = TakeSwitcher(vehicle);
    // Vehicles differ in how many items they carry: with 5 items, id 5 changes nothing, neither
    // the preview nor the stored choice.
    if (!switcher || id < 0 || id >= switcher->ItemCount()) return;
    // The preview comes before the ownership test, so an unowned item makes shown() differ from
    // StoredItem(), which is how OnDisable knows there is something to undo.
    switcher->Set(id, true);
    if (T_Shop::Owned(switcher->carID, itemType(), id)) {
        engine::SettingsStore::Instance().SetInt(StoreKeys::KitFittedKey(switcher->carID, KitPartOf(itemType())), id);
        if (tShop) tShop->ShowWindow(false);
    } else if (tShop) {
        tShop->Offer(*vehicle, switcher->carID, itemType(), id);
    }
}
