/*
 * Looks up the front bumper component on the vehicle handed in and keeps it for the row. With no
 * vehicle the field becomes null, so an earlier vehicle's component isn't kept.
 */
#include "menu/T_FrontBumperSelection.h"

#include "engine/scene/GameObject.h"
#include "menu/T_FrontBumper.h"

ENGINE_REGISTER_TYPE(T_FrontBumperSelection)

void T_FrontBumperSelection::Reflect(engine::Reflector<T_FrontBumperSelection>& r) {
    r.base<KitSelection>();
    r.field("FrontBumpers", &T_FrontBumperSelection::FrontBumpers);
    r.operation("SelectFrontBumper", &T_FrontBumperSelection::SelectFrontBumper);
}

KitSwitcher* T_FrontBumperSelection::TakeSwitcher(engine::GameObject* vehicle) {
    FrontBumpers = vehicle ? vehicle->GetComponent<T_FrontBumper>() : nullptr;
    return FrontBumpers;
}
