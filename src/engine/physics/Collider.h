// The base of every collider component: a shape placed in its object's frame.
//
// Where a collider belongs: to the nearest RigidBody on its own object or an ancestor
// (active ones only); its shape joins that body's compound, placed and scaled by the
// transforms in between. Without a body it is a static collider that moves only when its
// Transform is moved. A trigger (`isTrigger`) never pushes anything: it reports
// OnZoneEnter / OnZoneStay / OnZoneExit instead, and rides along with its body if it has one.
//
// Sizes are in the collider's local frame, in metres, and scale with the object's world
// scale (its lossy scale; skew from rotated non-uniform parents is ignored).
// Enabling, disabling, deactivating or destroying the collider adds or removes it.
#pragma once
#include "engine/math/Math.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <cstdint>
#include <memory>

class btCollisionShape;

namespace engine {

class RigidBody;
class PhysicsWorld;

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Offset of the shape's centre from the object's origin, local frame, metres.
    const Vec3& center() const { return center_; }
    void setCenter(const Vec3& center);
    // Surface material. Friction is a Coulomb coefficient (0 = ice, about 1 = rubber on
    // tarmac); bounciness is restitution 0..1. Two colliders in contact use the mean of their
    // frictions and the larger bounciness.
    float friction() const { return friction_; }
    void setFriction(float friction);
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider belongs to, or null for a static collider.
    RigidBody* attachedRigidbody() const;
    // World-space box around the shape as physics sees it now (zero size when it has none).
    Bounds bounds() const;
    // False while the collider has no usable shape (empty mesh, wrong height-map size).
    bool hasShape() const { return shape_ != nullptr; }

    static void Reflect(Reflector<Collider>& r);

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    bool ticks() const override { return false; }

    // The collider's shape at world scale `scale` (absolute lossy scale); `placement` receives
    // the shape's pose in the object's frame, in world metres (the scale already applied).
    // `onBody` is true when the shape joins a RigidBody's compound, where only convex shapes
    // move. Null when the collider's data make no shape (the reason is logged, naming the
    // object).
    virtual physics_detail::BulletPtr<btCollisionShape> BuildShape(const Vec3& scale, bool onBody,
                                                                   ShapePlacement& placement) = 0;
    // Rough volume in m³ at the built scale; weights the automatic centre of mass.
    virtual float Volume(const Vec3& scale) const = 0;
    // Data behind the shape changed: rebuild it before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    bool isTrigger_ = false;
    Vec3 center_{0};
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;

    // Physics world bookkeeping.
    physics_detail::BulletPtr<btCollisionShape> shape_;
    ShapePlacement placement_;                // shape pose in the object frame
    Vec3 builtScale_{1};
    bool builtOnBody_ = false;
    bool shapeDirty_ = true;
    PhysicsObject own_;                       // static collider or trigger object
    RigidBody* owner_ = nullptr;              // body holding it (compound child or rider)
    int childIndex_ = -1;                     // in the owner's compound
    Vec3 relPosition_{0};                     // placement in the owner's object frame
    Quat relRotation_{1, 0, 0, 0};
    int index_ = -1;                          // slot in the world's collider list
    bool pending_ = false;                    // waiting to be (re)attached
    std::uint32_t syncedVersion_ = 0;
};

}  // namespace engine
