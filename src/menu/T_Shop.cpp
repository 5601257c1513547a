/*
 * Sells one kit item at a time. Offer records the vehicle, car index, category and item, then
 * opens the window. BuyItem checks that offer again, takes the money, stores the item as owned and
 * fitted, switches the part on and refreshes the locks. Prices, locks and captions are parallel
 * lists matched by item index, and ownership is read from the settings store each time.
 */
#include "menu/T_Shop.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "menu/KitSwitcher.h"
#include "menu/OnShow.h"
#include "menu/T_Money.h"
#include "vehicle/VehicleView.h"

#include <cstddef>
#include <iterator>
#include <string>

ENGINE_REGISTER_TYPE(T_Shop)

namespace {

// Searches through the base class, so a Rims offer reaches T_Rings without naming it here. Null
// means the vehicle has no switcher for the category.
KitSwitcher* SwitcherOf(engine::GameObject& vehicle, ItemType type) {
    for (KitSwitcher* s : vehicle.GetComponents<KitSwitcher>())
        if (s->itemType() == type) return s;
    return nullptr;
}

}  // namespace

void T_Shop::Reflect(engine::Reflector<T_Shop>& r) {
    r.field("shopWindow", &T_Shop::shopWindow);
    r.field("carID", &T_Shop::carID);
    r.field("itemID", &T_Shop::itemID);
    r.field("itemType", &T_Shop::itemType);
    r.field("FrontBumperPrice", &T_Shop::FrontBumperPrice);
    r.field("FrontBumperLocks", &T_Shop::FrontBumperLocks);
    r.field("FrontBumperPriceTexts", &T_Shop::FrontBumperPriceTexts);
    r.field("RearBumperPrice", &T_Shop::RearBumperPrice);
    r.field("RearBumperLocks", &T_Shop::RearBumperLocks);
    r.field("RearBumperPriceTexts", &T_Shop::RearBumperPriceTexts);
    r.field("SideSkirtPrice", &T_Shop::SideSkirtPrice);
    r.field("SideSkirtLocks", &T_Shop::SideSkirtLocks);
    r.field("SideSkirtPriceTexts", &T_Shop::SideSkirtPriceTexts);
    r.field("RimsPrice", &T_Shop::RimsPrice);
    r.field("RimsLocks", &T_Shop::RimsLocks);
    r.field("RimsPriceTexts", &T_Shop::RimsPriceTexts);
    r.field("SpoilerPrice", &T_Shop::SpoilerPrice);
    r.field("SpoilerLocks", &T_Shop::SpoilerLocks);
    r.field("SpoilerPriceTexts", &T_Shop::SpoilerPriceTexts);
    r.field("windowPriceText", &T_Shop::windowPriceText);
    r.field("tMoney", &T_Shop::tMoney);
    r.operation("ShowWindow", &T_Shop::ShowWindow);
    r.operation("BuyItem", &T_Shop::BuyItem);
}

void T_Shop::OnCreate() {
    // A tMoney that is already set is kept; the search only fills an empty one.
    if (!tMoney) tMoney = engine::FindObjectOfType<T_Money>(true);
}

void T_Shop::OnFrame() {
    // Browsing while the window is open: the offer was for the vehicle that went.
    if (windowShown() && VehicleOnShow() != offeredOn_) ShowWindow(false);
}

T_Shop::Row T_Shop::RowOf(ItemType type) {
    switch (type) {
        case ItemType::FrontBumper: return {FrontBumperPrice, FrontBumperLocks, FrontBumperPriceTexts};
        case ItemType::RearBumper: return {RearBumperPrice, RearBumperLocks, RearBumperPriceTexts};
        case ItemType::SideSkirt: return {SideSkirtPrice, SideSkirtLocks, SideSkirtPriceTexts};
        case ItemType::Rims: return {RimsPrice, RimsLocks, RimsPriceTexts};
        // Spoiler leaves the switch for the final return, so a value outside the enum's names
        // would also get the spoiler lists, while PriceOf answers -1 past the end of its array.
        case ItemType::Spoiler: break;
    }
    return {SpoilerPrice, SpoilerLocks, SpoilerPriceTexts};
}

