// Runs every WheelCollider once per physics step, just before Bullet's step (a
// PhysicsStepListener), grouped by the body the wheels push. Internal to engine/vehicles.
//
// Per body and step:
//   1. Each wheel casts its ray (Bullet's rayTest: its own body, triggers and layers the
//      collision matrix keeps apart are not seen) and pushes the body along the ground
//      normal with its spring and an implicit damper; a bump stop takes over past the travel.
//   2. Tyre impulses for all grounded wheels together, a few sequential-impulse passes:
//      sideways a slip-proportional force solved implicitly (stable at any speed, holds
//      still at rest), forward the drive torque plus brakes and rolling resistance as a
//      bounded constraint that stops the wheel but never pushes it backward; both inside
//      the tyre's friction circle. Gravity for the coming step is counted in, so a parked
//      vehicle does not creep down a slope.
//   3. Wheel spin: rolling with the ground, spinning up when the drive exceeds the grip,
//      locked when the brake does.
// Nothing allocates per step once the wheels are registered.
#pragma once
#include "engine/physics/PhysicsWorld.h"

#include <vector>

namespace engine {

class WheelCollider;
class RigidBody;

class WheelSystem final : public PhysicsStepListener {
public:
    static WheelSystem& Instance();

    void Add(WheelCollider& wheel);
    void Remove(WheelCollider& wheel);
    std::size_t wheelCount() const { return wheels_.size(); }

    void BeforeBulletStep(float seconds) override;

    static constexpr int kMaxWheelsPerBody = 16;

private:
    WheelSystem() = default;
    void Regroup();
    void Simulate(RigidBody& body, WheelCollider* const* wheels, int count, float dt);

    std::vector<WheelCollider*> wheels_;   // grouped by body after Regroup
    bool regroup_ = false;
    bool listening_ = false;
};

}  // namespace engine
