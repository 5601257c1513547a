/*
 * Presses round patches into a terrain's height samples and, on request, into its splat weights.
 * DestroyTerrain has Ready do the one-time setup, turns the world position into metres from the
 * terrain's corner, and hands over to LowerHeights and PaintTrack. Both convert metres to their
 * own map's samples, clip a rectangle around the patch, fill a row-by-row block with new and
 * unchanged values, and write it back in one call. The heights saved by Ready are the reference
 * for the depth limit, so they must be taken before the first press.
 */
#include "vehicle/TerrainDeformer.h"

#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace {

// The samples of a round patch: centre (cx, cz) and half sizes in samples, clipped to a
// map of `width` × `height` samples. Empty (x0 > x1) when it misses the map.
struct Block {
    // The defaults describe an empty block, since x1 and z1 lie below x0 and z0.
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;   // inclusive
    int w() const { return x1 - x0 + 1; }
    int h() const { return z1 - z0 + 1; }
    bool empty() const { return x0 > x1 || z0 > z1; }
};

// Rounds outward so that no sample of the patch is lost; callers drop the corners with their own
// distance test. With cx 10.3, halfX 1.5 and width 11, the range 8..12 is cut to 8..10. With cx 20
// it becomes 18..10, which is empty.
Block Clipped(float cx, float cz, float halfX, float halfZ, int width, int height) {
    Block b;
    b.x0 = std::max(static_cast<int>(std::floor(cx - halfX)), 0);
    b.z0 = std::max(static_cast<int>(std::floor(cz - halfZ)), 0);
    b.x1 = std::min(static_cast<int>(std::ceil(cx + halfX)), width - 1);
    b.z1 = std::min(static_cast<int>(std::ceil(cz + halfZ)), height - 1);
    return b;
}

}  // namespace

void TerrainDeformer::Reflect(engine::Reflector<TerrainDeformer>& r) {
    r.field("terrainDeformationTextureNum", &TerrainDeformer::terrainDeformationTextureNum);
    r.field("maxPressDepth", &TerrainDeformer::maxPressDepth);
    r.field("maxDepth", &TerrainDeformer::maxDepth);
}

void TerrainDeformer::OnStart() { Ready(); }

bool TerrainDeformer::Ready() {
    // Setup runs once, from OnStart or from a press that comes earlier. Repeating it would save
    // the rutted ground as the reference and let maxDepth start anew from there. Later calls only
    // check that the data is still usable.
    if (started_) return data_ && engine::Object::IsAlive(data_) && data_->valid();
    started_ = true;
    data_ = GetComponent<engine::TerrainData>();
    if (!data_) {
        if (auto* terrain = GetComponent<engine::Terrain>()) data_ = terrain->data;
    }
    collider_ = GetComponent<engine::TerrainCollider>();
    if (!data_ || !data_->valid()) return false;
    heightmapWidth = heightmapHeight = data_->resolution();
    alphamapWidth = alphamapHeight = data_->alphamapResolution();
    // Zero layers makes PaintTrack turn down every layer number on a terrain without a splat map.
    alphamapLayers = alphamapWidth > 0 ? engine::TerrainData::kMaxLayers : 0;
    loaded_ = data_->heights();
    return true;
}

void TerrainDeformer::DestroyTerrain(engine::Vec3 pos, float craterSizeInMeters, float intensity, bool updateTexture) {
    // Reset before the checks, so a rejected press reads as 0 and not as the previous count.
    lastChanged_ = 0;
    if (!Ready() || !engine::IsFinite(pos) || !std::isfinite(craterSizeInMeters) || !std::isfinite(intensity) ||
        craterSizeInMeters <= 0 || intensity <= 0) {
        return;
    }
    // The terrain is never turned: its map runs along the object's +x and +z from its origin.
    const engine::Vec3 corner = transform().position();
    const float localX = pos.x - corner.x, localZ = pos.z - corner.z;
    // With the default cap, a 0.3 m patch at intensity 0.2 goes down 0.02 m; at 0.5 it would be
    // 0.05 m and is held to 0.03 m.
    const float depth = std::min(craterSizeInMeters / 3.0f * intensity, maxPressDepth);
    LowerHeights(localX, localZ, craterSizeInMeters, depth);
    if (updateTexture) PaintTrack(localX, localZ, craterSizeInMeters * 1.5f);
}

