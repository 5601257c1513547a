// The world's setup and its structure: which collider belongs to which body, the Bullet
// objects that stand for them, and their rebuilding when that changes. Changes made by the
// components are queued and applied at the next sync, so that a frame that adds a body
// and ten colliders rebuilds the body once.
#include "engine/physics/PhysicsWorld.h"

#include "engine/app/Log.h"
#include "engine/app/MainLoop.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

namespace engine {

using namespace physics_detail;
using Kind = PhysicsObject::Kind;

namespace {
PhysicsWorld* gWorld = nullptr;

// Two colliders in contact: mean friction, larger bounciness (per collider, also inside a
// compound, where Bullet would only know the body's one value).
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    const Collider* a = PhysicsWorld::ColliderOf(w0->getCollisionObject(), index0);
    const Collider* b = PhysicsWorld::ColliderOf(w1->getCollisionObject(), index1);
    if (a && b) {
        cp.m_combinedFriction = 0.5f * (a->friction() + b->friction());
        cp.m_combinedRestitution = std::max(a->bounciness(), b->bounciness());
    }
    return true;
}
}  // namespace

btCollisionShape* physics_detail::EmptyShape() {
    static btEmptyShape* shape = new btEmptyShape();
    return shape;
}

bool PhysicsWorldBullet::PairAllowed(const PhysicsObject& a, const PhysicsObject& b,
                                     const std::array<std::uint32_t, 32>& matrix) {
    if (a.empty || b.empty) return false;
    if (a.body && a.body == b.body) return false;   // a body's own riding trigger
    if (matrix[static_cast<std::size_t>(a.layer)] & (1u << b.layer)) return false;
    if (!a.body && !b.body) return false;           // static against static never meets
    if (a.kind == Kind::Trigger || b.kind == Kind::Trigger) return true;
    return a.dynamic || b.dynamic;                  // kinematic and static solids pass each other
}

bool PhysicsWorldBullet::Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysicsObject* a = PhysicsWorld::RecordOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsObject* b = PhysicsWorld::RecordOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) {
        return (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) && (p1->m_collisionFilterGroup & p0->m_collisionFilterMask);
    }
    return PairAllowed(*a, *b, *matrix);
}

bool PhysicsWorldBullet::Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Triggers are judged by the broadphase filter alone: a static trigger and a sleeping
    // body inside it still overlap.
    const PhysicsObject* ra = PhysicsWorld::RecordOf(a);
    const PhysicsObject* rb = PhysicsWorld::RecordOf(b);
    if (ra && rb && (ra->kind == Kind::Trigger || rb->kind == Kind::Trigger)) return true;
    return btCollisionDispatcher::needsCollision(a, b);
}

PhysicsWorld* PhysicsWorld::IfCreated() { return gWorld; }

PhysicsWorld& PhysicsWorld::Instance() {
    if (!gWorld) gWorld = new PhysicsWorld();
    // Hooked again on every use: a test harness that clears the main loop's hooks between
    // runs gets the physics step back with the first collider, body or query of the next.
    auto& hook = MainLoop::hooks().physicsWorld;
    if (!hook) hook = [](float seconds) { gWorld->Step(seconds); };
    return *gWorld;
}

PhysicsWorld::PhysicsWorld() : bt_(std::make_unique<Bullet>()) {
    bt_->filter.matrix = &ignoreMatrix;
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(ToBt(Physics::settings().gravity));
    // Static colliders are moved only by the sync, which refreshes their boxes itself; the
    // 1025² terrain and hundreds of triggers need no box update every step.
    bt_->world.setForceUpdateAllAabbs(false);
    gContactAddedCallback = CombineMaterials;
    colliders_.reserve(1024);
    bodies_.reserve(256);
    zones_.reserve(256);
    zonesNext_.reserve(256);
    contacts_.reserve(512);
    contactsNext_.reserve(512);
    zoneEvents_.reserve(512);
    collisionEvents_.reserve(128);
}

btDiscreteDynamicsWorld& PhysicsWorld::dynamicsWorld() { return bt_->world; }

