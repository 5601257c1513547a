/*
 * Drives a vehicle by turning the stored inputs into motor torque, brake torque and steering
 * angles on its wheel colliders at each physics step. ApplySettings prepares what the step relies
 * on: springs, front flags, axle pairs and the rear axle position. Within a step the gearbox runs
 * first, since it picks the gear and may turn throttle into braking, and the engine, governor and
 * brakes then use its result. OnFrame only poses the wheel models from the colliders. The body is
 * looked up again on each use, and the work is skipped when there is none.
 */
#include "engine/vehicles/VehicleController.h"

#include "engine/app/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/vehicles/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kAirDensity = 1.2f;   // kg/m³
constexpr float kGravity = 9.81f;     // m/s², for the static wheel loads
constexpr float kMsToKmh = 3.6f;
// Below this speed (m/s) a throttle against the direction of travel selects the other
// direction instead of braking.
constexpr float kDirectionChangeSpeed = 0.5f;

float Omega(float hz) { return 2.0f * kPi * hz; }

// Compression at rest with springs made from the ride frequency: the static sag is
// g / ω² whatever the load, and the rest point is set so the wheel sits mid-travel
// when it can.
float Sag(const WheelSettings& w) { return kGravity / (Omega(w.rideFrequency) * Omega(w.rideFrequency)); }
// Gives the spring's rest point as a fraction of the travel. At 1.6 Hz the sag is about 0.097 m,
// so with 0.22 m of travel the target is 0.5 - 0.44 = 0.06. Softer springs that sag past half the
// travel get 0.
float TargetFor(const WheelSettings& w) {
    return w.suspensionDistance > 0 ? Clamp01(0.5f - Sag(w) / w.suspensionDistance) : 0.0f;
}
// With those numbers the result is 0.013 + 0.097 = 0.11 m, the middle of the travel. The cap
// covers springs so soft that they would sag beyond it.
float RestCompression(const WheelSettings& w) {
    return std::min(w.suspensionDistance, TargetFor(w) * w.suspensionDistance + Sag(w));
}

}  // namespace

void VehicleWheel::Reflect(Reflector<VehicleWheel>& r) {
    r.field("collider", &VehicleWheel::collider);
    r.field("visual", &VehicleWheel::visual);
    r.field("caliper", &VehicleWheel::caliper);
    r.field("steer", &VehicleWheel::steer);
    r.field("drive", &VehicleWheel::drive);
    r.field("brake", &VehicleWheel::brake);
    r.field("handbrake", &VehicleWheel::handbrake);
}

void VehicleController::Reflect(Reflector<VehicleController>& r) {
    r.field("settings", &VehicleController::settings);
    r.field("wheels", &VehicleController::wheels);
    r.field("fitWheelsOnStart", &VehicleController::fitWheelsOnStart);
    r.operation("ApplySettings", &VehicleController::ApplySettings);
    r.operation("FitWheelsToMeshes", &VehicleController::FitWheelsToMeshes);
}

// A refused value leaves the previous input in force. The warning flag is shared by all four
// inputs and is not reset here, so a stream of bad values logs once per vehicle.
bool VehicleController::Finite(const char* what, float v) {
    if (std::isfinite(v)) return true;
    if (!warned_) Log::Warning("vehicle '{}': refused a non-finite {} input ({})", gameObject().name(), what, v);
    warned_ = true;
    return false;
}

void VehicleController::setSteer(float v) {
    if (Finite("steer", v)) steer_ = Clamp(v, -1, 1);
}
void VehicleController::setThrottle(float v) {
    if (Finite("throttle", v)) throttle_ = Clamp(v, -1, 1);
}
void VehicleController::setBrake(float v) {
    if (Finite("brake", v)) brake_ = Clamp01(v);
}
void VehicleController::setHandbrake(float v) {
    if (Finite("handbrake", v)) handbrake_ = Clamp01(v);
}

RigidBody* VehicleController::body() const { return GetComponentInParent<RigidBody>(); }

// Projects the velocity on the body's forward axis, so a pure sideways slide reads as zero. The
// gearbox relies on the sign to tell rolling back from rolling forward.
float VehicleController::speed() const {
    const RigidBody* rb = body();
    if (!rb) return 0;
    return glm::dot(rb->velocity(), rb->rotation() * Axis::Forward);
}

