/*
 * Turns edge lengths into a Bullet box: the setter stores them and flags the shape for rebuilding,
 * and BuildShape applies the object's scale to both the half extents and the offset.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/app/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

using namespace physics_detail;

void BoxCollider::setSize(const Vec3& size) {
    if (!IsFinite(size)) {
        Log::Warning("physics: box size of '{}' is not finite; kept", attached() ? gameObject().name() : std::string("?"));
        return;
    }
    // A negative edge keeps its length: (-2, 1, 1) is stored as (2, 1, 1).
    size_ = glm::abs(size);
    ShapeChanged();
}

BulletPtr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale, bool, ShapePlacement& placement) {
    // Bullet needs some thickness; a zero edge (a flat panel) becomes 0.1 mm.
    Vec3 half = glm::max(size_ * scale * 0.5f, Vec3(1e-4f));
    placement.position = center() * scale;
    return BulletPtr<btCollisionShape>(new btBoxShape(ToBt(half)));
}

// Skips BuildShape's minimum thickness, so a flat panel weighs 0.
float BoxCollider::Volume(const Vec3& scale) const {
    Vec3 s = size_ * scale;
    return s.x * s.y * s.z;
}

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.base<Collider>();
    r.property<Vec3>("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::BoxCollider, "BoxCollider")
