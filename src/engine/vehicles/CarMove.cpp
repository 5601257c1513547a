/*
 * Turns four driving inputs into steering, motor and brake torque on a list of wheels, and
 * simulates a gear and revs from road speed. Move writes the wheels; the physics step reads them
 * back for wheelspin and adjusts a drive scale that takes effect at the next Move. Wheel order
 * carries meaning throughout: indices 0 and 1 steer and count as front, the rest as rear and take
 * the handbrake.
 */
#include "engine/vehicles/CarMove.h"

#include "engine/app/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WheelCollider.h"
#include "engine/vehicles/WheelProvider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Below this forward speed (m/s) the footbrake backs the car up instead of braking.
constexpr float kReverseBelow = 0.5f;
// The drive fades out over this much speed (m/s) under the top speed, so the car settles
// on it instead of surging.
constexpr float kTopSpeedFade = 0.5f;
// Per physics step: how far traction control cuts the drive share while a wheel spins
// (times tractionControl), and how fast it gives it back.
constexpr float kTractionCut = 0.1f;
constexpr float kTractionRestore = 0.05f;
}  // namespace

void CarMove::Reflect(Reflector<CarMove>& r) {
    r.field("drive", &CarMove::drive);
    r.field("maxSteerAngle", &CarMove::maxSteerAngle);
    r.field("fullTorqueOverAllWheels", &CarMove::fullTorqueOverAllWheels);
    r.field("reverseTorque", &CarMove::reverseTorque);
    r.field("brakeTorque", &CarMove::brakeTorque);
    r.field("maxHandbrakeTorque", &CarMove::maxHandbrakeTorque);
    r.field("topSpeed", &CarMove::topSpeed);
    r.field("gearCount", &CarMove::gearCount);
    r.field("downforce", &CarMove::downforce);
    r.field("tractionControl", &CarMove::tractionControl);
    r.field("slipLimit", &CarMove::slipLimit);
}

RigidBody* CarMove::body() const { return GetComponentInParent<RigidBody>(); }

// Signed speed along the car's nose, so a sideways slide adds nothing. Without a body it is 0,
// which Move treats as standing still.
float CarMove::speed() const {
    const RigidBody* rb = body();
    return rb ? glm::dot(rb->velocity(), rb->rotation() * Axis::Forward) : 0.0f;
}

// A provider is looked up on every call and wins over the list gathered at start. Without one the
// span is empty until OnStart has run, and Move then sets no wheel.
std::span<WheelCollider* const> CarMove::wheels() {
    for (const auto& c : gameObject().components()) {
        if (auto* p = dynamic_cast<IWheelProvider*>(c.get())) return p->wheels();
    }
    return found_;
}

void CarMove::OnStart() { found_ = gameObject().GetComponentsInChildren<WheelCollider>(); }

void CarMove::Move(float accel, float footbrake, float handbrake, float steering) {
    // Refused input returns before anything is written, so the wheels keep their last steering and
    // torques. The warning comes once per run of bad calls, as the next good call rearms it.
    if (!std::isfinite(accel) || !std::isfinite(footbrake) || !std::isfinite(handbrake) || !std::isfinite(steering)) {
        if (!warned_)
            Log::Warning("car '{}': refused non-finite driving input (accel {}, footbrake {}, handbrake {}, steering {})",
                         gameObject().name(), accel, footbrake, handbrake, steering);
        warned_ = true;
        return;
    }
    warned_ = false;
    steering_ = Clamp(steering, -1, 1);
    accel_ = Clamp01(accel);
    footbrake_ = Clamp(footbrake, -1, 0);
    handbrake_ = Clamp01(handbrake);

    const std::span<WheelCollider* const> list = wheels();
    const std::size_t n = list.size();
    steerAngle_ = steering_ * maxSteerAngle;
    for (std::size_t i = 0; i < std::min<std::size_t>(n, 2); ++i)
        if (list[i]) list[i]->setSteerAngle(steerAngle_);

    auto driven = [&](std::size_t i) {
        switch (drive) {
        case CarDrive::FrontWheels: return i < 2;
        case CarDrive::RearWheels: return i >= 2;
        case CarDrive::AllWheels: return true;
        }
        return false;
    };
    std::size_t drivenCount = 0;
    for (std::size_t i = 0; i < n; ++i) drivenCount += driven(i) ? 1u : 0u;
    // RearWheels with two wheels or fewer drives none; the 1 keeps the division below valid.
    if (drivenCount == 0) drivenCount = 1;

    const float v = speed();
    // With a top speed of 16.7, the fade is 1 up to 16.2, 0.5 at 16.45 and 0 from 16.7.
    const float fade = Clamp01((topSpeed - v) / kTopSpeedFade);
    float thrust = accel_ * fullTorqueOverAllWheels * tractionScale_ * fade;
    float braking = 0;
    if (footbrake_ < 0) {
        if (v > kReverseBelow) {
            braking = -footbrake_ * brakeTorque;
        } else {
            // Here v is negative when backing, so reverse is capped at 30% of the top speed: for
            // 16.7 the push starts to fade at -4.51 and ends at -5.01.
            const float reverseFade = Clamp01((topSpeed * 0.3f + v) / kTopSpeedFade);
            thrust += footbrake_ * reverseTorque * reverseFade;
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        WheelCollider* w = list[i];
        if (!w) continue;
        w->setMotorTorque(driven(i) ? thrust / static_cast<float>(drivenCount) : 0.0f);
        // Written every call, so a brake released is a brake off.
        float torque = braking;
        // The stronger brake wins; the two are not added.
        if (i >= 2) torque = std::max(torque, handbrake_ * maxHandbrakeTorque);
        w->setBrakeTorque(torque);
    }
}

void CarMove::UpdateGearAndRevs(float speedFraction) {
    // Gears split the speed range evenly; the revs climb through each one, and a higher
    // gear starts from higher revs, as a real box would.
    const int gears = std::max(gearCount, 1);
    const float f = Clamp01(speedFraction) * static_cast<float>(gears);
    // At full speed f equals the gear count, so the index is held to the last gear. Example with 5
    // gears at half speed: f 2.5, gear 2, floor 0.29, revs 0.645.
    gear_ = std::min(static_cast<int>(f), gears - 1);
    const float inGear = Clamp01(f - static_cast<float>(gear_));
    const float floor = 0.15f + 0.35f * static_cast<float>(gear_) / static_cast<float>(gears);
    revs_ = Lerp(floor, 1.0f, inGear);
}

void CarMove::OnPhysicsStep() {
    RigidBody* rb = body();
    if (!rb) return;
    const float v = speed();
    UpdateGearAndRevs(topSpeed > 0 ? std::abs(v) / topSpeed : 0.0f);
    if (downforce > 0) rb->AddForce(-(rb->rotation() * Axis::Up) * (downforce * glm::length(rb->velocity())));

    if (tractionControl > 0) {
        bool spinning = false;
        WheelHit hit;
        // Only wheels under motor torque count, so once the scale has cut the drive to zero it can
        // climb again.
        for (WheelCollider* w : wheels())
            if (w && w->motorTorque() != 0 && w->GetGroundHit(hit) && std::abs(hit.forwardSlip) > slipLimit) spinning = true;
        tractionScale_ = spinning ? std::max(0.0f, tractionScale_ - kTractionCut * tractionControl)
                                  : std::min(1.0f, tractionScale_ + kTractionRestore);
    } else {
        tractionScale_ = 1;
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::CarMove, "CarMove")
