// The driving targets the on-screen pedal and steering buttons write, one set for the whole
// run: CarInput on the player vehicle eases its own values toward them every physics step.
// Each amount holds exactly what its setter received; the vehicle-dynamics component does
// the limiting. Stopping the vehicle's controls (empty tank, end of a tile load) is Release:
// all four to 0 at once; the trip finish releases them and then holds the brake on, so the
// vehicle stops at the finish instead of coasting on behind its card.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class GameInput : public engine::Behaviour {
public:
    // Class-wide: every instance and every scene shares them; a scene load does not reset them.
    static inline float accelAmount = 0;      // throttle target, -1..1 (negative: reverse pedal)
    static inline float steerAmount = 0;      // button-mode steering target, -1..1 (left negative)
    static inline float brakeAmount = 0;      // brake target, 0..1
    static inline float handbrakeAmount = 0;  // handbrake target, 0..1

    static void Reflect(engine::Reflector<GameInput>& r);

    // Takes the controls away: all four targets to 0 at once (end of a tile load, the finish,
    // an empty tank). CarInput then runs the vehicle's inputs down at their normal rates.
    static void Release();

    // Button handlers: a button passes its amount while pressed and 0 when released.
    void VehicleAccel(float amount);
    void VehicleSteer(float amount);
    void VehicleBrake(float amount);
    void VehicleHandbrake(float amount);

protected:
    bool ticks() const override { return false; }
};
