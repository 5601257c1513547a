// The dashboard gauges of the driving scene: a rev needle (smoothed), a speed needle (not
// smoothed), and the digital engine speed and gear. Needle angles are rotations about z in
// degrees; both needles turn clockwise, so the angle falls as the value rises.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
class Text;
class VehicleController;
}  // namespace engine

class SpeedoMeter : public engine::Behaviour {
public:
    engine::GameObject* needleRPM = nullptr;
    engine::GameObject* needleSpeed = nullptr;
    engine::Text* RPMText = nullptr;
    engine::Text* GearText = nullptr;
    float maxSpeed = 250.0f;     // km/h at full deflection
    float maxRPM = 10000.0f;     // rev/min at full deflection
    float currentSpeed = 0;      // km/h last shown, signed (< 0 reversing)
    float currentRPM = 0;        // rev/min last shown

    static constexpr float kRevStartAngle = 520.0f, kRevEndAngle = 100.0f;
    static constexpr float kSpeedStartAngle = 505.0f, kSpeedEndAngle = 100.0f;
    // Share of the gap to the target the rev needle keeps each frame.
    static constexpr float kRevSmoothing = 0.8f;

    static void Reflect(engine::Reflector<SpeedoMeter>& r);

    // Where the rev needle heads for at `rpm` (its sign ignored), degrees.
    static float RevTargetAngle(float rpm, float maxRPM);
    // The speed needle at `kmh`; reversing (negative) reads as 0.
    static float SpeedAngle(float kmh, float maxSpeed);
    // One frame of the rev needle from `previous` toward `target`.
    static float SmoothRev(float previous, float target);

    float revNeedleAngle() const { return revAngle_; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::VehicleController* vehicle_ = nullptr;
    float revAngle_ = kRevStartAngle;
};
