// Finding a vehicle model's parts by their names while a template is assembled. The names
// are the models' own convention ("Lampu_Depan", "Pintu_Kiri", "WheelFL_Colliders" …) and
// are searched among every active object of the loaded scenes, as the template builder
// leaves one vehicle in the scene at a time.
#pragma once
#include "engine/math/Bounds.h"

#include <string_view>

namespace engine {
class GameObject;
}

class RigParts {
public:
    // The name every optional part that a model lacks falls back to.
    static constexpr std::string_view kDummy = "Dummy";

    // The first active object of that name, or null.
    static engine::GameObject* Find(std::string_view name);
    // The part, or "Dummy" when the model has none; null (with a warning naming `vehicle`)
    // when the scene has neither.
    static engine::GameObject* FindOrDummy(std::string_view name, const engine::GameObject& vehicle);
    // World box of the vehicle's body collider (the first box collider on it or below it),
    // metres. False when it has none. Read from the collider's own size and centre, so it
    // holds on a template whose colliders the physics world has not taken in yet.
    static bool BodyBox(const engine::GameObject& vehicle, engine::Bounds& box);
};
