// Showing and hiding an object the game holds by reference from a scene. Such references are
// often empty (a vehicle without wipers, a HUD without one of its panels) or name an object a
// scene change has destroyed since; either is skipped, so a missing piece shows nothing
// rather than taking its caller down.
#pragma once
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace engine {

inline void Show(GameObject* object, bool shown) {
    if (object && Object::IsAlive(object)) object->SetActive(shown);
}

}  // namespace engine
