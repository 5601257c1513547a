// The player vehicle's drivetrain and chassis on its WheelColliders: engine torque curve,
// automatic gearbox with reverse, final drive, engine braking, brakes, handbrake,
// speed-sensitive steering with Ackermann geometry, anti-roll bars and air drag. Sits on
// the object of the vehicle's RigidBody.
//
//   auto& car = body.gameObject().AddComponent<engine::VehicleController>();
//   car.settings = {.chassis = {.mass = 11500, .topSpeed = 100}, .wheels = {.radius = 0.52f}};
//   car.wheels = {{&frontLeft, frontLeftModel, nullptr, true, false, true, false}, ...};
//   car.setThrottle(1);   // each frame, from the input pipeline
//
// Inputs: steer −1..1 (> 0 right), throttle −1..1 (< 0 brakes while rolling forward, then
// reverses), brake 0..1, handbrake 0..1; out-of-range values are clamped, non-finite ones
// refused with a warning naming the object. Outputs in m/s, degrees and rev/min.
//
// The settings reach the body and the wheels in ApplySettings (at start, and whenever the
// game calls it after a change): body mass and centre of mass, wheel size, springs from
// the ride frequency and the load on each wheel, tyres.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/vehicles/VehicleSettings.h"

#include <utility>
#include <vector>

namespace engine {

class RigidBody;
class Transform;
class WheelCollider;

struct VehicleWheel {
    WheelCollider* collider = nullptr;
    Transform* visual = nullptr;    // the wheel model, its origin at the wheel centre
    Transform* caliper = nullptr;   // optional: follows steering and travel, not the spin
    bool steer = false;
    bool drive = false;
    bool brake = true;
    bool handbrake = false;
    static void Reflect(Reflector<VehicleWheel>& r);
};

class VehicleController : public Behaviour {
public:
    VehicleSettings settings;
    std::vector<VehicleWheel> wheels;
    // At start, place the wheel colliders and size them from the visuals' meshes.
    bool fitWheelsOnStart = false;

    static void Reflect(Reflector<VehicleController>& r);

    void setSteer(float v);
    void setThrottle(float v);
    void setBrake(float v);
    void setHandbrake(float v);
    float steerInput() const { return steer_; }
    float throttleInput() const { return throttle_; }
    float brakeInput() const { return brake_; }
    float handbrakeInput() const { return handbrake_; }

    float speed() const;                         // m/s along the body's forward, < 0 backing
    float steerAngle() const { return steerAngle_; }   // degrees, now
    float maxSteerAngle() const;                 // degrees, the lock allowed at this speed
    int gear() const { return gear_; }           // −1 reverse, 0 neutral, 1..n
    float engineRpm() const { return rpm_; }
    float engineLoad() const { return load_; }   // 0..1, the throttle the engine is given
    bool isShifting() const { return shiftTimer_ > 0; }

    // Writes the settings into the body and the wheels.
    void ApplySettings();
    // Sizes each wheel collider from its visual's mesh (the MeshRenderer on the visual or
    // below it) and places it so the wheel rests where the model is drawn.
    void FitWheelsToMeshes();

protected:
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnFrame() override;

    RigidBody* body() const;

private:
    bool Finite(const char* what, float v);
    void UpdateSteering(float dt, float speedKmh);
    void UpdateGearbox(float dt, float speed, float wheelRpm, float& driveThrottle, float& brake);
    float DriveRatio() const;
    void ApplyAntiRoll();

    float steer_ = 0, throttle_ = 0, brake_ = 0, handbrake_ = 0;
    float steerAngle_ = 0;
    int gear_ = 0;
    float rpm_ = 0;
    float load_ = 0;
    float shiftTimer_ = 0, timeInGear_ = 0;
    bool warned_ = false;
    bool applied_ = false;

    // From ApplySettings: wheel indices of each axle's left/right pair, front flags, and
    // the resting rotation of each visual relative to its wheel.
    std::vector<std::pair<int, int>> axlePairs_;
    std::vector<bool> front_;
    std::vector<Quat> visualBase_, caliperBase_;
    float rearAxleZ_ = 0;
    bool hasRearAxle_ = false;
};

}  // namespace engine