void TerrainDeformer::LowerHeights(float localX, float localZ, float size, float depth) {
    const int n = heightmapWidth;
    // Samples sit on both edges of the tile, so n samples span n - 1 steps: 5 samples over 8 m
    // give 0.5 per metre, and 4 m falls on sample 2.
    const float perMetreX = static_cast<float>(n - 1) / data_->sizeX();
    const float perMetreZ = static_cast<float>(heightmapHeight - 1) / data_->sizeZ();
    const float cx = localX * perMetreX, cz = localZ * perMetreZ;
    const float radius = size * 0.5f;
    const Block b = Clipped(cx, cz, radius * perMetreX, radius * perMetreZ, n, heightmapHeight);
    if (b.empty()) return;
    const std::vector<float>& heights = data_->heights();
    std::vector<float> block(static_cast<std::size_t>(b.w()) * static_cast<std::size_t>(b.h()));
    int changed = 0;
    for (int z = b.z0; z <= b.z1; ++z) {
        for (int x = b.x0; x <= b.x1; ++x) {
            const std::size_t at = static_cast<std::size_t>(z) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x);
            float h = heights[at];
            // Measured back in metres, so the patch stays round on the ground when the sample
            // spacing differs between x and z.
            const float dx = (static_cast<float>(x) - cx) / perMetreX, dz = (static_cast<float>(z) - cz) / perMetreZ;
            if (dx * dx + dz * dz < radius * radius) {
                // Ground loaded at 1.00 m may sink to 0.88 m with the default maxDepth: at 0.89 m,
                // a 0.03 m press stops at 0.88 m. Ground loaded at 0.05 m stops at 0.
                const float floor = std::max(loaded_[at] - maxDepth, 0.0f);
                const float lowered = std::max(h - depth, floor);
                if (lowered < h) {
                    h = lowered;
                    ++changed;
                }
            }
            // Samples outside the circle are stored too, with their old height, because the write
            // covers the whole rectangle.
            block[static_cast<std::size_t>(z - b.z0) * static_cast<std::size_t>(b.w()) + static_cast<std::size_t>(x - b.x0)] = h;
        }
    }
    lastChanged_ = changed;
    // Ground already at its limit needs no write to the data or the collider.
    if (changed == 0) return;
    data_->SetHeightsBlock(b.x0, b.z0, b.w(), b.h(), block);
    // The collider gets the same block as the data, so wheels roll on the ground that is drawn.
    if (collider_ && engine::Object::IsAlive(collider_)) collider_->SetHeightsBlock(b.x0, b.z0, b.w(), b.h(), block);
}

void TerrainDeformer::PaintTrack(float localX, float localZ, float size) {
    const int layer = terrainDeformationTextureNum;
    if (alphamapWidth <= 0 || layer < 0 || layer >= alphamapLayers) return;
    // Texel centres: texel i covers [i, i + 1) / resolution of the map.
    const float perMetreX = static_cast<float>(alphamapWidth) / data_->sizeX();
    const float perMetreZ = static_cast<float>(alphamapHeight) / data_->sizeZ();
    // The half texel shifts to centres: with 4 texels over 8 m, a point at 4 m gives 1.5, midway
    // between texels 1 and 2, whose centres lie at 3 m and 5 m.
    const float cx = localX * perMetreX - 0.5f, cz = localZ * perMetreZ - 0.5f;
    const float radius = size * 0.5f;
    const Block b = Clipped(cx, cz, radius * perMetreX, radius * perMetreZ, alphamapWidth, alphamapHeight);
    if (b.empty()) return;
    const std::vector<float>& weights = data_->alphamaps();
    std::vector<float> block(static_cast<std::size_t>(b.w()) * static_cast<std::size_t>(b.h()) * 4);
    for (int z = b.z0; z <= b.z1; ++z) {
        for (int x = b.x0; x <= b.x1; ++x) {
            const std::size_t from = (static_cast<std::size_t>(z) * static_cast<std::size_t>(alphamapWidth) + static_cast<std::size_t>(x)) * 4;
            const std::size_t to = (static_cast<std::size_t>(z - b.z0) * static_cast<std::size_t>(b.w()) + static_cast<std::size_t>(x - b.x0)) * 4;
            const float dx = (static_cast<float>(x) - cx) / perMetreX, dz = (static_cast<float>(z) - cz) / perMetreZ;
            const bool inside = dx * dx + dz * dz < radius * radius;
            for (std::size_t k = 0; k < 4; ++k) {
                // Inside the circle the track layer replaces the whole mix, so the four weights
                // still add up to 1: layer 1 gives 0, 1, 0, 0. Outside, the old weights are copied
                // through.
                block[to + k] = inside ? (static_cast<int>(k) == layer ? 1.0f : 0.0f) : weights[from + k];
            }
        }
    }
    data_->SetAlphamapsBlock(b.x0, b.z0, b.w(), b.h(), block);
}

ENGINE_REGISTER_TYPE(TerrainDeformer)
