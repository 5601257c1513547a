/*
 * Wraps one Bullet rigid body and keeps the game's settings beside it. Drag, gravity, axis locks,
 * velocities and forces go straight to the Bullet body, while mass, the kinematic flag and the
 * centre of mass are stored and the world is told through MarkChanged. MovePosition and
 * MoveRotation only queue a target, which PhysicsWorld::SyncBodies consumes before the next step;
 * Teleport acts at once. Bullet's pose sits at the centre of mass, so reading or placing the
 * object's origin has to convert by centerOfMass_.
 */
#include "engine/physics/RigidBody.h"

#include "engine/app/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

using namespace physics_detail;

namespace {
// Bullet damps as v · (1 - d)^dt; the game's drag law is v / (1 + drag · dt) per step.
float BulletDamping(float drag) {
    const float dt = Time::kPhysicsStep;
    if (drag <= 0) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag · dt) for d. With a 0.02 s step and drag 1 the step factor
    // is 1 / 1.02 = 0.980, its 50th power is about 0.372, so d is about 0.628.
    return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt);
}
}  // namespace

RigidBody::RigidBody() {
    compound_.reset(new btCompoundShape());
    // There is no motion state: poses are read from and written to the body directly. The empty
    // shape and zero inertia only let the body exist before it has colliders.
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, EmptyShape(), btVector3(0, 0, 0));
    record_.kind = PhysicsObject::Kind::Body;
    record_.body = this;
    record_.dynamic = true;
    record_.object.reset(new btRigidBody(info));
    // Leads from a Bullet object back to its record; it points into this component, so it holds
    // only while the component stays at this address.
    record_.object->setUserPointer(&record_);
    // Needed even with default settings, because angularDrag_ starts at 0.05 and Bullet's own
    // damping at 0.
    ApplyDamping();
}

RigidBody::~RigidBody() {
    if (index_ >= 0) {
        // IfCreated rather than Instance, so that destroying a body does not bring a world into
        // being.
        if (PhysicsWorld* w = PhysicsWorld::IfCreated()) w->RemoveBody(*this);
    }
}

void RigidBody::OnEnable() { PhysicsWorld::Instance().AddBody(*this); }

void RigidBody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::IfCreated()) w->RemoveBody(*this);
}

// True means the caller must drop the value. The name falls back to "?" because setters may run
// before the component is attached.
bool RigidBody::Refuse(const char* what, const Vec3& v) const {
    if (IsFinite(v)) return false;
    Log::Warning("physics: refused non-finite {} ({}, {}, {}) on '{}'", what, v.x, v.y, v.z,
                 attached() ? gameObject().name() : std::string("?"));
    return true;
}

void RigidBody::MarkChanged() {
    // A body without a slot in the world's list has nothing to notify; the stored setting is
    // simply kept.
    if (index_ >= 0) PhysicsWorld::Instance().BodyChanged(*this);
}

void RigidBody::setMass(float kg) {
    if (!std::isfinite(kg) || kg <= 0) {
        Log::Warning("physics: mass {} kg of '{}' is not a positive number; kept {} kg", kg,
                     attached() ? gameObject().name() : std::string("?"), mass_);
        return;
    }
    mass_ = kg;
    MarkChanged();
}

void RigidBody::setDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) return;
    drag_ = drag;
    ApplyDamping();
}

void RigidBody::setAngularDrag(float drag) {
    if (!std::isfinite(drag) || drag < 0) return;
    angularDrag_ = drag;
    ApplyDamping();
}

void RigidBody::ApplyDamping() { record_.object->setDamping(BulletDamping(drag_), BulletDamping(angularDrag_)); }

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    btRigidBody& rb = *record_.object;
    if (use) {
        // Without the flag, Bullet overwrites a body's gravity with the world's when the body is
        // added or the world's gravity is set. Both the flag and the vector are changed so that
        // the choice holds now and later.
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(Physics::settings().gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    rb.activate(true);
}

void RigidBody::setIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    isKinematic_ = kinematic;
    MarkChanged();
}

void RigidBody::setConstraints(int constraints) {
    constraints_ = constraints & kFreezeAll;
    ApplyFactors();
}

void RigidBody::setFreezeRotation(bool freeze) {
    // Touches only the three rotation bits (8 + 16 + 32 = 56): with kFreezePositionY (2) set,
    // freezing gives 58 and unfreezing returns to 2.
    setConstraints(freeze ? constraints_ | kFreezeRotation : constraints_ & ~kFreezeRotation);
}

