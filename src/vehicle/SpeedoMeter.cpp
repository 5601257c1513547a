/*
 * Drives the dashboard from the player's vehicle controller. OnStart looks the vehicle up once,
 * and each frame OnFrame reads its gear, engine speed and road speed, turns the last two into
 * needle angles and writes the texts. The static angle functions hold no state; the rev needle's
 * smoothing lives in `revAngle_`, which carries over from frame to frame.
 */
#include "vehicle/SpeedoMeter.h"

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/VehicleController.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

constexpr float kMsToKmh = 3.6f;

// The shortest text that reads back as the same float ("1234.5", "0", "-3").
std::string FloatText(float v) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

// Share of full scale, held to 0..1 so that a needle stops at its end marks. The negated test also
// catches a NaN `full`, and it prevents a division by zero.
float Fraction(float value, float full) {
    if (!(full > 0)) return 0;
    return engine::Clamp(value / full, 0.0f, 1.0f);
}

}  // namespace

void SpeedoMeter::Reflect(engine::Reflector<SpeedoMeter>& r) {
    r.field("needleRPM", &SpeedoMeter::needleRPM);
    r.field("needleSpeed", &SpeedoMeter::needleSpeed);
    r.field("RPMText", &SpeedoMeter::RPMText);
    r.field("GearText", &SpeedoMeter::GearText);
    r.field("maxSpeed", &SpeedoMeter::maxSpeed);
    r.field("maxRPM", &SpeedoMeter::maxRPM);
    r.field("currentSpeed", &SpeedoMeter::currentSpeed);
    r.field("currentRPM", &SpeedoMeter::currentRPM);
}

// The end angle is below the start angle, so the product is negative: 5000 of 10000 rpm gives 520
// + 0.5 * (100 - 520) = 310 degrees.
float SpeedoMeter::RevTargetAngle(float rpm, float maxRPM) {
    return kRevStartAngle + Fraction(std::abs(rpm), maxRPM) * (kRevEndAngle - kRevStartAngle);
}

float SpeedoMeter::SpeedAngle(float kmh, float maxSpeed) {
    return kSpeedStartAngle + Fraction(kmh, maxSpeed) * (kSpeedEndAngle - kSpeedStartAngle);
}

// Closes a fifth of the gap per call: from 520 toward 310 the first step gives 310 + 210 * 0.8 =
// 478.
float SpeedoMeter::SmoothRev(float previous, float target) { return target + (previous - target) * kRevSmoothing; }

void SpeedoMeter::OnStart() {
    revAngle_ = kRevStartAngle;
    // Gear and rpm come from the vehicle controller: the vehicle's audio component shows
    // the same simulated gearbox and engine.
    engine::GameObject* player = engine::FindWithTag("Player");
    vehicle_ = player ? player->GetComponent<engine::VehicleController>() : nullptr;
}

void SpeedoMeter::OnFrame() {
    // Once the vehicle is gone the pointer is cleared and the gauges keep their last reading, as
    // only OnStart looks for a vehicle.
    if (!vehicle_ || !engine::Object::IsAlive(vehicle_)) {
        vehicle_ = nullptr;
        return;
    }
    if (GearText) GearText->text = std::to_string(vehicle_->gear());

    const float rpm = vehicle_->engineRpm();
    currentRPM = rpm;
    // Smoothing works on the unwrapped angle. Reducing 520 to 160 first would change the sweep to
    // 100 from 420 degrees to 60.
    revAngle_ = SmoothRev(revAngle_, RevTargetAngle(rpm, maxRPM));
    if (needleRPM) needleRPM->transform().setEulerAngles({0, 0, revAngle_});
    if (RPMText) RPMText->text = FloatText(rpm);

    currentSpeed = vehicle_->speed() * kMsToKmh;
    if (needleSpeed) needleSpeed->transform().setEulerAngles({0, 0, SpeedAngle(currentSpeed, maxSpeed)});
}

ENGINE_REGISTER_TYPE(SpeedoMeter)
