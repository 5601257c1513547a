// The rear bumper row of the customisation panel, for the vehicle on show.
#pragma once
#include "menu/KitSelection.h"

class T_RearBumper;

class T_RearBumperSelection : public KitSelection {
public:
    T_RearBumper* RearBumpers = nullptr;   // on the vehicle on show, found at run time

    ItemType itemType() const override { return ItemType::RearBumper; }
    void SelectRearBumper(int id) { Select(id); }

    static void Reflect(engine::Reflector<T_RearBumperSelection>& r);

protected:
    KitSwitcher* TakeSwitcher(engine::GameObject* vehicle) override;
};
