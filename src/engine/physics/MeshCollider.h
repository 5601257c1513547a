// A collider made of triangles: positions (local frame, metres) and a triangle list of
// indices into them, three per triangle.
//
// Without `convex` it is an exact triangle surface for static scenery (roads, bridges,
// buildings); triangles are two-sided. With `convex` (and always on a RigidBody, where Bullet
// moves only convex shapes) it is the convex hull of the points, with a 1 cm skin.
// Triangles with an index out of range, a repeated corner, a non-finite corner or no area
// are dropped with one warning that names the object.
#pragma once
#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

class MeshCollider final : public Collider {
public:
    ~MeshCollider() override;

    void SetMesh(std::vector<Vec3> positions, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& positions() const { return positions_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    // Triangles kept by the latest build.
    int triangleCount() const { return kept_; }

    static void Reflect(Reflector<MeshCollider>& r);

protected:
    physics_detail::BulletPtr<btCollisionShape> BuildShape(const Vec3& scale, bool onBody, ShapePlacement& placement) override;
    float Volume(const Vec3& scale) const override;

private:
    std::vector<Vec3> positions_;
    std::vector<std::uint32_t> indices_;
    bool convex_ = false;
    int kept_ = 0;
    physics_detail::BulletPtr<btTriangleMesh> mesh_;   // the triangle shape reads it
};

}  // namespace engine
