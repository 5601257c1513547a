// The vehicle's rear bumpers: shows the one the garage stored for this vehicle.
#pragma once
#include "menu/KitSwitcher.h"

class T_RearBumper : public KitSwitcher {
public:
    std::vector<engine::GameObject*> RearBumpers;   // one object per item, item 0 the stock part

    ItemType itemType() const override { return ItemType::RearBumper; }
    int ItemCount() const override { return static_cast<int>(RearBumpers.size()); }
    void SetRearBumper(int id, bool state);

    static void Reflect(engine::Reflector<T_RearBumper>& r);

protected:
    std::vector<engine::GameObject*> ItemObjects(int id) const override;
};
