// The wheels of a four-wheeled traffic car for CarMove: Configure (authoring, run once on
// the car template) makes one wheel collider per wheel mesh and sets up the body; during
// play the component applies an optional centre of mass and keeps each wheel mesh on its
// collider's pose (suspension travel, steering, spin).
//
// Wheel meshes are named "WheelFR", "WheelFL", "WheelRR", "WheelRL" somewhere below the
// car's root object; their colliders are direct children of the car named after the wheel
// with "-WheelCollider" added. The lists run front right, front left, rear right, rear
// left, so CarMove's first two wheels are the steered front pair.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/vehicles/WheelProvider.h"

#include <span>
#include <vector>

namespace engine {
class Transform;
class WheelCollider;
}  // namespace engine

// The four wheel meshes of a traffic car.
struct CarWheelsTransform {
    engine::Transform* WheelFR = nullptr;
    engine::Transform* WheelFL = nullptr;
    engine::Transform* WheelRR = nullptr;
    engine::Transform* WheelRL = nullptr;

    static void Reflect(engine::Reflector<CarWheelsTransform>& r);
};

class CarWheels : public engine::Behaviour, public engine::IWheelProvider {
public:
    CarWheelsTransform wheelsTransforms;
    std::vector<engine::Transform*> wheel;               // FR, FL, RR, RL; refilled every frame
    std::vector<engine::WheelCollider*> WheelColliders;   // same order
    bool useCustomCenterOfMass = false;
    engine::Vec3 centerOfMassOffset{0};                   // car's local frame, metres

    static void Reflect(engine::Reflector<CarWheels>& r);

    // Authoring: tag "Car" on layer 15, a rigid body of at least 2000 kg with
    // interpolation, CarMove, and a fresh wheel collider for each wheel mesh (replacing
    // the ones an earlier run made).
    void Configure();

    std::span<engine::WheelCollider* const> wheels() override { return WheelColliders; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void RefillWheels();
};
