// Sets a tree or prop down on whatever stands under it, once, on start: a ray along the
// object's own down axis finds the ground and the object moves there, its rotation kept. The
// ray starts kCastHeight above the object, so a pivot sunk a little into the ground (or
// placed on a slope's lower side) still finds the surface it stands in, and it ignores the
// object's own colliders and trigger zones. Nothing under it: the object stays where it is.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class SnapTree : public engine::Behaviour {
public:
    static constexpr float kCastHeight = 5.0f;   // metres along the object's up axis

    static void Reflect(engine::Reflector<SnapTree>&) {}

    // The snap itself (on start); true when the object moved.
    bool Snap();

protected:
    void OnStart() override { Snap(); }
};
