// The front bumper row of the customisation panel, for the vehicle on show.
#pragma once
#include "menu/KitSelection.h"

class T_FrontBumper;

class T_FrontBumperSelection : public KitSelection {
public:
    T_FrontBumper* FrontBumpers = nullptr;   // on the vehicle on show, found at run time

    ItemType itemType() const override { return ItemType::FrontBumper; }
    void SelectFrontBumper(int id) { Select(id); }

    static void Reflect(engine::Reflector<T_FrontBumperSelection>& r);

protected:
    KitSwitcher* TakeSwitcher(engine::GameObject* vehicle) override;
};
