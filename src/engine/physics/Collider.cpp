/*
 * Holds what the collider kinds share: entering and leaving the physics world, surface settings
 * and the world-space box. A change to the shape only sets a flag and tells the world, while
 * friction and bounciness go straight to the collider's own Bullet object when there is one. A
 * negative index_ means the world does not list the collider.
 */
#include "engine/physics/Collider.h"

#include "engine/app/Log.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

namespace engine {

using namespace physics_detail;

// Deleting needs the complete Bullet types, which are included here; Collider.h only
// forward-declares btCollisionShape.
void physics_detail::BulletDelete::operator()(btRigidBody* p) const { delete p; }
void physics_detail::BulletDelete::operator()(btCollisionShape* p) const { delete p; }
void physics_detail::BulletDelete::operator()(btTriangleMesh* p) const { delete p; }

// A collider that is still listed takes itself out, so that the world is not left with a pointer
// to freed memory.
Collider::~Collider() {
    if (index_ >= 0) {
        if (PhysicsWorld* w = PhysicsWorld::IfCreated()) w->RemoveCollider(*this);
    }
}

void Collider::OnEnable() { PhysicsWorld::Instance().AddCollider(*this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::IfCreated()) w->RemoveCollider(*this);
}

// An unlisted collider only gets the flag, which also starts out true, so setters can be called
// before it is enabled.
void Collider::ShapeChanged() {
    shapeDirty_ = true;
    if (index_ >= 0) PhysicsWorld::Instance().ColliderChanged(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider::setCenter(const Vec3& center) {
    if (!IsFinite(center)) {
        Log::Warning("physics: collider centre ({}, {}, {}) of '{}' is not finite; kept", center.x, center.y, center.z,
                     attached() ? gameObject().name() : std::string("?"));
        return;
    }
    center_ = center;
    ShapeChanged();
}

// A non-finite value keeps the old one, a negative one becomes 0. The shape does not depend on
// friction, so nothing is rebuilt.
void Collider::setFriction(float friction) {
    friction_ = std::isfinite(friction) ? std::max(friction, 0.0f) : friction_;
    if (own_.object) own_.object->setFriction(friction_);
}

void Collider::setBounciness(float bounciness) {
    bounciness_ = std::isfinite(bounciness) ? Clamp01(bounciness) : bounciness_;
    if (own_.object) own_.object->setRestitution(bounciness_);
}

RigidBody* Collider::attachedRigidbody() const {
    if (index_ < 0) return nullptr;
    // While an attachment is pending, owner_ may be out of date, so the owner is looked up again.
    return pending_ ? PhysicsWorld::FindOwner(*this) : owner_;
}

Bounds Collider::bounds() const {
    if (PhysicsWorld* w = PhysicsWorld::IfCreated()) w->SyncIn();
    Vec3 origin = attached() ? transform().position() : Vec3(0);
    if (!shape_ || index_ < 0) return {origin, Vec3(0)};
    btTransform t;
    // A compound child stores its pose relative to the body, so the body's pose is multiplied in
    // from the left: an unrotated body at (10, 0, 0) with a child at (0, 1, 0) gives (10, 1, 0). A
    // collider without a child slot falls through to its own object.
    if (owner_ && childIndex_ >= 0 && owner_->bulletBody()) {
        auto* compound = static_cast<btCompoundShape*>(owner_->compound_.get());
        t = owner_->bulletBody()->getWorldTransform() * compound->getChildTransform(childIndex_);
    } else if (own_.object) {
        t = own_.object->getWorldTransform();
    } else {
        return {origin, Vec3(0)};
    }
    btVector3 lo, hi;
    shape_->getAabb(t, lo, hi);
    return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void Collider::Reflect(Reflector<Collider>& r) {
    r.property<bool>("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
    r.property<Vec3>("center", &Collider::center, &Collider::setCenter);
    r.property<float>("friction", &Collider::friction, &Collider::setFriction);
    r.property<float>("bounciness", &Collider::bounciness, &Collider::setBounciness);
}

GameObject& Collision::gameObject() const { return collider->gameObject(); }
// Differs from gameObject() when the collider sits on a child of the body: this gives the body's
// transform.
Transform& Collision::transform() const { return rigidbody ? rigidbody->transform() : collider->transform(); }

}  // namespace engine
