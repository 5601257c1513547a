// A sphere collider: `radius` in metres, scaled by the largest axis of the object's scale.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    static void Reflect(Reflector<SphereCollider>& r);

protected:
    physics_detail::BulletPtr<btCollisionShape> BuildShape(const Vec3& scale, bool onBody, ShapePlacement& placement) override;
    float Volume(const Vec3& scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
