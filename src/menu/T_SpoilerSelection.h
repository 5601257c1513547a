// The spoiler row of the customisation panel, for the vehicle on show.
#pragma once
#include "menu/KitSelection.h"

class T_Spoiler;

class T_SpoilerSelection : public KitSelection {
public:
    T_Spoiler* spoilers = nullptr;   // on the vehicle on show, found at run time

    ItemType itemType() const override { return ItemType::Spoiler; }
    void SelectSpoiler(int id) { Select(id); }

    static void Reflect(engine::Reflector<T_SpoilerSelection>& r);

protected:
    KitSwitcher* TakeSwitcher(engine::GameObject* vehicle) override;
};
