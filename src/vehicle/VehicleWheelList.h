// The game's wheel-list step for the vehicle-dynamics component on the same object: while
// a template is assembled, Generate fills the controller's wheel entries from the model's
// part names and fits each wheel collider to its wheel mesh.
//
//   4 entries: FL, FR, RL, RR      6 entries: FL, FR, RL, RR, RL2, RR2
//
// Entry i takes the wheel collider of "<Wheel>_Colliders" and the transform of "<Wheel>";
// the caliper and the steer / drive / brake / handbrake flags stay as set on the template.
// A list of any other length is not touched.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class VehicleWheelList : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<VehicleWheelList>& r);

    void Generate();

protected:
    bool ticks() const override { return false; }
};
