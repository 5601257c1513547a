// The vehicle's front bumpers: shows the one the garage stored for this vehicle.
#pragma once
#include "menu/KitSwitcher.h"

class T_FrontBumper : public KitSwitcher {
public:
    std::vector<engine::GameObject*> FrontBumpers;   // one object per item, item 0 the stock part

    ItemType itemType() const override { return ItemType::FrontBumper; }
    int ItemCount() const override { return static_cast<int>(FrontBumpers.size()); }
    void SetFrontBumper(int id, bool state);

    static void Reflect(engine::Reflector<T_FrontBumper>& r);

protected:
    std::vector<engine::GameObject*> ItemObjects(int id) const override;
};
