/*
 * Builds a collision shape from an indexed triangle list, either as the exact surface or as a
 * convex hull. Both ways send each triangle through the same filter, which also applies the scale,
 * and count what is kept; if nothing is, there is no shape. The exact surface goes on reading
 * mesh_, which the collider owns separately from the shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/app/Log.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

namespace engine {

using namespace physics_detail;

MeshCollider::~MeshCollider() = default;

// Takes the arrays unchecked; bad triangles are sorted out when the shape is built.
void MeshCollider::SetMesh(std::vector<Vec3> positions, std::vector<std::uint32_t> indices) {
    positions_ = std::move(positions);
    indices_ = std::move(indices);
    ShapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    ShapeChanged();
}

BulletPtr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale, bool onBody, ShapePlacement& placement) {
    const std::string& name = gameObject().name();
    placement.position = center() * scale;
    // Rounds down: 10 indices make 3 triangles and leave 1 index over.
    const std::size_t triangles = indices_.size() / 3;
    if (indices_.size() % 3 != 0) {
        Log::Warning("physics: mesh of '{}' has {} indices, not a whole number of triangles; the last {} are ignored", name,
                     indices_.size(), indices_.size() % 3);
    }
    bool hull = convex_ || onBody;
    if (onBody && !convex_) {
        Log::Warning("physics: mesh collider of '{}' is on a rigid body, which moves only convex shapes; using its convex hull",
                     name);
    }

    // Indices are checked before they are used to read positions_. Finiteness is tested after
    // scaling, so an overflow caused by the scale is caught too. Legs of 1 mm at a right angle
    // give 0.5 mm² and are dropped; legs of 2 mm give 2 mm² and stay. The output v is written only
    // on success.
    auto usable = [&](std::size_t t, btVector3 (&v)[3]) {
        const std::uint32_t i0 = indices_[t * 3], i1 = indices_[t * 3 + 1], i2 = indices_[t * 3 + 2];
        const std::size_t n = positions_.size();
        if (i0 >= n || i1 >= n || i2 >= n || i0 == i1 || i1 == i2 || i0 == i2) return false;
        const Vec3 a = positions_[i0] * scale, b = positions_[i1] * scale, c = positions_[i2] * scale;
        if (!IsFinite(a) || !IsFinite(b) || !IsFinite(c)) return false;
        // Area below 1 mm² (a sliver or collapsed triangle) gives no usable normal.
        if (glm::length(glm::cross(b - a, c - a)) * 0.5f < 1e-6f) return false;
        v[0] = ToBt(a);
        v[1] = ToBt(b);
        v[2] = ToBt(c);
        return true;
    };

    kept_ = 0;
    BulletPtr<btCollisionShape> shape;
    btVector3 v[3];
    if (hull) {
        auto* h = new btConvexHullShape();
        shape.reset(h);
        for (std::size_t t = 0; t < triangles; ++t) {
            if (!usable(t, v)) continue;
            ++kept_;
            // Passing false puts off the bounding box update, which recalcLocalAabb then does once
            // for all points.
            for (const btVector3& p : v) h->addPoint(p, false);
        }
        if (kept_ > 0) {
            h->optimizeConvexHull();
            h->recalcLocalAabb();
            h->setMargin(0.01f);
        }
    } else {
        // The flags choose 32-bit indices, so large meshes fit, and three-component vertices.
        mesh_.reset(new btTriangleMesh(true, false));
        for (std::size_t t = 0; t < triangles; ++t) {
            if (!usable(t, v)) continue;
            ++kept_;
            // Passing false skips the search for duplicate vertices, which would scan the earlier
            // ones for each corner.
            mesh_->addTriangle(v[0], v[1], v[2], false);
        }
        // The tree is built only when there is a triangle to put in it.
        if (kept_ > 0) shape.reset(new btBvhTriangleMeshShape(mesh_.get(), true));
    }
    const std::size_t dropped = triangles - static_cast<std::size_t>(kept_);
    if (dropped > 0) {
        Log::Warning("physics: mesh of '{}': dropped {} of {} triangles (index out of range, repeated corner, not finite "
                     "or no area)", name, dropped, triangles);
    }
    if (kept_ == 0) {
        Log::Warning("physics: mesh of '{}' has no usable triangle; it collides with nothing", name);
        // The empty hull, if one was made, is freed here by its owning pointer.
        return nullptr;
    }
    return shape;
}

// Measures the box around the scaled points, so it overstates most meshes and counts points that
// no triangle uses. If no point is finite, hi - lo stays negative and is clamped to 0.
float MeshCollider::Volume(const Vec3& scale) const {
    if (positions_.empty()) return 0;
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const Vec3& p : positions_) {
        if (!IsFinite(p)) continue;
        lo = glm::min(lo, p * scale);
        hi = glm::max(hi, p * scale);
    }
    Vec3 s = glm::max(hi - lo, Vec3(0));
    return s.x * s.y * s.z;
}

void MeshCollider::Reflect(Reflector<MeshCollider>& r) {
    r.base<Collider>();
    r.field("positions", &MeshCollider::positions_);
    r.field("indices", &MeshCollider::indices_);
    r.property<bool>("convex", &MeshCollider::convex, &MeshCollider::setConvex);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::MeshCollider, "MeshCollider")
