/*
 * Points the row at the rims component of the given vehicle and returns it as the switcher;
 * without a vehicle both are null.
 */
#include "menu/T_RingSelection.h"

#include "engine/scene/GameObject.h"
#include "menu/T_Rings.h"

ENGINE_REGISTER_TYPE(T_RingSelection)

void T_RingSelection::Reflect(engine::Reflector<T_RingSelection>& r) {
    r.base<KitSelection>();
    r.field("rings", &T_RingSelection::rings);
    r.operation("SelectRing", &T_RingSelection::SelectRing);
}

KitSwitcher* T_RingSelection::TakeSwitcher(engine::GameObject* vehicle) {
    rings = vehicle ? vehicle->GetComponent<T_Rings>() : nullptr;
    return rings;
}
