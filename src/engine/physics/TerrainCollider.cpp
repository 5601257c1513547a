/*
 * Turns a square grid of heights into a static Bullet height field. The shape reads heights_ in
 * place, so SetHeightsBlock can alter the ground by writing samples, and asks for a new shape only
 * when a height leaves the range that BuildShape recorded. Both SetHeights and loading store
 * values unchecked; BuildShape is where they are validated.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/app/Log.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

namespace engine {

using namespace physics_detail;

void TerrainCollider::SetHeights(std::vector<float> heights, int resolution, float sizeX, float sizeZ) {
    heights_ = std::move(heights);
    resolution_ = resolution;
    sizeX_ = sizeX;
    sizeZ_ = sizeZ;
    ShapeChanged();
}

bool TerrainCollider::SetHeightsBlock(int x0, int z0, int w, int h, const std::vector<float>& block) {
    const std::size_t n = resolution_ > 0 ? static_cast<std::size_t>(resolution_) : 0;
    if (w <= 0 || h <= 0 || block.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) || heights_.size() != n * n) {
        return false;
    }
    // The whole block is checked before the first write, so a refusal leaves the map untouched.
    if (std::any_of(block.begin(), block.end(), [](float v) { return !std::isfinite(v); })) return false;
    bool outside = !built_;
    // Clips to the map: x0 = -2 with w = 5 writes columns 0 to 2 from block columns 2 to 4.
    for (int z = std::max(z0, 0); z < std::min(z0 + h, resolution_); ++z) {
        for (int x = std::max(x0, 0); x < std::min(x0 + w, resolution_); ++x) {
            const float v = block[static_cast<std::size_t>(z - z0) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x - x0)];
            heights_[static_cast<std::size_t>(z) * n + static_cast<std::size_t>(x)] = v;
            // The field's bounding box was made for shapeMin_ to shapeMax_; with a range of 0 to
            // 10 m, writing 7 needs no new shape but 12 does.
            outside = outside || v < shapeMin_ || v > shapeMax_;
        }
    }
    if (outside) ShapeChanged();
    return true;
}

BulletPtr<btCollisionShape> TerrainCollider::BuildShape(const Vec3& scale, bool onBody, ShapePlacement& placement) {
    const std::string& name = gameObject().name();
    if (onBody) {
        Log::Warning("physics: terrain collider of '{}' is on a rigid body; height maps are static only, so it is ignored",
                     name);
        return nullptr;
    }
    const std::size_t n = resolution_ > 0 ? static_cast<std::size_t>(resolution_) : 0;
    // Two samples per side make one cell; fewer would leave the spacing below dividing by zero or
    // less.
    if (resolution_ < 2 || heights_.size() != n * n) {
        Log::Warning("physics: terrain of '{}' has {} heights for resolution {}; it needs resolution² (at least 2 × 2); "
                     "no ground there", name, heights_.size(), resolution_);
        return nullptr;
    }
    if (!(std::isfinite(sizeX_) && std::isfinite(sizeZ_) && sizeX_ > 0 && sizeZ_ > 0)) {
        Log::Warning("physics: terrain of '{}' has size {} × {} m; it needs positive sizes; no ground there", name, sizeX_,
                     sizeZ_);
        return nullptr;
    }
    std::size_t bad = 0;
    for (float& h : heights_) {
        if (!std::isfinite(h)) {
            // Repaired in the stored array itself, since Bullet reads that array, and before the
            // minimum and maximum are taken, which a NaN would upset.
            h = 0;
            ++bad;
        }
    }
    if (bad > 0) Log::Warning("physics: terrain of '{}' had {} non-finite heights; they read as 0 m", name, bad);
    auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    // Heights from 10 to 30 m put the box's middle at 20 m, which the placement below adds back as
    // its y offset.
    const float minH = *lo, maxH = *hi;
    shapeMin_ = minH;
    shapeMax_ = maxH;
    built_ = true;

    // The 1 selects y as the up axis. The field borrows heights_.data(), so that buffer must
    // outlive it.
    auto* field = new btHeightfieldTerrainShape(resolution_, resolution_, heights_.data(), minH, maxH, 1, false);
    const float cells = static_cast<float>(resolution_ - 1);
    // Samples start one unit apart: 101 of them over 200 m make 100 cells, a spacing of 2 m before
    // the object's scale.
    field->setLocalScaling(btVector3(sizeX_ / cells * scale.x, scale.y, sizeZ_ / cells * scale.z));
    // Bullet centres the field on the middle of its box; the map's corner sits at the origin.
    placement.position = Vec3(sizeX_ * 0.5f * scale.x, (minH + maxH) * 0.5f * scale.y, sizeZ_ * 0.5f * scale.z) +
                         center() * scale;
    return BulletPtr<btCollisionShape>(field);
}

// The built range is left out because BuildShape works it out again from the heights.
void TerrainCollider::Reflect(Reflector<TerrainCollider>& r) {
    r.base<Collider>();
    r.field("heights", &TerrainCollider::heights_);
    r.field("resolution", &TerrainCollider::resolution_);
    r.field("sizeX", &TerrainCollider::sizeX_);
    r.field("sizeZ", &TerrainCollider::sizeZ_);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::TerrainCollider, "TerrainCollider")
