/*
 * Keeps one wheel's settings and reports its pose and contact, while WheelSystem does the physics.
 * Enabling the wheel adds it to that system, which finds its body on the next step and then writes
 * the contact, compression and spin that the getters here read. Settings enter through setters
 * that refuse non-finite input and clamp where a range matters, so the solver can divide by radius
 * and mass unchecked. Reflection uses the same setters.
 */
#include "engine/vehicles/WheelCollider.h"

#include "engine/app/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WheelSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

// With the default curve, slip 0.1 gives 0.5, slip 0.5 gives 0.875 (halfway down the fall) and
// slip 0.8 or more gives 0.75.
float FrictionCurve::Evaluate(float slip) const {
    const float s = std::abs(slip);
    float v;
    if (s <= extremumSlip) {
        // With a zero extremumSlip only slip 0 gets here, and the test avoids 0 / 0.
        v = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
    } else if (s < asymptoteSlip) {
        // Smooth fall from the peak to the sliding grip.
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        const float smooth = t * t * (3.0f - 2.0f * t);
        v = extremumValue + (asymptoteValue - extremumValue) * smooth;
    } else {
        v = asymptoteValue;
    }
    return v * stiffness;
}

void FrictionCurve::Reflect(Reflector<FrictionCurve>& r) {
    r.field("extremumSlip", &FrictionCurve::extremumSlip);
    r.field("extremumValue", &FrictionCurve::extremumValue);
    r.field("asymptoteSlip", &FrictionCurve::asymptoteSlip);
    r.field("asymptoteValue", &FrictionCurve::asymptoteValue);
    r.field("stiffness", &FrictionCurve::stiffness);
}

WheelCollider::WheelCollider() = default;
WheelCollider::~WheelCollider() = default;

// Also updates warned_, which all setters share: an accepted value in any of them ends the run of
// bad ones.
bool WheelCollider::Finite(const char* what, float v) {
    if (std::isfinite(v)) {
        warned_ = false;
        return true;
    }
    // Once per run of bad values: a controller feeding NaN every step must not flood the log.
    if (!warned_) Log::Warning("wheel '{}': refused a non-finite {} ({})", gameObject().name(), what, v);
    warned_ = true;
    return false;
}

// The 1 cm floor matters because WheelSystem divides torques by the radius.
void WheelCollider::setRadius(float metres) {
    if (Finite("radius", metres)) radius_ = std::max(metres, 0.01f);
}
void WheelCollider::setSuspensionDistance(float metres) {
    if (Finite("suspensionDistance", metres)) suspensionDistance_ = std::max(metres, 0.0f);
}
void WheelCollider::setSpring(float k) {
    if (Finite("spring", k)) spring_ = std::max(k, 0.0f);
}
void WheelCollider::setDamper(float c) {
    if (Finite("damper", c)) damper_ = std::max(c, 0.0f);
}
// The fraction scales the travel: 0.5 of 0.25 m puts zero spring force at 0.125 m of compression.
void WheelCollider::setTargetPosition(float f) {
    if (Finite("targetPosition", f)) targetPosition_ = Clamp01(f);
}
// Spin inertia is ½ · mass · radius² and is divided by, so it must stay above zero.
void WheelCollider::setMass(float kg) {
    if (Finite("mass", kg)) mass_ = std::max(kg, 0.1f);
}

namespace {
bool CurveFinite(const FrictionCurve& c) {
    return std::isfinite(c.extremumSlip) && std::isfinite(c.extremumValue) && std::isfinite(c.asymptoteSlip) &&
           std::isfinite(c.asymptoteValue) && std::isfinite(c.stiffness);
}
// The order counts: asymptoteSlip is held above the already corrected extremumSlip, so slips 0 and
// 0 become 0.001 and 0.002.
FrictionCurve Sane(FrictionCurve c) {
    c.extremumSlip = std::max(c.extremumSlip, 1e-3f);
    c.asymptoteSlip = std::max(c.asymptoteSlip, c.extremumSlip + 1e-3f);
    c.extremumValue = std::max(c.extremumValue, 0.0f);
    c.asymptoteValue = std::max(c.asymptoteValue, 0.0f);
    c.stiffness = std::max(c.stiffness, 0.0f);
    return c;
}
}  // namespace

