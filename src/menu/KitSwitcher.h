// What the five body-kit part switchers of a vehicle share: the vehicle's garage index (from
// its VehicleView), the item each category shows, and the stored choice read when the vehicle
// is made, in the showroom and on the road alike. The categories differ only in how their
// items are held (one object per item, or for the rims one object per wheel and design).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "menu/ItemType.h"

#include <vector>

namespace engine {
class GameObject;
}
class VehicleView;

class KitSwitcher : public engine::Behaviour {
public:
    VehicleView* vehicleView = nullptr;   // found on the same object
    int carID = 0;                        // copied from the vehicle view

    virtual ItemType itemType() const = 0;
    // How many items the vehicle carries in this category.
    virtual int ItemCount() const = 0;

    // `state` true: hide every item, then show item `id` (none when out of range); false:
    // hide item `id` only.
    void Set(int id, bool state);
    // The stored choice for this vehicle (0 when never chosen).
    int StoredItem() const;
    // Shows the stored choice: what the vehicle goes back to when a preview is dropped.
    void ShowStored();
    // The item on show, -1 for none.
    int shown() const { return shown_; }

    static void Reflect(engine::Reflector<KitSwitcher>& r);

protected:
    // The objects of item `id` (empty when out of range).
    virtual std::vector<engine::GameObject*> ItemObjects(int id) const = 0;
    void OnCreate() override;

private:
    int shown_ = -1;
};
