// The physics module's record for one Bullet collision object, reached from Bullet through
// the object's user pointer. Not game API: colliders and bodies own one each.
#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>

class btRigidBody;
class btCollisionShape;
class btTriangleMesh;

namespace engine {

class Collider;
class RigidBody;

namespace physics_detail {
struct BulletDelete {
    void operator()(btRigidBody* p) const;
    void operator()(btCollisionShape* p) const;
    void operator()(btTriangleMesh* p) const;
};
template <class T> using BulletPtr = std::unique_ptr<T, BulletDelete>;
}  // namespace physics_detail

// Pose of a collider's shape in its object's frame: metres (world scale), rotation.
struct ShapePlacement {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

struct PhysicsObject {
    enum class Kind : std::uint8_t {
        Solid,    // a static collider (no body)
        Trigger,  // a trigger collider, static or riding on `body`
        Body,     // a RigidBody's compound of solid colliders
    };
    Kind kind = Kind::Solid;
    int layer = 0;                 // the layer the collision matrix sees
    Collider* collider = nullptr;  // Solid and Trigger
    RigidBody* body = nullptr;     // Body; for a Trigger, the body it rides on (or null)
    bool dynamic = false;          // a Body that is not kinematic
    bool empty = false;            // a Body without solid colliders: collides with nothing
    bool inWorld = false;
    physics_detail::BulletPtr<btRigidBody> object;
};

}  // namespace engine
