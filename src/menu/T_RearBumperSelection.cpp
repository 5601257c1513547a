/*
 * Takes the rear bumper component from the given vehicle, remembers it and returns it as the
 * switcher. A null vehicle clears the field and returns null.
 */
#include "menu/T_RearBumperSelection.h"

#include "engine/scene/GameObject.h"
#include "menu/T_RearBumper.h"

ENGINE_REGISTER_TYPE(T_RearBumperSelection)

void T_RearBumperSelection::Reflect(engine::Reflector<T_RearBumperSelection>& r) {
    r.base<KitSelection>();
    r.field("RearBumpers", &T_RearBumperSelection::RearBumpers);
    r.operation("SelectRearBumper", &T_RearBumperSelection::SelectRearBumper);
}

KitSwitcher* T_RearBumperSelection::TakeSwitcher(engine::GameObject* vehicle) {
    RearBumpers = vehicle ? vehicle->GetComponent<T_RearBumper>() : nullptr;
    return RearBumpers;
}