PhysicsObject* PhysicsWorld::RecordOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsObject*>(object->getUserPointer()) : nullptr;
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int index) {
    PhysicsObject* r = RecordOf(object);
    if (!r) return nullptr;
    if (r->kind != Kind::Body) return r->collider;
    const auto& solids = r->body->solids_;
    if (solids.empty()) return nullptr;
    return index >= 0 && index < static_cast<int>(solids.size()) ? solids[static_cast<std::size_t>(index)] : solids[0];
}

RigidBody* PhysicsWorld::FindOwner(const Collider& c) {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().components()) {
            auto* body = dynamic_cast<RigidBody*>(comp.get());
            if (body && body->index_ >= 0) return body;
        }
    }
    return nullptr;
}

void PhysicsWorld::SetGravity(const Vec3& g) {
    bt_->world.setGravity(ToBt(g));
    for (RigidBody* b : bodies_) b->record_.object->activate(true);
}

void PhysicsWorld::MatrixChanged() { rejudgeAll_ = true; }

// ---- registration ------------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.index_ >= 0) return;
    c.index_ = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    c.transform().MarkPhysicsTracked();
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.index_ < 0) return;
    Detach(c);
    Collider* last = colliders_.back();
    colliders_[static_cast<std::size_t>(c.index_)] = last;
    last->index_ = c.index_;
    colliders_.pop_back();
    c.index_ = -1;
    if (c.pending_) {
        std::erase(pendingColliders_, &c);
        c.pending_ = false;
    }
    // Last: the exits run game code, which may add or remove more.
    ForgetPairs(c);
}

void PhysicsWorld::ColliderChanged(Collider& c) {
    c.shapeDirty_ = true;
    if (c.index_ < 0 || c.pending_) return;
    c.pending_ = true;
    pendingColliders_.push_back(&c);
}

void PhysicsWorld::AddBody(RigidBody& b) {
    if (b.index_ >= 0) return;
    b.index_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    b.transform().MarkPhysicsTracked();
    BodyChanged(b);
    // Colliders below it that were static or belonged to a body further up move into it.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>()) {
        if (c->index_ >= 0 && !c->pending_) {
            c->pending_ = true;
            pendingColliders_.push_back(c);
        }
    }
}

void PhysicsWorld::RemoveBody(RigidBody& b) {
    if (b.index_ < 0) return;
    if (b.record_.inWorld) RemoveObject(b.record_);
    auto* compound = static_cast<btCompoundShape*>(b.compound_.get());
    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    for (Collider* c : b.attached_) {
        if (c->own_.inWorld) RemoveObject(c->own_);
        c->own_.object.reset();
        c->owner_ = nullptr;
        c->childIndex_ = -1;
        if (c->index_ >= 0 && !c->pending_) {
            c->pending_ = true;
            pendingColliders_.push_back(c);
        }
    }
    b.attached_.clear();
    b.solids_.clear();
    b.record_.object->setCollisionShape(EmptyShape());
    RigidBody* last = bodies_.back();
    bodies_[static_cast<std::size_t>(b.index_)] = last;
    last->index_ = b.index_;
    bodies_.pop_back();
    b.index_ = -1;
    if (b.pending_) {
        std::erase(pendingBodies_, &b);
        b.pending_ = false;
    }
}

void PhysicsWorld::BodyChanged(RigidBody& b) {
    if (b.index_ < 0 || b.pending_) return;
    b.pending_ = true;
    pendingBodies_.push_back(&b);
}

// ---- Bullet objects ------------------------------------------------------------------------

void PhysicsWorld::AddObject(PhysicsObject& o) {
    if (o.inWorld || !o.object) return;
    bt_->world.addRigidBody(o.object.get(), 1, -1);   // pairs are judged by Filter, not by masks
    o.inWorld = true;
}

void PhysicsWorld::RemoveObject(PhysicsObject& o) {
    if (!o.inWorld) return;
    bt_->world.removeRigidBody(o.object.get());
    o.inWorld = false;
}