void RigidBody::ApplyFactors() {
    // A set bit becomes factor 0, which cancels forces and impulses along that axis; X and Z
    // rotation frozen gives the angular factor (0, 1, 0).
    auto axis = [this](int bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    btRigidBody& rb = *record_.object;
    rb.setLinearFactor(btVector3(axis(kFreezePositionX), axis(kFreezePositionY), axis(kFreezePositionZ)));
    rb.setAngularFactor(btVector3(axis(kFreezeRotationX), axis(kFreezeRotationY), axis(kFreezeRotationZ)));
}

Vec3 RigidBody::velocity() const { return FromBt(record_.object->getLinearVelocity()); }

void RigidBody::setVelocity(const Vec3& v) {
    if (Refuse("velocity", v)) return;
    record_.object->setLinearVelocity(ToBt(v));
    // A zero velocity does not wake a sleeping body.
    if (glm::dot(v, v) > 0) record_.object->activate(true);
}

Vec3 RigidBody::angularVelocity() const { return FromBt(record_.object->getAngularVelocity()); }

void RigidBody::setAngularVelocity(const Vec3& w) {
    if (Refuse("angular velocity", w)) return;
    record_.object->setAngularVelocity(ToBt(w));
    if (glm::dot(w, w) > 0) record_.object->activate(true);
}

Vec3 RigidBody::GetPointVelocity(const Vec3& worldPoint) const {
    const btRigidBody& rb = *record_.object;
    // Despite Bullet's name, the offset is in world axes, measured from the centre of mass. The
    // result is v + ω × r: spinning at (0, 2, 0) rad/s, a point 3 m along +x adds (0, 0, -6) m/s.
    return FromBt(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

Vec3 RigidBody::centerOfMass() const { return centerOfMass_; }

void RigidBody::setCenterOfMass(const Vec3& local) {
    if (Refuse("centre of mass", local)) return;
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    MarkChanged();
}

void RigidBody::ResetCenterOfMass() {
    // centerOfMass_ keeps its last value here; only the flag that marks it as custom is cleared.
    customCenterOfMass_ = false;
    MarkChanged();
}

Vec3 RigidBody::worldCenterOfMass() const { return FromBt(record_.object->getCenterOfMassPosition()); }

Vec3 RigidBody::position() const {
    // Until its first sync the body has no pose of its own: it is where its Transform is.
    if (!record_.inWorld || pending_) return attached() ? transform().position() : Vec3(0);
    // Steps back from the centre of mass to the object's origin: an unrotated body at y = 2.5 with
    // its centre at local y = 0.5 has its origin at y = 2.
    btTransform t = record_.object->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-centerOfMass_));
    return FromBt(t.getOrigin());
}

Quat RigidBody::rotation() const {
    if (!record_.inWorld || pending_) return attached() ? transform().rotation() : Quat(1, 0, 0, 0);
    // The centre of mass offset is a pure translation, so the rotation needs no conversion.
    return FromBt(record_.object->getWorldTransform().getRotation());
}

void RigidBody::AddForce(const Vec3& force, ForceMode mode) {
    if (Refuse("force", force) || isKinematic_) return;
    btRigidBody& rb = *record_.object;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb.applyCentralForce(f); break;
        // Bullet divides by mass, so multiplying first cancels it: 3 m/s² on 1000 kg is passed as
        // 3000 N.
        case ForceMode::Acceleration: rb.applyCentralForce(f * mass_); break;
        case ForceMode::Impulse: rb.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb.applyCentralImpulse(f * mass_); break;
    }
    rb.activate(true);
}

void RigidBody::AddForceAtPosition(const Vec3& force, const Vec3& worldPosition, ForceMode mode) {
    if (Refuse("force", force) || Refuse("force position", worldPosition) || isKinematic_) return;
    btRigidBody& rb = *record_.object;
    // Bullet wants the lever arm from the centre of mass, in world axes, not the world point
    // itself.
    const btVector3 f = ToBt(force), at = ToBt(worldPosition) - rb.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: rb.applyForce(f, at); break;
        case ForceMode::Acceleration: rb.applyForce(f * mass_, at); break;
        case ForceMode::Impulse: rb.applyImpulse(f, at); break;
        case ForceMode::VelocityChange: rb.applyImpulse(f * mass_, at); break;
    }
    rb.activate(true);
}

void RigidBody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (Refuse("torque", torque) || isKinematic_) return;
    btRigidBody& rb = *record_.object;
    btVector3 t = ToBt(torque);
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-independent modes: scale by the world inertia tensor (kg·m²).
        const btVector3 inv = rb.getInvInertiaDiagLocal();
        // Inverts the diagonal inertia, which is held in body axes; hence the torque is turned
        // into that frame, scaled and turned back. An axis with inverse inertia 0 cannot turn and
        // gets 0 instead of a division by zero. With inverse 0.5, 3 rad/s² needs 6 N·m.
        btVector3 diag(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
        const btMatrix3x3& r = rb.getWorldTransform().getBasis();
        t = r * (diag * (r.transpose() * t));
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
        rb.applyTorque(t);
    } else {
        rb.applyTorqueImpulse(t);
    }
    rb.activate(true);
}

