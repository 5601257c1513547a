// The side skirt row of the customisation panel, for the vehicle on show.
#pragma once
#include "menu/KitSelection.h"

class T_SideSkirt;

class T_SideSkirtSelection : public KitSelection {
public:
    T_SideSkirt* SideSkirts = nullptr;   // on the vehicle on show, found at run time

    ItemType itemType() const override { return ItemType::SideSkirt; }
    void SelectSideSkirt(int id) { Select(id); }

    static void Reflect(engine::Reflector<T_SideSkirtSelection>& r);

protected:
    KitSwitcher* TakeSwitcher(engine::GameObject* vehicle) override;
};
