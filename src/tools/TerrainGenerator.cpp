#include "tools/TerrainGenerator.h"

#include "engine/app/Log.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

TerrainGenerator::TerrainGenerator() { detailPrototypeDatas.reserve(3); }

// The settings structs register here, before the generator: a table registered on first use
// from another file would be made a second time by that file's own registration.
ENGINE_REGISTER_TYPE(NoiseData)
ENGINE_REGISTER_TYPE(DetailPrototypeData)

void TerrainGenerator::Reflect(engine::Reflector<TerrainGenerator>& r) {
    r.field("terrainSize", &TerrainGenerator::terrainSize);
    r.field("ground", &TerrainGenerator::ground);
    r.field("mountain", &TerrainGenerator::mountain);
    r.field("terrainLayers", &TerrainGenerator::terrainLayers);
    r.field("heightMapSize", &TerrainGenerator::heightMapSize);
    r.field("alphaMapSize", &TerrainGenerator::alphaMapSize);
    r.field("baseMapRes", &TerrainGenerator::baseMapRes);
    r.field("offset", &TerrainGenerator::offset);
    r.field("detailPrototypeDatas", &TerrainGenerator::detailPrototypeDatas);
    r.field("detailNoise", &TerrainGenerator::detailNoise);
    r.field("detailResolutionPerPatch", &TerrainGenerator::detailResolutionPerPatch);
    r.field("wavingGrassStrength", &TerrainGenerator::wavingGrassStrength);
    r.field("wavingGrassAmount", &TerrainGenerator::wavingGrassAmount);
    r.field("wavingGrassSpeed", &TerrainGenerator::wavingGrassSpeed);
    r.field("detailObjectDensity", &TerrainGenerator::detailObjectDensity);
    // Reflected so it reads null once that terrain is destroyed.
    r.field("terrains", &TerrainGenerator::terrains);
    // The height grid and the noise are a run's working state: a scene carries the result
    // on the terrain, not here.
    r.operation("StartCreation", &TerrainGenerator::StartCreation);
}
ENGINE_REGISTER_TYPE(TerrainGenerator)

int TerrainGenerator::HeightMapSizeFor(int terrainSize) {
    const int half = terrainSize / 2;
    if (half < 2) return 0;
    int lower = 1;
    while (lower <= half / 2) lower *= 2;   // the largest power of two <= half
    if (lower == half) return half + 1;
    const long long upper = 2LL * lower;
    const int closest = (half - lower < upper - half) ? lower : static_cast<int>(upper);
    return closest + 1;
}

std::vector<float> TerrainGenerator::FillHeights(int size, int terrainSize, const PerlinNoise& mountainNoise,
                                                 const PerlinNoise& plainNoise, const NoiseData& mountainData,
                                                 const NoiseData& plainData) {
    if (size < 1) return {};
    // Whole metres per sample, and the first sample size - 1 steps in: this is where the
    // stored tiles read their noise, so it stays (3000 m over 1025 samples reads every 2 m
    // from 2048 m on, not every 2.93 m from 0).
    const float step = static_cast<float>(terrainSize / size);
    const auto n = static_cast<std::size_t>(size);
    std::vector<float> out(n * n);
    for (int j = 0; j < size; ++j) {
        const float pz = step * static_cast<float>(size - 1 + j);
        for (int i = 0; i < size; ++i) {
            const float px = step * static_cast<float>(size - 1 + i);
            const float rise = std::max(0.0f, mountainNoise.FractalNoise2D(px, pz, mountainData.octaves,
                                                                           mountainData.frequency, mountainData.amplitude));
            const float plain = plainNoise.FractalNoise2D(px, pz, plainData.octaves, plainData.frequency, plainData.amplitude);
            out[static_cast<std::size_t>(j) * n + static_cast<std::size_t>(i)] = rise + plain + kHeightOffset;
        }
    }
    return out;
}

float TerrainGenerator::SampleHeight(const engine::TerrainData& data, int x, int z) {
    if (!data.valid()) return 0.0f;
    const int last = data.resolution() - 1;
    x = std::clamp(x, 0, last);
    z = std::clamp(z, 0, last);
    return data.heights()[static_cast<std::size_t>(z) * static_cast<std::size_t>(data.resolution()) + static_cast<std::size_t>(x)];
}

float TerrainGenerator::Steepness(const engine::TerrainData& data, float u, float v) {
    const engine::Vec3 n = data.GetInterpolatedNormal(u * data.sizeX(), v * data.sizeZ());
    return std::acos(std::clamp(n.y, -1.0f, 1.0f)) * engine::kRadToDeg;
}

