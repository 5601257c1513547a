/*
 * Shows one item of a body-kit category at a time by switching object lists supplied by the
 * derived class. On creation the vehicle's index is taken first, because the stored choice is read
 * under a key built from it.
 */
#include "menu/KitSwitcher.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "vehicle/VehicleView.h"

void KitSwitcher::Reflect(engine::Reflector<KitSwitcher>& r) {
    r.field("vehicleView", &KitSwitcher::vehicleView);
    r.field("carID", &KitSwitcher::carID);
}

void KitSwitcher::OnCreate() {
    // The vehicle is made: its index, then what the garage stored for it.
    vehicleView = GetComponent<VehicleView>();
    if (vehicleView) carID = vehicleView->carID;
    ShowStored();
}

int KitSwitcher::StoredItem() const {
    return engine::SettingsStore::Instance().GetInt(StoreKeys::KitFittedKey(carID, KitPartOf(itemType())));
}

void KitSwitcher::ShowStored() { Set(StoredItem(), true); }

void KitSwitcher::Set(int id, bool state) {
    if (!state) {
        for (engine::GameObject* o : ItemObjects(id)) engine::Show(o, false);
        // Hiding an item other than the one on show leaves shown_ as it was.
        if (shown_ == id) shown_ = -1;
        return;
    }
    for (int i = 0; i < ItemCount(); ++i)
        for (engine::GameObject* o : ItemObjects(i)) engine::Show(o, false);
    // An id with no objects, such as 4 among 3 items, leaves the whole category hidden and shown_
    // at -1.
    const std::vector<engine::GameObject*> item = ItemObjects(id);
    for (engine::GameObject* o : item) engine::Show(o, true);
    shown_ = item.empty() ? -1 : id;
}
