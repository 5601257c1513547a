// The vehicle's rims: five designs, each a set of objects, one per wheel (under the wheel's
// camber pivot, so they lean with it). Shows the design the garage stored for this vehicle;
// a stored index outside 0..4 shows no rims.
#pragma once
#include "menu/KitSwitcher.h"

class T_Rings : public KitSwitcher {
public:
    static constexpr int kDesigns = 5;

    std::vector<engine::GameObject*> Ring_0, Ring_1, Ring_2, Ring_3, Ring_4;

    ItemType itemType() const override { return ItemType::Rims; }
    int ItemCount() const override { return kDesigns; }
    void SetRing(int id, bool state);

    static void Reflect(engine::Reflector<T_Rings>& r);

protected:
    std::vector<engine::GameObject*> ItemObjects(int id) const override;
};