void PhysicsWorld::Detach(Collider& c) {
    if (c.own_.inWorld) RemoveObject(c.own_);
    c.own_.object.reset();
    if (RigidBody* b = c.owner_) {
        // The compound must let go of the shape before anything replaces or frees it; the
        // body leaves the world until its rebuild so that no contact refers to it.
        if (b->record_.inWorld) RemoveObject(b->record_);
        auto* compound = static_cast<btCompoundShape*>(b->compound_.get());
        while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
        b->solids_.clear();
        std::erase(b->attached_, &c);
        c.owner_ = nullptr;
        c.childIndex_ = -1;
        BodyChanged(*b);
    }
}

bool PhysicsWorld::BuildShape(Collider& c) {
    const Vec3 scale = glm::abs(c.transform().lossyScale());
    const bool onBody = c.owner_ != nullptr && !c.isTrigger_;
    if (c.shape_ && !c.shapeDirty_ && scale == c.builtScale_ && onBody == c.builtOnBody_) return true;
    c.placement_ = {};
    c.shape_.reset();
    c.shape_ = c.BuildShape(scale, onBody, c.placement_);
    c.builtScale_ = scale;
    c.builtOnBody_ = onBody;
    c.shapeDirty_ = false;
    return c.shape_ != nullptr;
}

void PhysicsWorld::MakeColliderObject(Collider& c, RigidBody* rider) {
    PhysicsObject& o = c.own_;
    o.kind = c.isTrigger_ ? Kind::Trigger : Kind::Solid;
    o.collider = &c;
    o.body = rider;
    o.dynamic = false;
    o.empty = false;
    o.layer = c.gameObject().layer();
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, c.shape_.get());
    info.m_friction = c.friction_;
    info.m_restitution = c.bounciness_;
    o.object.reset(new btRigidBody(info));
    o.object->setUserPointer(&o);
    int flags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.object->setCollisionFlags(flags);
    btTransform pose = rider ? ToBt(rider->position(), rider->rotation()) * ToBt(c.relPosition_, c.relRotation_)
                             : ToBt(c.transform().position(), c.transform().rotation());
    pose = pose * ToBt(c.placement_);
    o.object->setWorldTransform(pose);
    o.object->setInterpolationWorldTransform(pose);
}

void PhysicsWorld::Attach(Collider& c) {
    c.pending_ = false;
    c.syncedVersion_ = c.transform().version();
    RigidBody* owner = FindOwner(c);
    c.owner_ = owner;   // for BuildShape: solids on a body must be convex
    if (!BuildShape(c)) {
        c.owner_ = nullptr;
        return;   // inert until its data change
    }
    if (owner) {
        owner->attached_.push_back(&c);
        BodyChanged(*owner);
        return;
    }
    MakeColliderObject(c, nullptr);
    AddObject(c.own_);
}

void PhysicsWorld::ResolvePending() {
    if (!pendingColliders_.empty()) {
        // All detach first, so that no rebuild sees a collider on its way elsewhere.
        for (std::size_t i = 0; i < pendingColliders_.size(); ++i) Detach(*pendingColliders_[i]);
        for (std::size_t i = 0; i < pendingColliders_.size(); ++i) Attach(*pendingColliders_[i]);
        pendingColliders_.clear();
    }
    for (std::size_t i = 0; i < pendingBodies_.size(); ++i) RebuildBody(*pendingBodies_[i]);
    pendingBodies_.clear();
    if (rejudgeAll_) {
        // Bullet keeps pairs it has found; leaving and re-entering the world judges them again.
        rejudgeAll_ = false;
        for (Collider* c : colliders_) {
            if (c->own_.inWorld) {
                RemoveObject(c->own_);
                AddObject(c->own_);
            }
        }
        for (RigidBody* b : bodies_) {
            if (b->record_.inWorld) {
                RemoveObject(b->record_);
                AddObject(b->record_);
            }
        }
    }
}

namespace {
// Inertia of one child about its own centre, as a tensor in the body frame (kg·m²).
Mat3 ChildInertia(btCollisionShape& shape, float mass, const btQuaternion& rotation) {
    btVector3 local(0, 0, 0);
    shape.calculateLocalInertia(mass, local);
    const Mat3 r = glm::mat3_cast(FromBt(rotation));
    Mat3 d(0.0f);
    d[0][0] = local.x();
    d[1][1] = local.y();
    d[2][2] = local.z();
    return r * d * glm::transpose(r);
}
}  // namespace

