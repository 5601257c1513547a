/*
 * Builds a Bullet sphere from a radius and the object's scale, and reports its volume by the same
 * largest-axis rule.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/app/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

using namespace physics_detail;

namespace {
float MaxAxis(const Vec3& s) { return std::max(s.x, std::max(s.y, s.z)); }
}  // namespace

void SphereCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("physics: sphere radius of '{}' is not finite; kept", attached() ? gameObject().name() : std::string("?"));
        return;
    }
    // A negative radius is mirrored, so -2 is stored as 2.
    radius_ = std::abs(radius);
    ShapeChanged();
}

BulletPtr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale, bool, ShapePlacement& placement) {
    placement.position = center() * scale;
    // Radius 0.5 at scale (1, 3, 2) gives 1.5 m. The lower bound keeps a zero radius or scale from
    // producing a sphere without size.
    return BulletPtr<btCollisionShape>(new btSphereShape(std::max(radius_ * MaxAxis(scale), 1e-4f)));
}

float SphereCollider::Volume(const Vec3& scale) const {
    float r = radius_ * MaxAxis(scale);
    return 4.0f / 3.0f * kPi * r * r * r;
}

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.base<Collider>();
    r.property<float>("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::SphereCollider, "SphereCollider")
