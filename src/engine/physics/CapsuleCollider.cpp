/*
 * Builds a capsule from a radius, a full height and an axis. The setters refuse unusable values,
 * store the rest and flag the shape for rebuilding. BuildShape and Volume both take their
 * dimensions from Scaled, so the shape and its weight agree.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/app/Log.h"
#include "engine/physics/BulletMath.h"

namespace engine {

using namespace physics_detail;

namespace {
// The fallback is static because a reference is returned; gameObject() is asked only when the
// caller reports the component as attached.
const std::string& NameOf(const Component& c, bool attached) {
    static const std::string kUnknown = "?";
    return attached ? c.gameObject().name() : kUnknown;
}
}  // namespace

void CapsuleCollider::setRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Warning("physics: capsule radius of '{}' is not finite; kept", NameOf(*this, attached()));
        return;
    }
    radius_ = std::abs(radius);
    ShapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    if (!std::isfinite(height)) {
        Log::Warning("physics: capsule height of '{}' is not finite; kept", NameOf(*this, attached()));
        return;
    }
    height_ = std::abs(height);
    ShapeChanged();
}

// Scaled indexes the scale vector with this value, so anything outside 0..2 has to be stopped
// here.
void CapsuleCollider::setDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("physics: capsule axis {} of '{}' is not 0, 1 or 2; kept {}", axis, NameOf(*this, attached()), direction_);
        return;
    }
    direction_ = axis;
    ShapeChanged();
}

// Bullet wants the cylinder's length without the caps, so one diameter comes off the height. With
// the defaults at scale (1, 2, 3), the radius is 0.5 · max(3, 1) = 1.5 and the cylinder 2 · 2 - 3
// = 1. A height below the diameter leaves 0, which is a sphere.
void CapsuleCollider::Scaled(const Vec3& scale, float& radius, float& cylinder) const {
    const int a = direction_, b = (a + 1) % 3, c = (a + 2) % 3;
    radius = std::max(radius_ * std::max(scale[b], scale[c]), 1e-4f);
    cylinder = std::max(height_ * scale[a] - 2.0f * radius, 0.0f);
}

BulletPtr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale, bool, ShapePlacement& placement) {
    float r = 0, h = 0;
    Scaled(scale, r, h);
    placement.position = center() * scale;
    switch (direction_) {
        case 0: return BulletPtr<btCollisionShape>(new btCapsuleShapeX(r, h));
        case 2: return BulletPtr<btCollisionShape>(new btCapsuleShapeZ(r, h));
        default: return BulletPtr<btCollisionShape>(new btCapsuleShape(r, h));
    }
}

float CapsuleCollider::Volume(const Vec3& scale) const {
    float r = 0, h = 0;
    Scaled(scale, r, h);
    // Cylinder plus two half spheres; h already excludes the caps, so nothing counts twice.
    return kPi * r * r * h + 4.0f / 3.0f * kPi * r * r * r;
}

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.base<Collider>();
    r.property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    r.property<float>("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    r.property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::CapsuleCollider, "CapsuleCollider")
