// What the renderer draws a TerrainData with, built on the CPU once per version of the data
// (so once, and again when its heights or weights change) and uploaded by the renderer on
// first use:
//   - a height texture of resolution² RGBA8 texels: r, g the height as 16 bits over
//     minHeight .. maxHeight (2 mm steps for 130 m of relief), b, a the normal's x and z
//     (terrain-local, 0..1 for -1..1; y follows as the normal points up);
//   - a control texture of the splat weights (r, g, b, a for layers 0..3);
//   - per patch of patchQuads() × patchQuads() cells: terrain-local bounds, its skirt depth,
//     and the worst height error (m) of each level of detail against the full map.
// Every patch of every terrain with the same patch size draws the one shared grid mesh: its
// vertex x and z are grid numbers 0..patchQuads, y is 1 on the skirt; the vertex shader reads
// the height from the texture. Level L uses every 2^L-th sample, so a patch at level L has
// (patchQuads / 2^L)² cells.
#pragma once
#include "engine/math/Bounds.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Mesh;
class Texture;
class TerrainData;

class TerrainPatches {
public:
    static constexpr int kMaxPatchQuads = 32;
    static constexpr int kMaxLevels = 6;   // 32, 16, 8, 4, 2, 1 cells per side

    explicit TerrainPatches(const TerrainData& data);
    ~TerrainPatches();

    // After the data's samples in [x0, x1] × [z0, z1] changed (heights or weights), brings the
    // textures, the bounds and errors of the patches there and the skirts around them up to
    // date. False when a height falls outside the range the texture encodes: the caller
    // builds the patches anew.
    bool Update(const TerrainData& data, int x0, int z0, int x1, int z1);
    bool UpdateWeights(const TerrainData& data, int x0, int z0, int x1, int z1);

    // The heights the texture's 16 bits span (m): lowest, and highest minus lowest.
    float heightLow() const { return low_; }
    float heightRange() const { return range_; }

    struct Patch {
        Bounds bounds;                     // terrain-local, metres, skirt included
        float skirtDepth = 0;              // metres the skirt hangs below the patch's edge
        std::array<float, kMaxLevels> error{};   // worst |drawn - true| height per level, metres
    };
    // Indices of one level's triangles in grid(): surface cells, then the skirts.
    struct Run {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    int patchQuads() const { return quads_; }         // cells per patch side
    int patchesPerSide() const { return perSide_; }
    int levels() const { return levels_; }
    const Patch& patch(int px, int pz) const { return patches_[static_cast<std::size_t>(pz * perSide_ + px)]; }
    Texture& heightTexture() const { return *heightTexture_; }
    Texture& controlTexture() const { return *controlTexture_; }
    const Mesh& grid() const;
    const Run& run(int level) const;

private:
    void EncodeHeights(const TerrainData& data, int x0, int z0, int x1, int z1);
    void EncodeWeights(const TerrainData& data, int x0, int z0, int x1, int z1);
    void MeasurePatch(const TerrainData& data, int px, int pz);
    void HangSkirt(int px, int pz);

    int quads_ = 1, perSide_ = 1, levels_ = 1;
    float cellX_ = 1, cellZ_ = 1;
    float low_ = 0, range_ = 0;
    std::vector<float> surfaceLow_;   // per patch: its lowest sample (m), skirt left out
    std::vector<Patch> patches_;
    std::unique_ptr<Texture> heightTexture_, controlTexture_;
};

}  // namespace engine