// Uses the same blend as UpdateSteering. With the defaults, 47.5 km/h is halfway from 15 to 80,
// giving 20.5 degrees.
float VehicleController::maxSteerAngle() const {
    const SteeringSettings& s = settings.steering;
    const float t = InverseLerp(s.fullLockSpeed, s.highSpeed, std::abs(speed()) * kMsToKmh);
    return Lerp(s.maxSteerAngle, s.highSpeedSteerAngle, t);
}

// Needs the travel already set on the colliders, which is why ApplySettings calls it after its
// first wheel loop. Wheels lacking a collider, visual or mesh keep their radius and place.
void VehicleController::FitWheelsToMeshes() {
    RigidBody* rb = body();
    if (!rb) return;
    const Transform& bt = rb->transform();
    const Mat4 toBody = bt.worldToLocal();
    const float rest = RestCompression(settings.wheels);
    for (VehicleWheel& w : wheels) {
        if (!w.collider || !w.visual) continue;
        MeshRenderer* mr = w.visual->GetComponent<MeshRenderer>();
        if (!mr || !mr->mesh) mr = w.visual->GetComponentInChildren<MeshRenderer>(true);
        if (!mr || !mr->mesh) {
            Log::Warning("vehicle '{}': wheel model '{}' has no mesh to fit its collider to", gameObject().name(),
                         w.visual->name());
            continue;
        }
        // The model's box in the body frame: its height is the tyre's diameter.
        const Bounds b = TransformBounds(mr->mesh->bounds(), toBody * mr->transform().localToWorld());
        // Written as a negated test so that a NaN height is rejected along with zero.
        if (!(b.extents.y > 0)) continue;
        w.collider->setRadius(b.extents.y);
        const float travel = w.collider->suspensionDistance();
        // The collider sits at the top of the travel and the wheel hangs below it. With 0.22 m of
        // travel and 0.11 m of rest compression, the mount goes 0.11 m above the model's centre,
        // and the loaded wheel settles back onto the model.
        const Vec3 mount = b.center + Axis::Up * (travel - std::min(rest, travel));
        w.collider->transform().setPosition(bt.TransformPoint(mount));
    }
}

