// The player vehicle's input stage: every physics step it reads the GameInput targets (and,
// for steering, the control mode under the settings key "Setir"), moves its own four values
// toward them at fixed rates per step, and hands them unchanged to the vehicle-dynamics
// component on the same object. It never clamps: the vehicle-dynamics component limits
// steer and throttle to -1..1 and brake and handbrake to 0..1.
//
// Steering by mode: "Tombol" eases toward GameInput::steerAmount, "Tilt" eases toward the
// accelerometer's x in g (raw: no calibration, dead zone or clamp), anything else (the wheel
// mode "Setir", or no key at all) takes the on-screen wheel's value directly.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class VehicleController;
}

class CarInput : public engine::Behaviour {
public:
    // Largest change per physics step (0.02 s), in input units. Per step, not per second:
    // from rest full throttle takes 50 steps, full button steering 10, full brake 4.
    static constexpr float kSteerRate = 0.1f;
    static constexpr float kAccelRate = 0.02f;
    static constexpr float kBrakeRate = 0.3f;
    static constexpr float kHandbrakeRate = 0.3f;

    static void Reflect(engine::Reflector<CarInput>& r);

    // The values last handed to the vehicle (steer > 0 right, throttle < 0 reverse).
    float Steer() const { return steer_; }
    void setSteer(float v) { steer_ = v; }
    // The throttle value (spelled so).
    float Accell() const { return accell_; }
    void setAccell(float v) { accell_ = v; }
    float Brake() const { return brake_; }
    void setBrake(float v) { brake_ = v; }
    float Handbrake() const { return handbrake_; }
    void setHandbrake(float v) { handbrake_ = v; }

protected:
    void OnStart() override;
    void OnPhysicsStep() override;
    // Before the vehicle-dynamics component in every step, so a target read now drives
    // this step and not the next one (the vehicle is enabled before its input stage).
    int physicsStepOrder() const override { return engine::PhysicsStepOrder::kInput; }

    // Reads the targets and moves the four values toward them.
    virtual void GetInput();
    // Copies the four values into the vehicle-dynamics component.
    virtual void ApplyInput();

private:
    engine::VehicleController* vehicle_ = nullptr;
    float steer_ = 0, accell_ = 0, brake_ = 0, handbrake_ = 0;
};
