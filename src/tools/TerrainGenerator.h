// Authoring tool: shapes the ground of a tile scene. Heights come from two layers of fractal
// gradient noise (rolling ground plus mountains, clamped so mountains only rise); the four
// splat layers are painted from height, slope and facing; the grass kinds are handed to the
// terrain. Started by name ("StartCreation") from the world builder; never runs in a drive.
//
// Heights. The generator works in fractions of the terrain's height range, kTerrainHeight =
// 100 m (0.1 is 10 m above the terrain's object). Applying them to the engine terrain
// multiplies by kTerrainHeight: TerrainData holds metres, heights[z * N + x] as the
// generator's row z, column x. Fractions are not clamped to 0..1: the result may dip below
// the object's y or rise above 100 m.
//
// The terrain worked on is the object named "Terrain": its Terrain component (or the first
// active Terrain when it has none; one is added when the scene has no Terrain at all), that
// terrain's TerrainData (added when missing) and, when present, the TerrainCollider beside
// the data, which gets the same heights so the physics ground matches the drawn one.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/TerrainData.h"
#include "engine/scene/Behaviour.h"
#include "tools/DetailPrototypeData.h"
#include "tools/NoiseData.h"
#include "tools/PerlinNoise.h"

#include <optional>
#include <vector>

namespace engine {
class Terrain;
}

class TerrainGenerator : public engine::Behaviour {
public:
    static constexpr float kTerrainHeight = 100.0f;        // metres spanned by height fractions 0..1
    static constexpr float kHeightOffset = 0.1f;           // fraction added under every height
    static constexpr int kAlphaMapResolution = 1024;       // splat texels per side
    static constexpr int kTerrainLayer = 10;               // object layer of generated terrains
    static constexpr int kMaxHeightMapSize = 4097;         // samples per side; larger maps are refused
    static constexpr float kPixelError = 5.0f;             // pixels, the terrain's level-of-detail error
    // Meant for the terrain too, but the engine's terrain has no setting for them yet (grass
    // is not drawn, there is no far base map): named here so the values are not lost.
    static constexpr float kDetailDistance = 200.0f;       // metres
    static constexpr float kDetailDensity = 0.3f;          // share of the grass drawn
    static constexpr float kBaseMapDistance = 2000.0f;     // metres

    int terrainSize = 3000;    // metres, the side of the square terrain
    NoiseData ground;          // rolling ground, can go below zero
    NoiseData mountain;        // mountains, only the part above zero counts
    // Four expected, in the order FillAlphaMaps paints them: slopes facing +x, low ground,
    // gentle ground, high slopes facing +z.
    std::vector<engine::TerrainLayer> terrainLayers;
    int heightMapSize = 0;     // height samples per side (2^k + 1), set by StartCreation
    int alphaMapSize = 0;      // the previous run's heightMapSize (kept for the record)
    int baseMapRes = 0;        // likewise
    std::vector<float> heights;   // the latest height grid, fractions, heights[z * heightMapSize + x]
    engine::Terrain* terrains = nullptr;   // the terrain the latest run worked on
    engine::Vec2 offset{0, 0};  // metres, (-terrainSize / 2, -terrainSize / 2) after a run
    // The engine detail layers made from detailPrototypeDatas during a run (cleared after it).
    std::vector<engine::TerrainDetailLayer> detailsPrototypesData;
    std::optional<PerlinNoise> groundNoise, mountainNoise;   // made from the seeds per run
    std::vector<DetailPrototypeData> detailPrototypeDatas;
    NoiseData detailNoise;
    int detailResolutionPerPatch = 0;
    // Grass wind settings, stored for the tile but not applied by the generator.
    float wavingGrassStrength = 0;
    float wavingGrassAmount = 0;
    float wavingGrassSpeed = 0;
    float detailObjectDensity = 0.5f;   // not applied either: a run means kDetailDensity

    TerrainGenerator();

    static void Reflect(engine::Reflector<TerrainGenerator>& r);

    // Generates heights, splat weights and grass kinds and applies them to the terrain
    // (see the top of this file). Does nothing, with one warning, when no object is named
    // "Terrain", or terrainSize is below 4 m or above 12287 m (a height map over
    // kMaxHeightMapSize).
    void StartCreation();

    // Height grid of size × size samples, fractions of kTerrainHeight, row z, column x at
    // [z * size + x]. Sample (x, z) reads the noise at metres (step * (size - 1 + x),
    // step * (size - 1 + z)), step = terrainSize / size in whole metres:
    //   max(0, mountain fractal) + ground fractal + kHeightOffset.
    // Empty for size < 1.
    static std::vector<float> FillHeights(int size, int terrainSize, const PerlinNoise& mountainNoise,
                                          const PerlinNoise& plainNoise, const NoiseData& mountainData,
                                          const NoiseData& plainData);

    // Splat weights for `data` on an alphamapResolution² grid, four per texel summing to 1,
    // [(row * alphamapResolution + column) * 4 + layer] as TerrainData::SetAlphamaps takes
    // them. Texel (column j, row i) weighs the terrain at the normalised point (u, v) =
    // (i / res, j / res), u along x: row and column cross over, as the stored tiles were
    // painted. With h the height (m) of the sample nearest (u, v) * resolution, n the
    // interpolated normal and s the steepness in degrees there, before normalising:
    //   w0 = clamp01(n.x * resolution)           slopes facing +x
    //   w1 = clamp01(resolution - h)             everything below `resolution` metres
    //   w2 = 1 - clamp01(s² / (resolution / 5))  gentle ground
    //   w3 = h * clamp01(n.z)                    slopes facing +z, more the higher
    // (resolution: height samples per side.) Below the object's y, h counts as 0 for w3, and
    // a texel whose weights sum to 0 goes to layer 0: the engine refuses a whole splat map
    // for one negative or non-finite weight.
    // Empty when the data holds no heights or alphamapResolution < 1.
    static std::vector<float> FillAlphaMaps(const engine::TerrainData& data, int alphamapResolution = kAlphaMapResolution);

    // (Closest power of two to terrainSize / 2, whole metres) + 1; a tie goes up. 3000 -> 1025.
    // 0 below terrainSize 4, which makes no map of 2^k + 1 samples.
    static int HeightMapSizeFor(int terrainSize);

    // The terrain's height (m) at sample (x, z), clamped onto the map; 0 without heights.
    static float SampleHeight(const engine::TerrainData& data, int x, int z);
    // Angle (degrees, 0..90) between the interpolated normal at the normalised point (u, v)
    // (u along x, v along z, 0..1 across the map) and straight up.
    static float Steepness(const engine::TerrainData& data, float u, float v);

protected:
    bool ticks() const override { return false; }
};