// The order matters: mass and wheel sizes, then wheel places, then the centre of mass, and last
// the springs, which depend on all of these. It can be called again after a change, since the
// derived lists are rebuilt from scratch.
void VehicleController::ApplySettings() {
    RigidBody* rb = body();
    if (!rb) {
        Log::Warning("vehicle '{}': no RigidBody on the object or above it; nothing to drive", gameObject().name());
        return;
    }
    const ChassisSettings& ch = settings.chassis;
    // Zero, negative or non-finite values keep the body's own mass, which is read back below for
    // the springs.
    if (ch.mass > 0 && std::isfinite(ch.mass)) rb->setMass(ch.mass);
    const WheelSettings& ws = settings.wheels;

    // Wheel sizes first: fitting from meshes reads the travel.
    for (VehicleWheel& w : wheels) {
        if (!w.collider) continue;
        w.collider->setSuspensionDistance(ws.suspensionDistance);
        if (!fitWheelsOnStart) w.collider->setRadius(ws.radius);
        w.collider->setMass(ws.mass);
        w.collider->setForwardFriction(ws.forwardFriction);
        FrictionCurve side = ws.sidewaysFriction;
        if (!w.steer) side.stiffness *= ws.rearSideGrip;
        w.collider->setSidewaysFriction(side);
    }
    if (fitWheelsOnStart) FitWheelsToMeshes();

    // Axles: front and rear ends, each wheel's place, the ground under them at rest.
    const std::size_t n = wheels.size();
    std::vector<Vec3> local(n);
    float zMin = 1e9f, zMax = -1e9f, groundY = 0, fixedZ = 0;
    int count = 0, steerCount = 0, fixedCount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!wheels[i].collider) continue;
        local[i] = wheels[i].collider->bodyLocalPosition();
        zMin = std::min(zMin, local[i].z);
        zMax = std::max(zMax, local[i].z);
        // Finds the tyre's lowest point at rest in body space. A mount at 0.42 m less 0.11 m of
        // droop less a 0.31 m radius puts the ground at 0.
        groundY += local[i].y - (ws.suspensionDistance - RestCompression(ws)) - wheels[i].collider->radius();
        ++count;
        if (wheels[i].steer) {
            ++steerCount;
        } else {
            fixedZ += local[i].z;
            ++fixedCount;
        }
    }
    // Also keeps the divisions below from dividing by zero. The applied flag is not set on this
    // path, so OnPhysicsStep can try again.
    if (count == 0) return;
    groundY /= static_cast<float>(count);
    const float midZ = 0.5f * (zMin + zMax);
    // Ackermann steering needs both steered and fixed wheels, because the turning centre lies on
    // the line of the fixed ones.
    hasRearAxle_ = fixedCount > 0 && steerCount > 0;
    rearAxleZ_ = hasRearAxle_ ? fixedZ / static_cast<float>(fixedCount) : midZ;

    if (ch.setCenterOfMass) rb->setCenterOfMass({0, groundY + ch.centerOfMassHeight, midZ + ch.centerOfMassForward});
    // Read after the write above so the shares use the new centre, or the body's own when the
    // settings leave it alone.
    const float comZ = rb->centerOfMass().z;

    // Static load shares: the smallest-spread weights that sum to one and balance about
    // the centre of mass.
    float meanZ = 0, spread = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (wheels[i].collider) meanZ += local[i].z;
    meanZ /= static_cast<float>(count);
    for (std::size_t i = 0; i < n; ++i)
        if (wheels[i].collider) spread += (local[i].z - meanZ) * (local[i].z - meanZ);
    const float mass = rb->mass();
    const float omega = Omega(ws.rideFrequency);
    front_.assign(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        WheelCollider* c = wheels[i].collider;
        if (!c) continue;
        float share = 1.0f / static_cast<float>(count);
        // Four wheels at z = ±1.25 with the centre of mass at 0.15 give a spread of 6.25, so each
        // front wheel carries 0.25 + 0.03 = 0.28 and each rear wheel 0.22. With a single axle the
        // spread is near zero and the loads stay equal.
        if (spread > 1e-6f) share += (local[i].z - meanZ) * (comZ - meanZ) / spread;
        // A centre of mass beyond the axles could give a wheel a negative share and so a negative
        // spring. The floor is a tenth of an equal share; once it applies, the shares can sum to
        // more than one.
        share = std::max(share, 0.1f / static_cast<float>(count));
        const float corner = share * mass;
        // Stiffness is mass times ω², so every corner bounces at the same frequency whatever it
        // carries. For 364 kg at 1.6 Hz that is about 36,800 N/m, and the damper at ratio 0.35
        // about 2,560 N·s/m.
        const float k = corner * omega * omega;
        c->setSpring(k);
        c->setDamper(2.0f * ws.dampingRatio * std::sqrt(k * corner));
        c->setTargetPosition(TargetFor(ws));
        // The small margin keeps wheels of a single axle from counting as front through rounding.
        front_[i] = local[i].z > midZ + 1e-3f;
    }

    // Anti-roll bars join the two wheels on either side of each axle.
    axlePairs_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        if (!wheels[i].collider) continue;
        for (std::size_t j = i + 1; j < n; ++j) {
            if (!wheels[j].collider) continue;
            // Wheels pair when they are within 0.3 m lengthwise and on opposite sides of the
            // body's centre line. A wheel exactly on that line has x = 0 and never pairs.
            if (std::abs(local[i].z - local[j].z) < 0.3f && local[i].x * local[j].x < 0)
                axlePairs_.emplace_back(static_cast<int>(i), static_cast<int>(j));
        }
    }
    applied_ = true;
}

// Stores each model's rotation relative to the body, so a model authored with a turned axis keeps
// that offset when OnFrame applies the wheel pose. ApplySettings does not refresh these.
void VehicleController::OnStart() {
    ApplySettings();
    visualBase_.assign(wheels.size(), Quat(1, 0, 0, 0));
    caliperBase_.assign(wheels.size(), Quat(1, 0, 0, 0));
    const RigidBody* rb = body();
    const Quat inv = rb ? glm::conjugate(rb->transform().rotation()) : Quat(1, 0, 0, 0);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (wheels[i].visual) visualBase_[i] = inv * wheels[i].visual->rotation();
        if (wheels[i].caliper) caliperBase_[i] = inv * wheels[i].caliper->rotation();
    }
}

