// The vehicle's side skirts: shows the pair the garage stored for this vehicle.
#pragma once
#include "menu/KitSwitcher.h"

class T_SideSkirt : public KitSwitcher {
public:
    std::vector<engine::GameObject*> SideSkirts;   // one object per item, item 0 the stock part

    ItemType itemType() const override { return ItemType::SideSkirt; }
    int ItemCount() const override { return static_cast<int>(SideSkirts.size()); }
    void SetSideSkirt(int id, bool state);

    static void Reflect(engine::Reflector<T_SideSkirt>& r);

protected:
    std::vector<engine::GameObject*> ItemObjects(int id) const override;
};