std::vector<float> TerrainGenerator::FillAlphaMaps(const engine::TerrainData& data, int alphamapResolution) {
    if (!data.valid() || alphamapResolution < 1) return {};
    const auto res = static_cast<std::size_t>(alphamapResolution);
    const float side = static_cast<float>(alphamapResolution);
    const float resolution = static_cast<float>(data.resolution());
    std::vector<float> out(res * res * 4);
    for (int i = 0; i < alphamapResolution; ++i) {
        const float u = static_cast<float>(i) / side;
        for (int j = 0; j < alphamapResolution; ++j) {
            const float v = static_cast<float>(j) / side;
            // The nearest sample; halves go to the even one. u * resolution may reach one past
            // the last sample, which reads the edge.
            const float h = SampleHeight(data, static_cast<int>(std::nearbyint(u * resolution)),
                                         static_cast<int>(std::nearbyint(v * resolution)));
            const engine::Vec3 n = data.GetInterpolatedNormal(u * data.sizeX(), v * data.sizeZ());
            const float s = Steepness(data, u, v);
            float w[4] = {
                engine::Clamp01(n.x * resolution),
                engine::Clamp01(resolution - h),
                1.0f - engine::Clamp01(s * s / (resolution / 5.0f)),
                std::max(h, 0.0f) * engine::Clamp01(n.z),
            };
            float sum = w[0] + w[1] + w[2] + w[3];
            if (!(sum > 0.0f) || !std::isfinite(sum)) {
                w[0] = 1.0f;
                w[1] = w[2] = w[3] = 0.0f;
                sum = 1.0f;
            }
            float* texel = &out[(static_cast<std::size_t>(i) * res + static_cast<std::size_t>(j)) * 4];
            for (int k = 0; k < 4; ++k) texel[k] = w[k] / sum;
        }
    }
    return out;
}

namespace {

// The Terrain of the object named "Terrain", else the first active one, else a new one on it.
engine::Terrain& TerrainToWork(engine::GameObject& named) {
    if (auto* t = named.GetComponent<engine::Terrain>()) return *t;
    if (auto* t = engine::FindObjectOfType<engine::Terrain>()) return *t;
    engine::Log::Info("terrain generator: '{}' had no terrain component; one is added", named.name());
    return named.AddComponent<engine::Terrain>();
}

engine::TerrainData& DataOf(engine::Terrain& terrain) {
    if (!terrain.data) {
        auto* data = terrain.gameObject().GetComponent<engine::TerrainData>();
        terrain.data = data ? data : &terrain.gameObject().AddComponent<engine::TerrainData>();
    }
    return *terrain.data;
}

}  // namespace

void TerrainGenerator::StartCreation() {
    engine::GameObject* named = engine::FindByName("Terrain");
    if (!named) {
        engine::Log::Warning("terrain generator: no object is named 'Terrain'; nothing generated");
        return;
    }
    const int newSize = HeightMapSizeFor(terrainSize);
    if (newSize == 0 || newSize > kMaxHeightMapSize) {
        engine::Log::Warning("terrain generator: terrainSize {} m makes no height map (4 to 12287 m); nothing generated",
                             terrainSize);
        return;
    }
    if (terrainLayers.size() < 4) {
        engine::Log::Warning("terrain generator: {} texture layers, four expected; the missing ones draw white",
                             terrainLayers.size());
    }

    groundNoise.emplace(ground.seed);
    mountainNoise.emplace(mountain.seed);

    alphaMapSize = heightMapSize;
    baseMapRes = heightMapSize;
    heightMapSize = newSize;

    // The engine's detail layer holds the picture and one colour; the rest of each kind stays
    // in detailPrototypeDatas. Density maps start empty: no grass is painted yet.
    detailsPrototypesData.clear();
    for (const DetailPrototypeData& d : detailPrototypeDatas) {
        engine::TerrainDetailLayer layer;
        layer.texture = d.detail;
        layer.color = d.healthy;
        detailsPrototypesData.push_back(std::move(layer));
    }

    offset = {-static_cast<float>(terrainSize) * 0.5f, -static_cast<float>(terrainSize) * 0.5f};
    heights = FillHeights(heightMapSize, terrainSize, *mountainNoise, *groundNoise, mountain, ground);

    engine::Terrain& terrain = TerrainToWork(*named);
    engine::TerrainData& data = DataOf(terrain);
    terrains = &terrain;

    std::vector<float> metres(heights.size());
    std::transform(heights.begin(), heights.end(), metres.begin(), [](float f) { return f * kTerrainHeight; });
    const float size = static_cast<float>(terrainSize);
    // A height map the engine refuses has already been named in a warning; the rest would
    // paint a terrain that is not there.
    if (!data.SetHeights(metres, heightMapSize, size, size)) {
        detailsPrototypesData.clear();
        return;
    }
    data.layers = terrainLayers;
    data.details = detailsPrototypesData;
    // The splat weights read the data they paint: the same heights, resolution and size the
    // terrain has just taken.
    data.SetAlphamaps(FillAlphaMaps(data, kAlphaMapResolution), kAlphaMapResolution);

    // The physics ground takes its own copy of the heights.
    engine::TerrainCollider* collider = data.gameObject().GetComponent<engine::TerrainCollider>();
    if (!collider) collider = terrain.gameObject().GetComponent<engine::TerrainCollider>();
    if (collider) collider->SetHeights(std::move(metres), heightMapSize, size, size);

    terrain.pixelError = kPixelError;
    terrain.transform().setLocalPosition({0, 0, 0});
    terrain.gameObject().setLayer(kTerrainLayer);
    engine::Log::Info("terrain generator: '{}' is {} m square, {} height samples per side", terrain.gameObject().name(),
                      terrainSize, heightMapSize);

    detailsPrototypesData.clear();
}