void PhysicsWorld::RebuildBody(RigidBody& b) {
    b.pending_ = false;
    btRigidBody& rb = *b.record_.object;
    if (b.record_.inWorld) RemoveObject(b.record_);
    auto* compound = static_cast<btCompoundShape*>(b.compound_.get());
    while (compound->getNumChildShapes() > 0) compound->removeChildShapeByIndex(compound->getNumChildShapes() - 1);
    b.solids_.clear();

    const Transform& t = b.transform();
    const Vec3 bodyPos = t.position();
    const Quat bodyRot = t.rotation();
    const Quat toBody = glm::conjugate(bodyRot);
    float volume = 0;
    Vec3 weighted(0);
    for (Collider* c : b.attached_) {
        c->relPosition_ = toBody * (c->transform().position() - bodyPos);
        c->relRotation_ = glm::normalize(toBody * c->transform().rotation());
        if (c->isTrigger_) continue;
        const Vec3 centre = c->relPosition_ + c->relRotation_ * c->placement_.position;
        const float v = std::max(c->Volume(c->builtScale_), 1e-9f);
        volume += v;
        weighted += centre * v;
    }
    if (!b.customCenterOfMass_) b.centerOfMass_ = volume > 0 ? weighted / volume : Vec3(0);
    const btTransform com(btQuaternion::getIdentity(), ToBt(b.centerOfMass_));
    const btTransform fromCom = com.inverse();

    // Mass shared by volume; each child's inertia moved to the centre of mass (parallel axes).
    Mat3 inertia(0.0f);
    for (Collider* c : b.attached_) {
        if (c->isTrigger_) continue;
        const btTransform child = fromCom * ToBt(c->relPosition_, c->relRotation_) * ToBt(c->placement_);
        c->childIndex_ = static_cast<int>(b.solids_.size());
        compound->addChildShape(child, c->shape_.get());
        b.solids_.push_back(c);
        const float m = b.mass_ * std::max(c->Volume(c->builtScale_), 1e-9f) / volume;
        const Vec3 d = FromBt(child.getOrigin());
        inertia += ChildInertia(*c->shape_, m, child.getRotation()) + m * (glm::dot(d, d) * Mat3(1.0f) - glm::outerProduct(d, d));
    }

    PhysicsObject& r = b.record_;
    r.layer = b.gameObject().layer();
    r.dynamic = !b.isKinematic_;
    r.empty = b.solids_.empty();
    rb.setCollisionShape(r.empty ? EmptyShape() : compound);
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (b.isKinematic_) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;   // setMassProps(0) marked it static
    } else {
        btVector3 diag(inertia[0][0], inertia[1][1], inertia[2][2]);
        if (r.empty || !(diag.x() > 0 && diag.y() > 0 && diag.z() > 0)) {
            // No shape to go by: a solid 1 m ball of the same mass.
            const float i = 0.4f * b.mass_ * 0.25f;
            diag = btVector3(i, i, i);
        }
        rb.setMassProps(b.mass_, diag);
    }
    rb.setCollisionFlags(flags);
    if (!b.solids_.empty()) {
        rb.setFriction(b.solids_[0]->friction_);
        rb.setRestitution(b.solids_[0]->bounciness_);
    }
    const btTransform pose = ToBt(bodyPos, bodyRot) * com;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.updateInertiaTensor();
    b.ApplyFactors();
    b.ApplyDamping();
    AddObject(r);
    b.setUseGravity(b.useGravity_);   // after adding: the world sets its gravity on entry
    if (b.isKinematic_) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else if (rb.getActivationState() == DISABLE_DEACTIVATION) {
        rb.forceActivationState(ACTIVE_TAG);
    }
    rb.activate(true);
    b.syncedVersion_ = t.version();

    for (Collider* c : b.attached_) {
        if (!c->isTrigger_) continue;
        MakeColliderObject(*c, &b);
        AddObject(c->own_);
    }
}

}  // namespace engine
