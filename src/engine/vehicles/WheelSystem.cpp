#include "engine/vehicles/WheelSystem.h"

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WheelCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace engine {

using namespace physics_detail;

namespace {

// A road surface: colliders of this friction give the tyre its curve's grip unchanged.
constexpr float kRoadFriction = 0.6f;
// Rolling resistance, fraction of the load (tyres on tarmac).
constexpr float kRollingResistance = 0.012f;
// Speed under which slip is measured against this instead of the real speed (m/s): keeps
// the tyre stiff and stable when parked or crawling.
constexpr float kSlipReferenceSpeed = 1.0f;
// Sequential-impulse passes over the tyres of one body.
constexpr int kTyreIterations = 4;
// How fast a wheel that spun or locked comes back to rolling with the ground (1/s).
constexpr float kSpinRecovery = 25.0f;
// A vehicle body may sleep below these (m/s, rad/s).
constexpr float kSleepSpeed = 0.05f;
constexpr float kSleepTurn = 0.05f;
// Share of a bump-stop overlap pushed out per step.
constexpr float kBumpCorrection = 0.2f;

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer)
        : ClosestRayResultCallback(from, to), self_(self), layer_(layer) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_) return false;
        const PhysicsObject* r = PhysicsWorld::RecordOf(o);
        if (!r || r->empty || r->kind == PhysicsObject::Kind::Trigger) return false;
        return !Physics::GetIgnoreLayerCollision(layer_, r->layer);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& hit, bool normalInWorldSpace) override {
        if (hit.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        index = hit.m_localShapeInfo ? hit.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(hit, normalInWorldSpace);
    }

    int index = -1;

private:
    const btCollisionObject* self_;
    int layer_;
};

// Solver data of one grounded wheel for the step.
struct Contact {
    WheelCollider* wheel;
    btRigidBody* ground;    // dynamic ground body or null
    btVector3 point, normal, fwd, side;
    btVector3 relBody, relGround;
    float massFwd, massSide; // effective masses, kg
    float load;              // N
    float drive;             // N·s demanded by the motor this step
    float brakeLimit;        // N·s the brake and rolling resistance may take
    float sideSlope;         // N per unit side slip (the curve's rising slope × load)
    float limitFwd, limitSide;   // N·s the tyre can pass this step
    float appliedFwd = 0, appliedSide = 0, brakeAcc = 0;
    bool clipped = false;
};

btVector3 PointVelocity(const btRigidBody& body, const btVector3& rel) { return body.getVelocityInLocalPoint(rel); }

btVector3 RelativeVelocity(const btRigidBody& body, const Contact& c) {
    btVector3 v = PointVelocity(body, c.relBody);
    if (c.ground) v -= PointVelocity(*c.ground, c.relGround);
    return v;
}

void Push(btRigidBody& body, Contact& c, const btVector3& impulse) {
    body.applyImpulse(impulse, c.relBody);
    if (c.ground) c.ground->applyImpulse(-impulse, c.relGround);
}

float Denominator(const btRigidBody& body, const btRigidBody* ground, const btVector3& p, const btVector3& dir) {
    float d = body.computeImpulseDenominator(p, dir);
    if (ground) d += ground->computeImpulseDenominator(p, dir);
    return d;
}

}  // namespace

WheelSystem& WheelSystem::Instance() {
    // Lives for the whole run, like the physics world it listens to.
    static WheelSystem* system = new WheelSystem();
    return *system;
}

void WheelSystem::Add(WheelCollider& wheel) {
    if (std::find(wheels_.begin(), wheels_.end(), &wheel) == wheels_.end()) wheels_.push_back(&wheel);
    wheel.body_ = nullptr;
    regroup_ = true;
    if (!listening_) {
        PhysicsWorld::Instance().AddStepListener(*this);
        listening_ = true;
    }
}

void WheelSystem::Remove(WheelCollider& wheel) {
    std::erase(wheels_, &wheel);
}

void WheelSystem::Regroup() {
    for (WheelCollider* w : wheels_) w->body_ = w->GetComponentInParent<RigidBody>();
    std::stable_sort(wheels_.begin(), wheels_.end(),
                     [](const WheelCollider* a, const WheelCollider* b) { return a->body_ < b->body_; });
    regroup_ = false;
}