// The curve is taken whole or not at all; NAN stands in for any bad member so that Finite does the
// reporting.
void WheelCollider::setForwardFriction(const FrictionCurve& c) {
    if (Finite("forward friction", CurveFinite(c) ? 0.0f : NAN)) forward_ = Sane(c);
}
void WheelCollider::setSidewaysFriction(const FrictionCurve& c) {
    if (Finite("sideways friction", CurveFinite(c) ? 0.0f : NAN)) sideways_ = Sane(c);
}
void WheelCollider::setMotorTorque(float t) {
    if (Finite("motorTorque", t)) motorTorque_ = t;
}
// A magnitude, since the solver uses it as a limit in both directions; negative input becomes 0.
void WheelCollider::setBrakeTorque(float t) {
    if (Finite("brakeTorque", t)) brakeTorque_ = std::max(t, 0.0f);
}
void WheelCollider::setSteerAngle(float degrees) {
    if (Finite("steerAngle", degrees)) steerAngle_ = degrees;
}

// hit_ keeps the old contact after the wheel lifts off, so grounded_ decides.
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

// Undoes only the body's rotation and position, not its scale, so the offset stays in metres.
// Without a live body it is relative to the wheel's own parent.
Vec3 WheelCollider::bodyLocalPosition() const {
    if (!body_ || !Object::IsAlive(body_)) return transform().localPosition();
    const Transform& b = body_->transform();
    return glm::conjugate(b.rotation()) * (transform().position() - b.position());
}

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    Vec3 mount;
    Quat bodyRot;
    if (body_ && Object::IsAlive(body_)) {
        // The body as the simulation has it now, not as it was at the start of the step.
        bodyRot = body_->rotation();
        mount = body_->position() + bodyRot * bodyLocalPosition();
    } else {
        bodyRot = transform().rotation();
        mount = transform().position();
    }
    // Travel 0.25 m compressed by 0.1 m leaves the centre 0.15 m below the mount. The min covers a
    // travel shortened since the last step.
    const float extension = suspensionDistance_ - std::min(compression_, suspensionDistance_);
    position = mount - (bodyRot * Axis::Up) * extension;
    // Applied right to left: spin about the axle, then steer, then the body. Swapping the first
    // two would make the steering axis roll with the wheel.
    rotation = bodyRot * AngleAxis(steerAngle_, Axis::Up) * AngleAxis(spinDegrees_, Axis::Right);
}

void WheelCollider::OnEnable() { WheelSystem::Instance().Add(*this); }

// Clearing body_ makes GetWorldPose fall back to the wheel's own transform; compression and spin
// are kept.
void WheelCollider::OnDisable() {
    WheelSystem::Instance().Remove(*this);
    grounded_ = false;
    body_ = nullptr;
}

void WheelCollider::Reflect(Reflector<WheelCollider>& r) {
    r.property<float>("radius", &WheelCollider::radius, &WheelCollider::setRadius);
    r.property<float>("suspensionDistance", &WheelCollider::suspensionDistance, &WheelCollider::setSuspensionDistance);
    r.property<float>("spring", &WheelCollider::spring, &WheelCollider::setSpring);
    r.property<float>("damper", &WheelCollider::damper, &WheelCollider::setDamper);
    r.property<float>("targetPosition", &WheelCollider::targetPosition, &WheelCollider::setTargetPosition);
    r.property<float>("mass", &WheelCollider::mass, &WheelCollider::setMass);
    r.property<FrictionCurve>("forwardFriction", &WheelCollider::forwardFriction, &WheelCollider::setForwardFriction);
    r.property<FrictionCurve>("sidewaysFriction", &WheelCollider::sidewaysFriction, &WheelCollider::setSidewaysFriction);
    r.property<float>("motorTorque", &WheelCollider::motorTorque, &WheelCollider::setMotorTorque);
    r.property<float>("brakeTorque", &WheelCollider::brakeTorque, &WheelCollider::setBrakeTorque);
    r.property<float>("steerAngle", &WheelCollider::steerAngle, &WheelCollider::setSteerAngle);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::WheelCollider, "WheelCollider")
