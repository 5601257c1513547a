// PhysicsWorld: the step, and keeping Transforms and Bullet in agreement around it.
//
// Before the step, Transforms are the truth: a collider or body whose Transform changed
// since the physics world last wrote or read it (Transform::version) has been moved by the
// game and is placed where the Transform says. After the step, Bullet is the truth for
// dynamic bodies: each awake one writes its pose to its Transform and the world notes the
// new version, so its own write is not taken for a teleport.
#include "engine/app/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;

namespace {
// A child collider counts as moved on its body past these (m, and 1 - |cos half-angle|):
// rounding in the world matrices must not rebuild anything.
constexpr float kMovedMetres = 1e-5f;
constexpr float kMovedTurn = 1e-7f;

btTransform ComOffset(const RigidBody& b) { return btTransform(btQuaternion::getIdentity(), ToBt(b.centerOfMass())); }
}  // namespace

void PhysicsWorld::Step(float seconds) {
    SyncIn();
    ++steps_;
    for (RigidBody* b : bodies_) {
        const btRigidBody& rb = *b->record_.object;
        b->preStepVelocity_ = FromBt(rb.getLinearVelocity());
        b->preStepAngular_ = FromBt(rb.getAngularVelocity());
    }
    for (PhysicsStepListener* l : stepListeners_) l->BeforeBulletStep(seconds);
    inBulletStep_ = true;
    bt_->world.stepSimulation(seconds, 0, seconds);
    inBulletStep_ = false;
    SyncOut();
    CollectEvents();
    DeliverEvents();
}

void PhysicsWorld::AddStepListener(PhysicsStepListener& listener) {
    if (std::find(stepListeners_.begin(), stepListeners_.end(), &listener) == stepListeners_.end())
        stepListeners_.push_back(&listener);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener& listener) {
    std::erase(stepListeners_, &listener);
}

void PhysicsWorld::SyncIn() {
    if (inBulletStep_) return;
    // Every query syncs first; with nothing moved, re-layered or added since the last sync
    // the walk over every collider is skipped (a frame of traffic casts hundreds of rays).
    if (pendingColliders_.empty() && pendingBodies_.empty() && Transform::placementChanges() == syncedChanges_)
        return;
    ResolvePending();
    SyncStatics();
    SyncBodies();
    // A scale change or a new parent found above re-attaches colliders.
    if (!pendingColliders_.empty() || !pendingBodies_.empty()) ResolvePending();
    syncedChanges_ = Transform::placementChanges();
}

void PhysicsWorld::SyncStatics() {
    for (Collider* c : colliders_) {
        PhysicsObject& o = c->own_;
        if (c->pending_ || c->owner_ || !o.inWorld) continue;
        const int layer = c->gameObject().layer();
        if (layer != o.layer) {
            o.layer = layer;
            RemoveObject(o);
            AddObject(o);
        }
        const Transform& t = c->transform();
        if (t.version() == c->syncedVersion_) continue;
        c->syncedVersion_ = t.version();
        if (glm::abs(t.lossyScale()) != c->builtScale_ || FindOwner(*c)) {
            ColliderChanged(*c);
            continue;
        }
        const Vec3 p = t.position();
        const Quat q = t.rotation();
        if (!IsFinite(p) || !IsFinite(q)) {
            Log::Warning("physics: '{}' was moved to a non-finite place; its collider stays where it was",
                         c->gameObject().name());
            continue;
        }
        const btTransform pose = ToBt(p, q) * ToBt(c->placement_);
        o.object->setWorldTransform(pose);
        o.object->setInterpolationWorldTransform(pose);
        bt_->world.updateSingleAabb(o.object.get());
    }
}

void PhysicsWorld::PlaceRiders(RigidBody& b) {
    const btTransform bodyPose = ToBt(b.position(), b.rotation());
    for (Collider* c : b.attached_) {
        PhysicsObject& o = c->own_;
        if (!c->isTrigger_ || !o.object) continue;
        const btTransform pose = bodyPose * ToBt(c->relPosition_, c->relRotation_) * ToBt(c->placement_);
        o.object->setWorldTransform(pose);
        o.object->setInterpolationWorldTransform(pose);
        if (o.inWorld) bt_->world.updateSingleAabb(o.object.get());
    }
}

