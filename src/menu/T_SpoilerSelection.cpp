/*
 * Binds the row to the spoiler component of the given vehicle and returns it as the switcher; a
 * null vehicle unbinds it and returns null.
 */
#include "menu/T_SpoilerSelection.h"

#include "engine/scene/GameObject.h"
#include "menu/T_Spoiler.h"

ENGINE_REGISTER_TYPE(T_SpoilerSelection)

void T_SpoilerSelection::Reflect(engine::Reflector<T_SpoilerSelection>& r) {
    r.base<KitSelection>();
    r.field("spoilers", &T_SpoilerSelection::spoilers);
    r.operation("SelectSpoiler", &T_SpoilerSelection::SelectSpoiler);
}

KitSwitcher* T_SpoilerSelection::TakeSwitcher(engine::GameObject* vehicle) {
    spoilers = vehicle ? vehicle->GetComponent<T_Spoiler>() : nullptr;
    return spoilers;
}