// Returns a magnitude even in reverse, so callers add the sign themselves; neutral gives 0. Second
// gear with the defaults is 1.9 × 3.9 = 7.41. A gear beyond the list uses the last ratio.
float VehicleController::DriveRatio() const {
    const GearboxSettings& g = settings.gearbox;
    if (gear_ < 0) return g.reverseRatio * g.finalDrive;
    if (gear_ == 0 || g.forwardRatios.empty()) return 0;
    const int i = std::min(gear_, static_cast<int>(g.forwardRatios.size())) - 1;
    return g.forwardRatios[static_cast<std::size_t>(i)] * g.finalDrive;
}

void VehicleController::UpdateSteering(float dt, float speedKmh) {
    const SteeringSettings& s = settings.steering;
    const float limit = Lerp(s.maxSteerAngle, s.highSpeedSteerAngle, InverseLerp(s.fullLockSpeed, s.highSpeed, speedKmh));
    steerAngle_ = MoveTowards(steerAngle_, steer_ * limit, s.steerSpeed * dt);
    // The limit shrinks as speed rises, so an angle already reached may now exceed it and is cut
    // at once, not at the steering rate.
    steerAngle_ = Clamp(steerAngle_, -limit, limit);
    const float tanAngle = std::tan(steerAngle_ * kDegToRad);
    for (const VehicleWheel& w : wheels) {
        if (!w.collider || !w.steer) continue;
        float angle = steerAngle_;
        // Near straight ahead the turning centre runs off to infinity, so the plain angle is used
        // instead of dividing by almost zero.
        if (s.ackermann && hasRearAxle_ && std::abs(tanAngle) > 1e-4f) {
            // Every wheel aims square to a line through one turning centre on the rear axle.
            const Vec3 p = w.collider->bodyLocalPosition();
            const float wheelbase = p.z - rearAxleZ_;
            const float centreX = wheelbase / tanAngle;
            // For 36 degrees and a 2.5 m wheelbase the centre is 3.44 m to the side. The wheel at
            // x = 0.75 turns about 42.9 degrees and the one at -0.75 about 30.8.
            angle = std::atan(wheelbase / (centreX - p.x)) * kRadToDeg;
        }
        w.collider->setSteerAngle(angle);
    }
}

// Sets driveThrottle and may raise brake, but never lowers it below the pedal's value.
void VehicleController::UpdateGearbox(float dt, float v, float wheelRpm, float& driveThrottle, float& brake) {
    const GearboxSettings& g = settings.gearbox;
    const int top = static_cast<int>(g.forwardRatios.size());
    // Choosing the current gear changes nothing, so the timers are not restarted. Going to neutral
    // needs no shift delay.
    auto select = [&](int gear) {
        if (gear == gear_) return;
        gear_ = gear;
        timeInGear_ = 0;
        shiftTimer_ = (gear_ != 0) ? g.shiftSeconds : 0.0f;
    };
    shiftTimer_ = std::max(0.0f, shiftTimer_ - dt);
    timeInGear_ += dt;

    // Direction: a throttle against the motion brakes first, and picks the other way only
    // once the vehicle has all but stopped.
    driveThrottle = 0;
    if (throttle_ > 0) {
        if (v < -kDirectionChangeSpeed) {
            // At -3 m/s a throttle of 0.8 becomes at least 0.8 of brake, and the gear stays as it
            // is.
            brake = std::max(brake, throttle_);
        } else {
            if (gear_ <= 0) select(1);
            driveThrottle = throttle_;
        }
    } else if (throttle_ < 0) {
        if (v > kDirectionChangeSpeed) {
            brake = std::max(brake, -throttle_);
        } else {
            if (gear_ >= 0) select(-1);
            driveThrottle = -throttle_;
        }
    } else if (std::abs(v) < 0.3f && gear_ != 0) {
        select(0);
    }
    if (top == 0 && gear_ > 0) gear_ = 0;

    // Automatic: up past upshiftRpm, down under downshiftRpm, never into a gear that would
    // at once want the opposite change.
    if (gear_ > 0 && shiftTimer_ <= 0 && timeInGear_ >= g.minSecondsInGear) {
        const float ratio = DriveRatio();
        const float rpm = std::abs(wheelRpm) * ratio;
        if (rpm > g.upshiftRpm && gear_ < top) {
            select(gear_ + 1);
        } else if (rpm < g.downshiftRpm && gear_ > 1) {
            // The index is gear_ - 2 because gears count from 1: in third, entry 1 is second
            // gear's ratio.
            const float lower = g.forwardRatios[static_cast<std::size_t>(gear_ - 2)] * g.finalDrive;
            // From third at 2,200 rpm, second would turn at about 3,215, under the 5,225 limit, so
            // the downshift goes ahead.
            if (std::abs(wheelRpm) * lower < g.upshiftRpm * 0.95f) select(gear_ - 1);
        }
    }
}

