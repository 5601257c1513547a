// A box collider: `size` is the full edge length along the object's local x, y, z, metres.
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    const Vec3& size() const { return size_; }
    void setSize(const Vec3& size);

    static void Reflect(Reflector<BoxCollider>& r);

protected:
    physics_detail::BulletPtr<btCollisionShape> BuildShape(const Vec3& scale, bool onBody, ShapePlacement& placement) override;
    float Volume(const Vec3& scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
