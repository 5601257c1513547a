// A capsule collider: a cylinder with hemispherical ends along one local axis.
// `height` is the full length including both ends (metres; never less than 2 · radius),
// `direction` the axis: 0 = x, 1 = y (default), 2 = z. The radius scales with the larger of
// the two other axes of the object's scale, the height with the axis' own.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

    static void Reflect(Reflector<CapsuleCollider>& r);

protected:
    physics_detail::BulletPtr<btCollisionShape> BuildShape(const Vec3& scale, bool onBody, ShapePlacement& placement) override;
    float Volume(const Vec3& scale) const override;

private:
    void Scaled(const Vec3& scale, float& radius, float& cylinder) const;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