void VehicleController::ApplyAntiRoll() {
    const float k = settings.chassis.antiRollStiffness;
    RigidBody* rb = body();
    if (k <= 0 || !rb) return;
    const Vec3 up = rb->rotation() * Axis::Up;
    // The pairs hold indices into wheels, so after changing that list ApplySettings must run
    // before the next step.
    for (const auto& [a, b] : axlePairs_) {
        WheelCollider* l = wheels[static_cast<std::size_t>(a)].collider;
        WheelCollider* r = wheels[static_cast<std::size_t>(b)].collider;
        if (!l || !r || !l->isActiveAndEnabled() || !r->isActiveAndEnabled()) continue;
        // The bar lifts the more compressed side and pulls the other down toward its wheel.
        const float force = k * (l->compression() - r->compression());
        if (l->isGrounded()) rb->AddForceAtPosition(up * force, l->transform().position());
        if (r->isGrounded()) rb->AddForceAtPosition(-up * force, r->transform().position());
    }
}

void VehicleController::OnPhysicsStep() {
    RigidBody* rb = body();
    if (!rb) return;
    if (!applied_) ApplySettings();
    const float dt = Time::kPhysicsStep;
    const float v = speed();
    const float kmh = std::abs(v) * kMsToKmh;

    float wheelRpm = 0;
    int driven = 0;
    for (const VehicleWheel& w : wheels) {
        if (!w.collider || !w.drive) continue;
        wheelRpm += w.collider->rpm();
        ++driven;
    }
    if (driven > 0) wheelRpm /= static_cast<float>(driven);

    // Starts from the pedal; UpdateGearbox may raise it when the throttle opposes the motion.
    float driveThrottle = 0, brake = brake_;
    UpdateGearbox(dt, v, wheelRpm, driveThrottle, brake);
    UpdateSteering(dt, kmh);

    // Governors: the top speed forward, the reverse speed backward (faded over 3 km/h).
    const ChassisSettings& ch = settings.chassis;
    float governor = 1;
    // With a top speed of 100, 98 km/h leaves two thirds of the throttle and 100 none. Zero means
    // no limit here, but in reverse a limit of zero removes all drive.
    if (gear_ > 0 && ch.topSpeed > 0) governor = Clamp01((ch.topSpeed - kmh) / 3.0f);
    if (gear_ < 0) governor = Clamp01((ch.maxReverseSpeed - kmh) / 3.0f);
    load_ = driveThrottle * governor;

    const EngineSettings& e = settings.engine;
    const GearboxSettings& g = settings.gearbox;
    const float ratio = DriveRatio();
    const float fromWheels = std::abs(wheelRpm) * ratio;
    // The clutch slips (or the converter stalls) below the launch speed, so the engine
    // runs at least there under throttle.
    const float clutchRpm = e.idleRpm + driveThrottle * (e.launchRpm - e.idleRpm);
    // A drive throttle reaches neutral only when there are no forward ratios, since otherwise it
    // selects a gear. Full throttle there gives 700 + 5,300 × 0.6 = 3,880 rpm.
    const float wanted = gear_ == 0 ? e.idleRpm + driveThrottle * (e.redlineRpm - e.idleRpm) * 0.6f
                                    : std::max(fromWheels, clutchRpm);
    // The cap lies above the red line so that the torque cut below can take effect.
    rpm_ = std::min(wanted, e.redlineRpm * 1.05f);

    float wheelTorque = 0;   // N·m over all driven wheels, > 0 forward
    if (gear_ != 0 && shiftTimer_ <= 0) {
        const float engine = rpm_ < e.redlineRpm ? e.TorqueAt(rpm_) * load_ : 0.0f;
        // In first, 130 N·m becomes 130 × 12.48 × 0.85, about 1,379 N·m over the driven wheels.
        wheelTorque = engine * ratio * g.efficiency * (gear_ < 0 ? -1.0f : 1.0f);
        // Load is measured after the governor, so engine braking also sets in when the governor
        // has closed the throttle at top speed.
        if (load_ < 0.05f && e.redlineRpm > e.idleRpm) {
            // Engine braking grows with revs and vanishes at idle, so it slows but never
            // pushes back.
            const float drag = e.engineBrakeTorque * Clamp01((fromWheels - e.idleRpm) / (e.redlineRpm - e.idleRpm));
            wheelTorque -= std::copysign(drag * ratio, wheelRpm);
        }
    }

    const BrakeSettings& bs = settings.brakes;
    int frontBrakes = 0, rearBrakes = 0;
    for (std::size_t i = 0; i < wheels.size(); ++i)
        if (wheels[i].collider && wheels[i].brake) (front_.size() > i && front_[i] ? frontBrakes : rearBrakes)++;
    // If one end has no brakes, the other takes the full torque, so none of it is lost.
    const float frontShare = rearBrakes == 0 ? 1.0f : (frontBrakes == 0 ? 0.0f : bs.frontShare);
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& w = wheels[i];
        if (!w.collider) continue;
        // Written at each step, zero included, because a torque from the step before would
        // otherwise stay on the wheel.
        w.collider->setMotorTorque(w.drive && driven > 0 ? wheelTorque / static_cast<float>(driven) : 0.0f);
        float torque = 0;
        if (w.brake) {
            const bool isFront = front_.size() > i && front_[i];
            const float share = isFront ? frontShare / static_cast<float>(std::max(frontBrakes, 1))
                                        : (1.0f - frontShare) / static_cast<float>(std::max(rearBrakes, 1));
            // Full brake with two wheels at each end gives 3,300 × 0.7 / 2 = 1,155 N·m per front
            // wheel and 495 per rear one.
            torque = brake * bs.brakeTorque * share;
        }
        // The larger of the two wins; pedal and handbrake do not add up.
        if (w.handbrake) torque = std::max(torque, handbrake_ * bs.handbrakeTorque);
        w.collider->setBrakeTorque(torque);
    }

    ApplyAntiRoll();
    const Vec3 vel = rb->velocity();
    // This factor has one power of speed and the velocity below brings the second. At 30 m/s it is
    // 12.96, for a force of about 389 N.
    const float drag = 0.5f * kAirDensity * ch.dragArea * glm::length(vel);
    if (drag > 0) rb->AddForce(-vel * drag);
}

void VehicleController::OnFrame() {
    const RigidBody* rb = body();
    const Quat bodyRot = rb ? rb->rotation() : transform().rotation();
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        const VehicleWheel& w = wheels[i];
        if (!w.collider) continue;
        Vec3 p;
        Quat q;
        w.collider->GetWorldPose(p, q);
        // Wheels added after OnStart have no stored base and use the identity rotation.
        const Quat visualBase = i < visualBase_.size() ? visualBase_[i] : Quat(1, 0, 0, 0);
        const Quat caliperBase = i < caliperBase_.size() ? caliperBase_[i] : Quat(1, 0, 0, 0);
        if (w.visual) w.visual->SetPositionAndRotation(p, q * visualBase);
        // Built from the body's rotation and the steering angle instead of the wheel's pose, which
        // keeps the spin out of the caliper.
        if (w.caliper) w.caliper->SetPositionAndRotation(p, bodyRot * AngleAxis(w.collider->steerAngle(), Axis::Up) * caliperBase);
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::VehicleController, "VehicleController")