void RigidBody::MovePosition(const Vec3& p) {
    if (Refuse("move position", p)) return;
    hasMovePosition_ = true;
    // Queuing changes no Transform, and SyncIn returns early when the placement count is
    // unchanged, so without this the move could be left waiting.
    Transform::NotePlacementChange();
    movePosition_ = p;
}

void RigidBody::MoveRotation(const Quat& q) {
    // A quaternion this close to zero length has no direction to normalise.
    if (!IsFinite(q) || glm::dot(q, q) < 1e-12f) {
        Log::Warning("physics: refused non-finite move rotation on '{}'", attached() ? gameObject().name() : std::string("?"));
        return;
    }
    hasMoveRotation_ = true;
    Transform::NotePlacementChange();
    moveRotation_ = glm::normalize(q);
}

void RigidBody::Teleport(const Vec3& p, const Quat& q, bool keepVelocity) {
    if (Refuse("teleport position", p)) return;
    if (!IsFinite(q) || glm::dot(q, q) < 1e-12f) {
        Log::Warning("physics: refused non-finite teleport rotation on '{}'", gameObject().name());
        return;
    }
    const Quat rot = glm::normalize(q);
    transform().SetPositionAndRotation(p, rot);
    // Marks the Transform write as already known; otherwise the next SyncBodies would take it for
    // an outside move.
    syncedVersion_ = transform().version();
    // A move queued earlier would otherwise pull the body away from here at the next sync.
    hasMovePosition_ = hasMoveRotation_ = movedThisStep_ = false;
    btRigidBody& rb = *record_.object;
    const btTransform w = ToBt(p, rot) * btTransform(btQuaternion::getIdentity(), ToBt(centerOfMass_));
    rb.setWorldTransform(w);
    // Both poses must match, or Bullet would derive a kinematic velocity from the jump.
    rb.setInterpolationWorldTransform(w);
    if (!keepVelocity) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
    if (belowFloor_) {
        belowFloor_ = false;
        // SyncOut parks fallen bodies with DISABLE_SIMULATION, which activate() cannot lift, so
        // the state has to be forced.
        rb.forceActivationState(isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    }
    rb.activate(true);
    if (PhysicsWorld* world = PhysicsWorld::IfCreated()) {
        // Trigger colliders are separate Bullet objects outside the compound and must be placed
        // after the body, whose new pose they are computed from.
        world->PlaceRiders(*this);
        if (record_.inWorld) world->dynamicsWorld().updateSingleAabb(&rb);
    }
}

void RigidBody::Sleep() {
    btRigidBody& rb = *record_.object;
    if (isKinematic_) return;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet ignores this call for a body in DISABLE_SIMULATION, so a parked body stays parked.
    rb.setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() { record_.object->activate(true); }

bool RigidBody::IsSleeping() const { return record_.object->getActivationState() == ISLAND_SLEEPING; }

// Values pass through the setters, so loaded data meets the same checks as calls from the game.
void RigidBody::Reflect(Reflector<RigidBody>& r) {
    r.property<float>("mass", &RigidBody::mass, &RigidBody::setMass);
    r.property<float>("drag", &RigidBody::drag, &RigidBody::setDrag);
    r.property<float>("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag);
    r.property<bool>("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity);
    r.property<bool>("isKinematic", &RigidBody::isKinematic, &RigidBody::setIsKinematic);
    r.property<Interpolation>("interpolation", &RigidBody::interpolation, &RigidBody::setInterpolation);
    r.property<int>("constraints", &RigidBody::constraints, &RigidBody::setConstraints);
    r.property<Vec3>("centerOfMass", &RigidBody::centerOfMass, &RigidBody::setCenterOfMass);
    // After "centerOfMass", so that a saved automatic centre loads as automatic again.
    r.property<bool>("automaticCenterOfMass", &RigidBody::automaticCenterOfMass, &RigidBody::setAutomaticCenterOfMass);
}

void RigidBody::setAutomaticCenterOfMass(bool automatic) {
    if (automatic) {
        ResetCenterOfMass();
    } else if (!customCenterOfMass_) {
        // centerOfMass_ still holds the centre in use, so setting the flag alone pins it.
        customCenterOfMass_ = true;
        MarkChanged();
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::RigidBody, "RigidBody")