void WheelSystem::BeforeBulletStep(float dt) {
    if (wheels_.empty()) return;
    // A wheel moved to another body, or a body removed under its wheels, regroups them.
    if (!regroup_) {
        for (WheelCollider* w : wheels_) {
            if (!w->body_ || !Object::IsAlive(w->body_) || !w->transform().IsChildOf(w->body_->transform())) {
                regroup_ = true;
                break;
            }
        }
    }
    if (regroup_) Regroup();
    std::size_t i = 0;
    while (i < wheels_.size()) {
        RigidBody* body = wheels_[i]->body_;
        std::size_t j = i + 1;
        while (j < wheels_.size() && wheels_[j]->body_ == body) ++j;
        if (body) {
            const int count = static_cast<int>(std::min<std::size_t>(j - i, kMaxWheelsPerBody));
            Simulate(*body, wheels_.data() + i, count, dt);
        } else {
            for (std::size_t k = i; k < j; ++k) wheels_[k]->grounded_ = false;
        }
        i = j;
    }
}

void WheelSystem::Simulate(RigidBody& body, WheelCollider* const* wheels, int count, float dt) {
    btRigidBody* rb = body.bulletBody();
    if (!rb || !rb->isInWorld() || !body.isActiveAndEnabled()) {
        for (int k = 0; k < count; ++k) wheels[k]->grounded_ = false;
        return;
    }
    // Bullet's default sleep thresholds (0.8 m/s, 1 rad/s) would put a vehicle to sleep
    // while it still bounces on its springs or rolls to a stop; vehicles sleep only when
    // truly still.
    rb->setSleepingThresholds(kSleepSpeed, kSleepTurn);
    bool driven = false;
    for (int k = 0; k < count; ++k) driven |= wheels[k]->isActiveAndEnabled() && wheels[k]->motorTorque_ != 0.0f;
    if (!rb->isActive()) {
        // A parked vehicle sleeps until a motor wakes it; its wheels keep their last state.
        if (!driven) return;
        rb->activate(true);
    }
    const bool dynamic = rb->getInvMass() > 0;

    const btTransform& pose = rb->getWorldTransform();
    const btMatrix3x3& basis = pose.getBasis();
    const btVector3 up = basis.getColumn(1);
    const btVector3 bodyFwd = basis.getColumn(2);
    const btVector3 bodyRight = basis.getColumn(0);
    const btVector3 com = pose.getOrigin();
    const btVector3 origin = com - basis * ToBt(body.centerOfMass());
    const btVector3 gravityStep = rb->getGravity() * dt;   // m/s the step will add
    btDiscreteDynamicsWorld& world = PhysicsWorld::Instance().dynamicsWorld();
    const int layer = body.gameObject().layer();

    std::array<Contact, kMaxWheelsPerBody> contacts;
    int grounded = 0;

    // 1. Rays and suspension.
    for (int k = 0; k < count; ++k) {
        WheelCollider& w = *wheels[k];
        w.grounded_ = false;
        if (!w.isActiveAndEnabled()) continue;
        const float r = w.radius_, travel = w.suspensionDistance_;
        const btVector3 mount = origin + basis * ToBt(w.bodyLocalPosition());
        w.mountWorld_ = FromBt(mount);
        w.upWorld_ = FromBt(up);
        // From one radius above the mount, so a wheel pressed past its travel still finds
        // the ground it sank into.
        const float length = travel + 2.0f * r;
        const btVector3 from = mount + up * r, to = mount - up * (travel + r);
        WheelRay ray(from, to, rb, layer);
        // The approximate ray test misses short rays against very large boxes (a ground slab).
        ray.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        world.rayTest(from, to, ray);
        if (!ray.hasHit()) {
            w.compression_ = 0;
            continue;
        }
        btVector3 n = ray.m_hitNormalWorld.safeNormalize();
        if (n.dot(up) < 0) n = -n;
        const float distance = ray.m_closestHitFraction * length;
        const float compression = travel - (distance - 2.0f * r);   // may pass the travel
        w.compression_ = std::clamp(compression, 0.0f, travel);

        Contact& c = contacts[static_cast<std::size_t>(grounded)];
        c.wheel = &w;
        c.ground = nullptr;
        if (btRigidBody* g = const_cast<btRigidBody*>(btRigidBody::upcast(ray.m_collisionObject));
            g && g->getInvMass() > 0 && g != rb) {
            c.ground = g;
        }
        c.point = ray.m_hitPointWorld;
        c.normal = n;
        c.relBody = c.point - com;
        c.relGround = c.ground ? c.point - c.ground->getCenterOfMassPosition() : btVector3(0, 0, 0);

        Collider* hitCollider = PhysicsWorld::ColliderOf(ray.m_collisionObject, ray.index);
        const float surface = hitCollider ? hitCollider->friction() : kRoadFriction;
        w.gripScale_ = std::clamp(surface / kRoadFriction, 0.0f, 2.0f);

        float load = 0;
        if (dynamic) {
            const float denom = Denominator(*rb, c.ground, c.point, n);
            const float massN = denom > 0 ? 1.0f / denom : 0.0f;
            // > 0 compressing, as the step will have it: gravity included, or a resting
            // vehicle would read its own support as the wheel extending.
            const float closing = -(RelativeVelocity(*rb, c) + gravityStep).dot(n);
            const float spring = w.spring_ * (std::min(compression, travel) - w.targetPosition_ * travel);
            // Damper on the velocity after the impulse (implicit), so a stiff damper stays stable.
            const float cdt = w.damper_ * dt;
            float impulse = (spring * dt + cdt * closing) / (1.0f + cdt * (massN > 0 ? 1.0f / massN : 0.0f));
            impulse = std::max(impulse, 0.0f);
            Push(*rb, c, n * impulse);
            if (compression > travel) {
                // Bump stop: whatever still closes is stopped, and some of the overlap undone.
                const float still = -RelativeVelocity(*rb, c).dot(n);
                const float stop = massN * (std::max(still, 0.0f) + kBumpCorrection * (compression - travel) / dt);
                Push(*rb, c, n * stop);
                impulse += stop;
            }
            load = impulse / dt;
        } else {
            load = w.spring_ * std::max(compression - w.targetPosition_ * travel, 0.0f);
        }

        // Rolling direction: the body's forward turned by the steering, along the ground.
        const float steer = w.steerAngle_ * kDegToRad;
        btVector3 f = bodyFwd * std::cos(steer) + bodyRight * std::sin(steer);
        f = (f - n * f.dot(n));
        if (f.length2() < 1e-8f) f = bodyFwd;
        f.normalize();
        c.fwd = f;
        c.side = n.cross(f);   // toward the wheel's right

        c.load = load;
        c.massFwd = 0;
        c.massSide = 0;
        if (dynamic) {
            const float df = Denominator(*rb, c.ground, c.point, c.fwd), ds = Denominator(*rb, c.ground, c.point, c.side);
            c.massFwd = df > 0 ? 1.0f / df : 0.0f;
            c.massSide = ds > 0 ? 1.0f / ds : 0.0f;
        }
        const float grip = load * w.gripScale_;
        c.drive = w.motorTorque_ / r * dt;
        c.brakeLimit = (w.brakeTorque_ / r + kRollingResistance * load) * dt;
        c.sideSlope = w.sideways_.extremumSlip > 0 ? w.sideways_.extremumValue * w.sideways_.stiffness / w.sideways_.extremumSlip * grip : 0.0f;
        // Past the peak the tyre slides: its limit falls along the curve.
        const btVector3 v0 = RelativeVelocity(*rb, c) + gravityStep;
        const float vf0 = v0.dot(c.fwd), vs0 = v0.dot(c.side);
        const float sideSlip = vs0 / std::max(std::abs(vf0), kSlipReferenceSpeed);
        const float wheelSlip = w.hit_.forwardSlip;
        c.limitSide = w.sideways_.Evaluate(std::max(std::abs(sideSlip), w.sideways_.extremumSlip)) * grip * dt;
        c.limitFwd = w.forward_.Evaluate(std::max(std::abs(wheelSlip), w.forward_.extremumSlip)) * grip * dt;
        c.appliedFwd = c.appliedSide = c.brakeAcc = 0;
        c.clipped = false;

        w.grounded_ = true;
        w.load_ = load;
        w.hit_.point = FromBt(c.point);
        w.hit_.normal = FromBt(n);
        w.hit_.forwardDir = FromBt(c.fwd);
        w.hit_.sidewaysDir = FromBt(c.side);
        w.hit_.force = load;
        w.hit_.sidewaysSlip = sideSlip;
        w.hit_.collider = hitCollider;
        ++grounded;
    }

    // 2. Tyres.
    if (dynamic) {
        for (int it = 0; it < kTyreIterations; ++it) {
            // Alternate the order, so no wheel is always solved last (that pulls to one side).
            for (int step = 0; step < grounded; ++step) {
                const int k = (it % 2 == 0) ? step : grounded - 1 - step;
                Contact& c = contacts[static_cast<std::size_t>(k)];
                const btVector3 v = RelativeVelocity(*rb, c) + gravityStep;
                const float vf = v.dot(c.fwd), vs = v.dot(c.side);
                // Sideways: force = slope × slip, slip = vs / speed, on the velocity after the
                // impulse. gamma is the softness 1 / (b · dt) of that damper-like law.
                float side = c.appliedSide;
                if (c.massSide > 0 && c.sideSlope > 0) {
                    const float b = c.sideSlope / std::max(std::abs(vf), kSlipReferenceSpeed);
                    const float gamma = 1.0f / (b * dt);
                    side += -(vs + gamma * c.appliedSide) / (1.0f / c.massSide + gamma);
                }
                // Forward: the brake (and rolling resistance) holds the wheel's ground speed at
                // zero up to its limit; the drive comes on top.
                c.brakeAcc = std::clamp(c.brakeAcc - vf * c.massFwd, -c.brakeLimit, c.brakeLimit);
                float fwd = c.drive + c.brakeAcc;
                // Friction ellipse.
                const float ef = c.limitFwd > 0 ? fwd / c.limitFwd : (fwd != 0 ? 1e9f : 0.0f);
                const float es = c.limitSide > 0 ? side / c.limitSide : (side != 0 ? 1e9f : 0.0f);
                const float e2 = ef * ef + es * es;
                c.clipped = e2 > 1.0f;
                if (c.clipped) {
                    const float s = 1.0f / std::sqrt(e2);
                    fwd *= s;
                    side *= s;
                    c.brakeAcc = fwd - c.drive;
                }
                const float dF = fwd - c.appliedFwd, dS = side - c.appliedSide;
                c.appliedFwd = fwd;
                c.appliedSide = side;
                Push(*rb, c, c.fwd * dF + c.side * dS);
            }
        }
    }

    // 3. Wheel spin.
    for (int k = 0; k < count; ++k) {
        WheelCollider& w = *wheels[k];
        if (!w.isActiveAndEnabled()) continue;
        const float inertia = 0.5f * w.mass_ * w.radius_ * w.radius_;
        if (!w.grounded_) {
            float omega = w.angularVelocity_ + w.motorTorque_ / inertia * dt;
            const float brake = w.brakeTorque_ / inertia * dt;
            omega = std::abs(omega) <= brake ? 0.0f : omega - std::copysign(brake, omega);
            w.angularVelocity_ = omega * (1.0f - std::min(dt * 0.5f, 1.0f));
            w.hit_.forwardSlip = 0;
        }
    }
    for (int k = 0; k < grounded; ++k) {
        Contact& c = contacts[static_cast<std::size_t>(k)];
        WheelCollider& w = *c.wheel;
        const float r = w.radius_;
        const float inertia = 0.5f * w.mass_ * r * r;
        const float vf = (RelativeVelocity(*rb, c) + gravityStep).dot(c.fwd);
        const float rolling = vf / r;
        float slip = w.angularVelocity_ - rolling;   // rad/s ahead of the ground
        const bool spinning = c.clipped && c.drive != 0 && c.appliedFwd * c.drive >= 0 &&
                              std::abs(c.drive) > std::abs(c.appliedFwd) + 1e-6f;
        const bool locking = c.clipped && !spinning && w.brakeTorque_ / r * dt > std::abs(c.appliedFwd) * 1.05f;
        if (!dynamic) {
            slip = 0;
        } else if (spinning) {
            slip += (c.drive - c.appliedFwd) * r / inertia;   // excess torque × dt / inertia
        } else if (locking) {
            slip = -rolling;
        } else {
            slip *= std::exp(-kSpinRecovery * dt);
        }
        slip = std::clamp(slip, -std::abs(rolling) - 1.0f, std::abs(rolling) + 300.0f);
        w.angularVelocity_ = rolling + slip;
        w.forwardImpulse_ = c.appliedFwd;
        w.sideImpulse_ = c.appliedSide;
        w.hit_.forwardSlip = slip * r / std::max(std::abs(vf), kSlipReferenceSpeed);
    }
    for (int k = 0; k < count; ++k) {
        WheelCollider& w = *wheels[k];
        w.rpm_ = w.angularVelocity_ * 60.0f / (2.0f * kPi);
        w.spinDegrees_ = Repeat360(w.spinDegrees_ + w.angularVelocity_ * dt * kRadToDeg);
    }
}

}  // namespace engine
