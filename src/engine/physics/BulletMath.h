// Conversions between the engine's glm types and Bullet's. Bullet works on the world frame
// unchanged (left-handed, y up): the same numbers mean the same places and rotations.
// Internal to engine/physics.
#pragma once
#include "engine/math/Math.h"
#include "engine/physics/PhysicsObject.h"

#include <btBulletDynamicsCommon.h>

namespace engine::physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }
inline btTransform ToBt(const ShapePlacement& s) { return ToBt(s.position, s.rotation); }

// Shared stand-in shape of a body with no solid collider (it collides with nothing).
btCollisionShape* EmptyShape();

}  // namespace engine::physics_detail
