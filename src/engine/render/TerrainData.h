// The ground of a tile as data: a height map, up to four splat layers blended by an alphamap,
// and optional detail (grass) density maps. A Terrain component draws it; TerrainCollider
// takes the very same height array (SetHeights(heights(), resolution(), sizeX(), sizeZ())).
//
// Frame (terrain-local, metres): the map's corner (0, 0) sits at the owning object's origin and
// the map extends along the object's +x and +z; heights are relative to the object's y.
//   heights   resolution × resolution values in metres, row by row along +z:
//             heights[z * resolution + x] lies at (x * sizeX / (resolution - 1), z * sizeZ / ...).
//             resolution is 2^k + 1 (3, 5, … 1025) so the map splits evenly into patches.
//   alphamap  alphamapResolution² texels over the same sizeX × sizeZ, row by row along +z, four
//             weights per texel (layers 0..3, summing to 1; the shader renormalises them).
//             Without one, layer 0 covers everything.
//
// It is a component (on the tile's terrain object, or any object the Terrain refers to) so a
// scene file carries it; heights and weights travel as side files. A height map of the wrong
// size or with non-finite heights is refused with one warning naming the object: the data
// then holds no heights, valid() is false and nothing draws it.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;
class TerrainPatches;

// One splat layer: a picture repeated every tileSize metres across the ground.
struct TerrainLayer {
    Texture* texture = nullptr;   // null: white
    float tileSize = 15.0f;       // metres per repeat, along x and z

    static void Reflect(Reflector<TerrainLayer>& r);
};

// Grass (or any small clutter) as a density map over the terrain. Held and saved with the
// tile; the renderer does not draw detail yet.
struct TerrainDetailLayer {
    Texture* texture = nullptr;
    Color color{1, 1, 1, 1};
    int resolution = 0;             // texels per side, over sizeX × sizeZ
    std::vector<float> density;     // patches per square metre, row by row along +z

    static void Reflect(Reflector<TerrainDetailLayer>& r);
};

class TerrainData : public Component {
public:
    static constexpr int kMaxLayers = 4;

    TerrainData();
    ~TerrainData() override;

    // Splat layers 0..3 (grass, hill grass, rock, sand on our tiles); more are ignored.
    std::vector<TerrainLayer> layers;
    std::vector<TerrainDetailLayer> details;

    // Takes a new height map (metres); false, with one warning naming this object, when it is
    // refused (resolution not 2^k + 1, heights.size() != resolution², non-finite heights or
    // sizes not positive) — the data is then empty and draws nothing.
    bool SetHeights(std::vector<float> heights, int resolution, float sizeX, float sizeZ);
    // Takes splat weights, four per texel; false with one warning when the size is wrong or a
    // weight is negative or not finite (then layer 0 covers everything).
    bool SetAlphamaps(std::vector<float> weights, int resolution);

    // Run-time edits (ruts, craters): the block of samples [x0, x0 + w) × [z0, z0 + h), row
    // by row along +z, replaces the heights there (metres) or the weights (four per texel).
    // Samples of the block that lie off the map are skipped, so a block hanging over the edge
    // changes only its part on the map. Refused (false, nothing changed) when the block's size
    // is wrong or a value is not finite (or a weight negative). The drawing caches update that
    // part only; minHeight and maxHeight widen to take the new heights, they never narrow.
    // Nothing is written anywhere else: the edit lives as long as this component.
    bool SetHeightsBlock(int x0, int z0, int w, int h, const std::vector<float>& block);
    bool SetAlphamapsBlock(int x0, int z0, int w, int h, const std::vector<float>& block);

    // Height (m) at terrain-local x, z (metres), bilinear between the four nearest samples;
    // points off the map read the nearest edge. 0 without heights.
    float GetHeight(float x, float z) const;
    // Unit surface normal (terrain-local frame) at x, z (metres), bilinear between the
    // samples' normals. Straight up without heights.
    Vec3 GetInterpolatedNormal(float x, float z) const;

    bool valid() const { return valid_; }
    int resolution() const { return resolution_; }
    float sizeX() const { return sizeX_; }   // metres
    float sizeZ() const { return sizeZ_; }
    float minHeight() const { return minHeight_; }   // metres, over the whole map
    float maxHeight() const { return maxHeight_; }
    const std::vector<float>& heights() const { return heights_; }
    int alphamapResolution() const { return alphamapResolution_; }
    const std::vector<float>& alphamaps() const { return alphamaps_; }
    // Grows with every accepted or refused change; drawing caches rebuild when it moves.
    std::uint32_t version() const { return version_; }

    // What the renderer draws from (height texture, patch bounds and errors), built on first
    // use and again after the heights or weights change. Null while invalid.
    const TerrainPatches* patches() const;

    static void Reflect(Reflector<TerrainData>& r);

protected:
    // A scene file fills the fields directly; they are checked here, once the object wakes.
    void OnCreate() override;
    bool ticks() const override { return false; }

private:
    bool CheckHeights();
    bool CheckAlphamaps();
    float At(int x, int z) const { return heights_[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolution_) + static_cast<std::size_t>(x)]; }
    Vec3 SampleNormal(int x, int z) const;
    friend class TerrainPatches;

    std::vector<float> heights_;
    int resolution_ = 0;
    float sizeX_ = 0, sizeZ_ = 0;
    std::vector<float> alphamaps_;
    int alphamapResolution_ = 0;

    bool valid_ = false;
    float minHeight_ = 0, maxHeight_ = 0;
    std::uint32_t version_ = 1;
    mutable std::unique_ptr<TerrainPatches> patches_;
};

}  // namespace engine
