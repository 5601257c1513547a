/*
 * Fetches the side skirt component of the given vehicle, stores it in the row and hands it back as
 * the switcher. No vehicle means null for both.
 */
#include "menu/T_SideSkirtSelection.h"

#include "engine/scene/GameObject.h"
#include "menu/T_SideSkirt.h"

ENGINE_REGISTER_TYPE(T_SideSkirtSelection)

void T_SideSkirtSelection::Reflect(engine::Reflector<T_SideSkirtSelection>& r) {
    r.base<KitSelection>();
    r.field("SideSkirts", &T_SideSkirtSelection::SideSkirts);
    r.operation("SelectSideSkirt", &T_SideSkirtSelection::SelectSideSkirt);
}

KitSwitcher* T_SideSkirtSelection::TakeSwitcher(engine::GameObject* vehicle) {
    SideSkirts = vehicle ? vehicle->GetComponent<T_SideSkirt>() : nullptr;
    return SideSkirts;
}