int T_Shop::PriceOf(ItemType type, int item) const {
    // The category's numeric value indexes this array, so its order must match the values of
    // ItemType.
    const std::vector<int>* all[] = {&FrontBumperPrice, &RearBumperPrice, &SideSkirtPrice, &RimsPrice, &SpoilerPrice};
    const auto row = static_cast<std::size_t>(type);
    if (row >= std::size(all)) return -1;
    const std::vector<int>& prices = *all[row];
    return item >= 0 && static_cast<std::size_t>(item) < prices.size() ? prices[static_cast<std::size_t>(item)] : -1;
}

bool T_Shop::Owned(int car, ItemType type, int item) {
    return engine::SettingsStore::Instance().GetInt(StoreKeys::KitOwnedKey(car, KitPartOf(type), item)) ==
           StoreKeys::kOwned;
}

void T_Shop::UpdateLocks(ItemType type, int car) {
    Row row = RowOf(type);
    // The shorter list sets the end: with five prices and three locks, only items 0 to 2 are
    // handled.
    for (std::size_t i = 0; i < row.price.size() && i < row.locks.size(); ++i)
        engine::Show(row.locks[i], !Owned(car, type, static_cast<int>(i)));
}

void T_Shop::WritePrices(ItemType type) {
    Row row = RowOf(type);
    for (std::size_t i = 0; i < row.texts.size() && i < row.price.size(); ++i)
        if (row.texts[i]) row.texts[i]->text = std::to_string(row.price[i]);
}

bool T_Shop::windowShown() const { return shopWindow && engine::Object::IsAlive(shopWindow) && shopWindow->activeSelf(); }

void T_Shop::ShowWindow(bool state) {
    engine::Show(shopWindow, state);
    // Forgetting the vehicle makes a later BuyItem fail its comparison, so a closed window can't
    // sell. The pointer is only compared, never followed.
    if (!state) offeredOn_ = nullptr;
}

void T_Shop::Offer(engine::GameObject& vehicle, int car, ItemType type, int item) {
    carID = car;
    itemID = item;
    itemType = type;
    // Set before the window opens, since OnFrame closes an open window whose vehicle differs from
    // this one.
    offeredOn_ = &vehicle;
    if (windowPriceText) windowPriceText->text = T_Money::MoneyText(PriceOf(type, item));
    ShowWindow(true);
}

void T_Shop::BuyItem() {
    engine::GameObject* shown = VehicleOnShow();
    const VehicleView* view = shown ? shown->GetComponent<VehicleView>() : nullptr;
    const int price = PriceOf(itemType, itemID);
    if (!shown || shown != offeredOn_ || !view || view->carID != carID) {
        // The window outlived its vehicle: nothing is charged or unlocked.
        ShowWindow(false);
        return;
    }
    // A price of -1 would pass the balance test below and ChangeMoney(-price) would add 1, so it
    // must stop here. An owned item is not charged again.
    if (price < 0 || Owned(carID, itemType, itemID)) {
        if (price < 0) engine::Log::Warning("T_Shop: {} item {} has no price; nothing is bought", static_cast<int>(itemType), itemID);
        ShowWindow(false);
        return;
    }
    // The balance is read afresh because GetMoney only returns the copy, which may date from the
    // last frame.
    if (tMoney) tMoney->Refresh();
    const int money = tMoney ? tMoney->GetMoney() : 0;
    // Having exactly the price is enough: 500 against 500 buys and leaves 0. Without a tMoney
    // nothing is sold and the window just closes.
    if (!tMoney || money < price) {
        if (tMoney) {
            tMoney->PlayAudio(1);
            engine::Show(tMoney->showOfferWindow, true);
        }
    } else {
        tMoney->ChangeMoney(-price);
        auto& store = engine::SettingsStore::Instance();
        store.SetInt(StoreKeys::KitOwnedKey(carID, KitPartOf(itemType), itemID), StoreKeys::kOwned);
        // Ownership has a key per item, but the fitted key is one per car and category, so this
        // replaces the item fitted before.
        store.SetInt(StoreKeys::KitFittedKey(carID, KitPartOf(itemType)), itemID);
        if (KitSwitcher* switcher = SwitcherOf(*shown, itemType)) switcher->Set(itemID, true);
        // Must follow the store writes, because UpdateLocks reads ownership back from the store.
        UpdateLocks(itemType, carID);
        tMoney->PlayAudio(0);
    }
    ShowWindow(false);
}
