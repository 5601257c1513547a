// Driving from a keyboard or a gamepad, through the same controls the screen shows: the
// keys write the GameInput targets the on-screen pedals and steering buttons write, press
// the gear selector's buttons, and in the wheel mode turn the on-screen wheel itself.
//
//   W, up arrow        the pedal the gear selector shows: forward in D, reverse in R; in P
//                      and N there is none (the neutral pedal only shows the gear warning)
//   S, down arrow      brake
//   A / D, arrows      steer left / right: the steering buttons' targets in the buttons
//                      mode ("Tombol"), a finger turning the wheel in the wheel mode; the
//                      tilt mode steers by tilt (Q / E on a desktop)
//   space              the handbrake button (engage / release)
//   1 2 3 4            gear P R N D
//
// A gamepad (every pad in one layout, engine/input/Gamepads.h; face buttons by position)
// does the same: A the pedal, B the brake, LB / RB steer, X the handbrake, Start P, Back R,
// left-stick click N, Y D; the right trigger is the pedal too, the left trigger the brake,
// the left stick steers.
//
// Those are the built-in keys: the player can change them in the menu's controls page,
// stored in the settings store (vehicle/KeyBindings.h), read when the drive starts. The
// triggers and the stick are not changed there.
//
// Targets are written only when a key changes them, so a finger on the on-screen controls
// is never overwritten by keys that are not touched.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "vehicle/KeyBindings.h"

class Setir;
class Transmisi;

class KeyboardDriving : public engine::Behaviour {
public:
    Transmisi* transmisi = nullptr;   // the HUD's gear selector: gears, handbrake, pedal shown
    Setir* setir = nullptr;           // the on-screen wheel, turned by the steer keys in the wheel mode
    float wheelTurnSpeed = 1000.0f;   // degrees per second the steer keys turn the on-screen wheel
    KeyBindings bindings;             // the keys in use, from the store on start

    // Throttle targets of the two pedals, as the on-screen pedals pass them.
    static constexpr float kForwardPedal = 1.0f;
    static constexpr float kReversePedal = -1.0f;

    static void Reflect(engine::Reflector<KeyboardDriving>& r);

    // The throttle the pedal shown now passes: forward in D, reverse in R, 0 in P and N (or
    // without a selector).
    float ShownPedal() const;
    // The stored keys into `bindings` (on start; again after the player changed them).
    void LoadBindings();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDisable() override;

private:
    void Pedal(bool held, bool pressed);
    void Brake(bool held);
    void Steer(int direction);
    void Gears();
    // The virtual finger on the on-screen wheel: down at the top of the rim, round the rim
    // clockwise for `direction` > 0, up when the keys are let go.
    void TurnWheel(int direction);
    void ReleaseWheel();
    engine::Vec2 FingerPoint() const;

    bool accelOwned_ = false;   // the pedal key is held and the throttle target is ours
    float accelWritten_ = 0;
    bool brakeOwned_ = false;
    int steerWritten_ = 0;      // -1, 0, +1: the buttons-mode target last written
    bool fingerDown_ = false;
    float fingerAngle_ = 0;     // degrees clockwise from the rim's top
    float fingerRadius_ = 0;    // screen pixels
    engine::Vec2 wheelCentre_{0};
};
