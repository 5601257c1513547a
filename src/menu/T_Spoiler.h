// The vehicle's spoilers: shows the one the garage stored for this vehicle.
#pragma once
#include "menu/KitSwitcher.h"

class T_Spoiler : public KitSwitcher {
public:
    std::vector<engine::GameObject*> Spoilers;   // one object per item, item 0 the stock part
    int SpoilerID = 0;   // the stored item, read when the vehicle is made
    ItemType itemType() const override { return ItemType::Spoiler; }
    int ItemCount() const override { return static_cast<int>(Spoilers.size()); }
    void SetSpoiler(int id, bool state);

    static void Reflect(engine::Reflector<T_Spoiler>& r);

protected:
    std::vector<engine::GameObject*> ItemObjects(int id) const override;
    void OnCreate() override;
};
