// The rims row of the customisation panel, for the vehicle on show.
#pragma once
#include "menu/KitSelection.h"

class T_Rings;

class T_RingSelection : public KitSelection {
public:
    T_Rings* rings = nullptr;   // on the vehicle on show, found at run time

    ItemType itemType() const override { return ItemType::Rims; }
    void SelectRing(int id) { Select(id); }

    static void Reflect(engine::Reflector<T_RingSelection>& r);

protected:
    KitSwitcher* TakeSwitcher(engine::GameObject* vehicle) override;
};