void PhysicsWorld::SyncBodies() {
    for (RigidBody* b : bodies_) {
        PhysicsObject& r = b->record_;
        if (b->pending_ || !r.inWorld) continue;
        btRigidBody& rb = *r.object;
        Transform& t = b->transform();
        if (b->gameObject().layer() != r.layer) {
            r.layer = b->gameObject().layer();
            RemoveObject(r);
            AddObject(r);
        }
        bool moved = false;
        if (t.version() != b->syncedVersion_) {
            b->syncedVersion_ = t.version();
            const Vec3 p = t.position();
            const Quat q = t.rotation();
            if (IsFinite(p) && IsFinite(q)) {
                // Moved from outside: a teleport that keeps the velocity (kinematic bodies
                // get none from it, so they do not fling what they land in).
                const btTransform pose = ToBt(p, q) * ComOffset(*b);
                rb.setWorldTransform(pose);
                rb.setInterpolationWorldTransform(pose);
                if (b->belowFloor_) {
                    b->belowFloor_ = false;
                    rb.forceActivationState(b->isKinematic_ ? DISABLE_DEACTIVATION : ACTIVE_TAG);
                }
                rb.activate(true);
                moved = true;
            } else {
                Log::Warning("physics: '{}' was moved to a non-finite place; its body stays where it was",
                             b->gameObject().name());
            }
        }
        if (b->hasMovePosition_ || b->hasMoveRotation_) {
            const Vec3 p = b->hasMovePosition_ ? b->movePosition_ : b->position();
            const Quat q = b->hasMoveRotation_ ? b->moveRotation_ : b->rotation();
            b->hasMovePosition_ = b->hasMoveRotation_ = false;
            const btTransform pose = ToBt(p, q) * ComOffset(*b);
            rb.setWorldTransform(pose);
            if (b->isKinematic_) {
                // Bullet derives the kinematic velocity from the last pose to this one.
                b->movedThisStep_ = true;
            } else {
                rb.setInterpolationWorldTransform(pose);
            }
            rb.activate(true);
            moved = true;
        }
        // Colliders on child objects may have been moved on the body (a door, a tipper).
        const GameObject& self = b->gameObject();
        bool childMoved = false;
        for (Collider* c : b->attached_) {
            if (&c->gameObject() == &self) continue;
            const Transform& ct = c->transform();
            if (!ct.IsChildOf(t) || glm::abs(ct.lossyScale()) != c->builtScale_) {
                ColliderChanged(*c);
                continue;
            }
            const Quat toBody = glm::conjugate(t.rotation());
            const Vec3 relP = toBody * (ct.position() - t.position());
            const Quat relQ = glm::normalize(toBody * ct.rotation());
            if (glm::length(relP - c->relPosition_) <= kMovedMetres && 1.0f - std::abs(glm::dot(relQ, c->relRotation_)) <= kMovedTurn)
                continue;
            c->relPosition_ = relP;
            c->relRotation_ = relQ;
            if (!c->isTrigger_ && c->childIndex_ >= 0) {
                auto* compound = static_cast<btCompoundShape*>(b->compound_.get());
                const btTransform child = ComOffset(*b).inverse() * ToBt(relP, relQ) * ToBt(c->placement_);
                compound->updateChildTransform(c->childIndex_, child, true);
            }
            childMoved = true;
        }
        if (childMoved) rb.activate(true);
        if (moved || childMoved) {
            PlaceRiders(*b);
            bt_->world.updateSingleAabb(&rb);
        }
    }
}

void PhysicsWorld::SyncOut() {
    const float floorY = Physics::settings().floorY;
    for (RigidBody* b : bodies_) {
        PhysicsObject& r = b->record_;
        if (!r.inWorld) continue;
        btRigidBody& rb = *r.object;
        Transform& t = b->transform();
        if (b->isKinematic_) {
            if (!b->movedThisStep_) continue;
            b->movedThisStep_ = false;
        } else if (!rb.isActive()) {
            continue;   // asleep or parked: the Transform already has its pose
        }
        const Vec3 p = b->position();
        t.SetPositionAndRotation(p, b->rotation());
        b->syncedVersion_ = t.version();
        PlaceRiders(*b);
        if (!b->isKinematic_ && p.y < floorY && !b->belowFloor_) {
            // Reported once; parked out of the simulation so it does not fall for ever.
            b->belowFloor_ = true;
            rb.setLinearVelocity(btVector3(0, 0, 0));
            rb.setAngularVelocity(btVector3(0, 0, 0));
            rb.forceActivationState(DISABLE_SIMULATION);
            Log::Warning("physics: '{}' fell below the world floor (y = {:.1f} m, floor {:.1f} m); parked until teleported",
                         b->gameObject().name(), p.y, floorY);
        }
    }
}

}  // namespace engine
