// A traffic car's drive on its WheelColliders: the AI driver calls Move every physics step.
// Simpler than VehicleController: drive torque from the accelerator with a top-speed cap,
// a simulated gear and rev count for the engine sound, downforce growing with speed, and
// traction control; brakes and handbrake act only while their inputs ask for it.
//
// The wheels come from an IWheelProvider component on the same object (the game's wheel
// setup); without one, the WheelColliders below the object in hierarchy order. The first
// two are the steered front pair, the rest the rear.
//
// Units: N·m, m/s, degrees, N per m/s for the downforce.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <span>
#include <vector>

namespace engine {

class RigidBody;
class WheelCollider;

enum class CarDrive { FrontWheels, RearWheels, AllWheels };

class CarMove : public Behaviour {
public:
    CarDrive drive = CarDrive::FrontWheels;
    float maxSteerAngle = 30;        // degrees at full steering
    float fullTorqueOverAllWheels = 1800;   // N·m at full accelerator, shared by the driven wheels
    float reverseTorque = 600;       // N·m over the driven wheels when backing up
    float brakeTorque = 3000;        // N·m on each wheel at full footbrake
    float maxHandbrakeTorque = 4000; // N·m on each rear wheel at full handbrake
    float topSpeed = 16.7f;          // m/s; no drive at or above it
    int gearCount = 5;               // for the simulated gear and revs
    float downforce = 30;            // N per m/s of speed, pressing the car on the road
    float tractionControl = 0.5f;    // 0 = off .. 1 = cuts the drive hard on wheelspin
    float slipLimit = 0.3f;          // forward slip above which traction control acts

    static void Reflect(Reflector<CarMove>& r);

    // accel 0..1, footbrake −1..0 (brakes while rolling forward, backs up once stopped),
    // handbrake 0..1, steering −1..1 (> 0 right). Out-of-range inputs are clamped;
    // non-finite ones refused with a warning naming the object.
    void Move(float accel, float footbrake, float handbrake, float steering);

    float speed() const;             // m/s along the car's forward, < 0 backing
    int currentGear() const { return gear_; }   // 0-based
    float revs() const { return revs_; }        // 0..1 within the current gear
    float accelInput() const { return accel_; }
    float brakeInput() const { return footbrake_; }
    float currentSteerAngle() const { return steerAngle_; }   // degrees
    std::span<WheelCollider* const> wheels();

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    RigidBody* body() const;
    void UpdateGearAndRevs(float speedFraction);

    float accel_ = 0, footbrake_ = 0, handbrake_ = 0, steering_ = 0;
    float steerAngle_ = 0;
    float tractionScale_ = 1;        // drive share traction control leaves, 0..1
    int gear_ = 0;
    float revs_ = 0;
    bool warned_ = false;
    std::vector<WheelCollider*> found_;   // the fallback list, gathered at start
};

}  // namespace engine
