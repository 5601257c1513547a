// Ground from a height map: resolution × resolution heights in metres, row by row along +z
// (heights[z * resolution + x]), spread over sizeX × sizeZ metres. The map's corner (0, 0)
// lies at the object's origin and it extends along the object's +x and +z; heights are
// relative to the object's y. Each grid cell is split into two triangles along the
// diagonal from its (x + 1, z) corner to its (x, z + 1) corner.
//
// The collider reads its own copy of the heights (Bullet's height field does not copy them).
// Static only: on a RigidBody it is ignored with a warning. Non-finite heights read as 0.
#pragma once
#include "engine/physics/Collider.h"

#include <vector>

namespace engine {

class TerrainCollider final : public Collider {
public:
    void SetHeights(std::vector<float> heights, int resolution, float sizeX, float sizeZ);
    // Run-time edits: the block [x0, x0 + w) × [z0, z0 + h) of heights (row by row along +z)
    // replaces the collider's copy there; samples off the map are skipped. Bullet reads the
    // copy in place, so the ground changes at once; a height outside the range the shape was
    // built for makes the shape again. False (nothing changed) for a block of the wrong size
    // or with a non-finite height.
    bool SetHeightsBlock(int x0, int z0, int w, int h, const std::vector<float>& block);
    const std::vector<float>& heights() const { return heights_; }
    int resolution() const { return resolution_; }
    float sizeX() const { return sizeX_; }   // metres
    float sizeZ() const { return sizeZ_; }

    static void Reflect(Reflector<TerrainCollider>& r);

protected:
    physics_detail::BulletPtr<btCollisionShape> BuildShape(const Vec3& scale, bool onBody, ShapePlacement& placement) override;
    float Volume(const Vec3&) const override { return 0; }

private:
    std::vector<float> heights_;
    int resolution_ = 0;
    float sizeX_ = 0, sizeZ_ = 0;
    float shapeMin_ = 0, shapeMax_ = 0;   // m: the height range of the built shape
    bool built_ = false;
};

}  // namespace engine
