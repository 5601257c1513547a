// What the five body-kit selections of the customisation panel share: the row of item keys
// of one category for the vehicle on show.
//
// A key previews its item on the vehicle whatever its ownership; an owned item is stored as
// the vehicle's choice at once, an unowned one opens the shop's window for it. A preview not
// bought is dropped when the player leaves the section (or the panel, which is how the drive
// is reached): the vehicle shows its stored item again. The locks follow the vehicle on show
// every frame the section is shown, so browsing and buying never leave them stale.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "menu/ItemType.h"

namespace engine {
class GameObject;
}
class KitSwitcher;
class T_Shop;

class KitSelection : public engine::Behaviour {
public:
    T_Shop* tShop = nullptr;   // found when the section is first shown

    virtual ItemType itemType() const = 0;
    void Select(int id);
    void UpdateLocks();

    static void Reflect(engine::Reflector<KitSelection>& r);

protected:
    // The category's switcher on `vehicle` (null when it has none); kept in the selection's
    // own field.
    virtual KitSwitcher* TakeSwitcher(engine::GameObject* vehicle) = 0;
    KitSwitcher* SwitcherOnShow();

    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Prepare();
    bool prepared_ = false;
};
