// Terrain generator: height map size, the height grid from the two noise layers, the splat
// weights from height, slope and facing, and a whole run onto the engine terrain, headless.
#include "support/World.h"

#include "engine/app/Log.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture.h"
#include "tools/TerrainGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::TerrainData;

namespace {

bool Logged(engine::LogLevel level, const std::string& part) {
    for (const engine::LogLine& l : engine::Log::History()) {
        if (l.level == level && l.text.find(part) != std::string::npos) return true;
    }
    return false;
}

// Heights (m) of an n × n map over size × size metres from f(x, z), x and z in metres.
std::vector<float> Heights(int n, float size, const std::function<float(float, float)>& f) {
    std::vector<float> h(static_cast<std::size_t>(n * n));
    const float cell = size / static_cast<float>(n - 1);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) h[static_cast<std::size_t>(z * n + x)] = f(static_cast<float>(x) * cell, static_cast<float>(z) * cell);
    }
    return h;
}

void ExpectWeightsSumToOne(const std::vector<float>& weights) {
    ASSERT_EQ(weights.size() % 4, 0u);
    for (std::size_t t = 0; t < weights.size(); t += 4) {
        float sum = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            ASSERT_GE(weights[t + k], 0.0f) << "texel " << t / 4;
            sum += weights[t + k];
        }
        ASSERT_NEAR(sum, 1.0f, 1e-5) << "texel " << t / 4;
    }
}

}  // namespace

TEST(TerrainGenerator, HeightMapSizeIsClosestPowerOfTwoToHalfTheSidePlusOne) {
    struct Case {
        int terrainSize, heightMapSize;
    };
    const Case cases[] = {
        {3000, 1025},   // 1500 -> 1024
        {2048, 1025},   // exactly 1024
        {1536, 1025},   // 768 lies halfway between 512 and 1024: up
        {1535, 513},    // 767 -> 512
        {700, 257},     // 350 -> 256
        {64, 33},
        {6, 5},         // 3: halfway, up
        {5, 3},         // 2 (whole-metre half)
        {4, 3},
        {3, 0},         // 1 makes no 2^k + 1 map
        {0, 0},
        {-3000, 0},
        {12287, 4097},
    };
    for (const Case& c : cases) EXPECT_EQ(TerrainGenerator::HeightMapSizeFor(c.terrainSize), c.heightMapSize) << c.terrainSize;
}

TEST(TerrainGenerator, HeightsAreClampedMountainsOnGroundAboveTheOffset) {
    const PerlinNoise mountainNoise(11), groundNoise(12);
    NoiseData mountain{11, 4, 20.0f, 0.3f}, ground{12, 3, 15.0f, 0.05f};
    const int n = 33, size = 64;   // 64 / 33 = 1 whole metre per sample, from 32 m on

    const std::vector<float> heights = TerrainGenerator::FillHeights(n, size, mountainNoise, groundNoise, mountain, ground);
    ASSERT_EQ(heights.size(), static_cast<std::size_t>(n * n));
    EXPECT_EQ(heights, TerrainGenerator::FillHeights(n, size, PerlinNoise(11), PerlinNoise(12), mountain, ground));
    EXPECT_NE(heights, TerrainGenerator::FillHeights(n, size, PerlinNoise(13), PerlinNoise(12), mountain, ground));
    EXPECT_NE(heights, TerrainGenerator::FillHeights(n, size, PerlinNoise(11), PerlinNoise(14), mountain, ground));

    // Ground amplitude 0: 0.1 plus the mountain part clamped at 0, row z, column x, sampled
    // at (n - 1 + x, n - 1 + z) whole steps.
    ground.amplitude = 0;
    const std::vector<float> mountainsOnly = TerrainGenerator::FillHeights(n, size, mountainNoise, groundNoise, mountain, ground);
    int clamped = 0, risen = 0;
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const float m = mountainNoise.FractalNoise2D(static_cast<float>(n - 1 + x), static_cast<float>(n - 1 + z),
                                                         mountain.octaves, mountain.frequency, mountain.amplitude);
            const float h = mountainsOnly[static_cast<std::size_t>(z * n + x)];
            ASSERT_FLOAT_EQ(h, 0.1f + std::max(0.0f, m)) << x << ", " << z;
            (m < 0 ? clamped : risen) += 1;
        }
    }
    EXPECT_GT(clamped, 0);   // the sample really crosses zero, so the clamp is exercised
    EXPECT_GT(risen, 0);

    // Both amplitudes 0: flat at the offset.
    mountain.amplitude = 0;
    for (float h : TerrainGenerator::FillHeights(n, size, mountainNoise, groundNoise, mountain, ground)) ASSERT_EQ(h, 0.1f);
    EXPECT_TRUE(TerrainGenerator::FillHeights(0, size, mountainNoise, groundNoise, mountain, ground).empty());
}

// A 17 × 17 map over 16 m (1 m per sample), painted on a 4 × 4 splat grid. Texel (column j,
// row i) reads the map at x = round(i / 4 * 17), z = round(j / 4 * 17), halves to even.
TEST(TerrainGenerator, SplatWeightsFollowHeightSlopeAndFacing) {
    test::World world;
    auto& data = world.Object("Ground").AddComponent<TerrainData>();
    const float r2 = std::sqrt(0.5f);
    struct Case {
        const char* what;
        std::function<float(float, float)> height;   // metres from x, z
        int row, column;
        float w[4];
    };
    const Case cases[] = {
        // Flat: no facing, below 17 m, gentle.
        {"flat low", [](float, float) { return 5.0f; }, 1, 2, {0, 0.5f, 0.5f, 0}},
        // Above the map's 17 samples in metres layer 1 drops out.
        {"flat high", [](float, float) { return 30.0f; }, 3, 0, {0, 0, 1, 0}},
        // 45° down toward +x: facing +x, too steep for layer 2.
        {"steep toward +x", [](float x, float) { return 16.0f - x; }, 2, 1, {0.5f, 0.5f, 0, 0}},
        // 45° down toward +z: layer 3 grows with height, h * 0.707. Row 0, column 2 reads
        // z = 8 (h = 8); row 2, column 0 reads z = 0 (h = 16): rows and columns cross over.
        {"steep toward +z, row 0", [](float, float z) { return 16.0f - z; }, 0, 2,
         {0, 1 / (1 + 8 * r2), 0, 8 * r2 / (1 + 8 * r2)}},
        {"steep toward +z, row 2", [](float, float z) { return 16.0f - z; }, 2, 0,
         {0, 1 / (1 + 16 * r2), 0, 16 * r2 / (1 + 16 * r2)}},
        // Below the object's y layer 3 gets nothing rather than a negative weight.
        {"sunken, toward +z", [](float, float z) { return -40.0f - z; }, 1, 1, {0, 1, 0, 0}},
        // High, steep and facing -x: every rule gives 0, and layer 0 takes the texel.
        {"high toward -x", [](float x, float) { return 100.0f + x; }, 1, 1, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(data.SetHeights(Heights(17, 16, c.height), 17, 16, 16));
        const std::vector<float> weights = TerrainGenerator::FillAlphaMaps(data, 4);
        ASSERT_EQ(weights.size(), 4u * 4u * 4u);
        ExpectWeightsSumToOne(weights);
        const std::size_t texel = static_cast<std::size_t>(c.row * 4 + c.column) * 4;
        for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(weights[texel + k], c.w[k], 1e-4) << "layer " << k;
        EXPECT_TRUE(data.SetAlphamaps(weights, 4));
    }
}

TEST(TerrainGenerator, SplatWeightsOfNoiseTerrainSumToOne) {
    test::World world;
    auto& data = world.Object("Ground").AddComponent<TerrainData>();
    // Ground that dips below zero too.
    std::vector<float> h = TerrainGenerator::FillHeights(65, 256, PerlinNoise(1), PerlinNoise(2), NoiseData{1, 5, 60, 0.4f},
                                                         NoiseData{2, 5, 30, 0.3f});
    for (float& v : h) v *= TerrainGenerator::kTerrainHeight;
    ASSERT_TRUE(data.SetHeights(h, 65, 256, 256));
    ASSERT_LT(data.minHeight(), 0.0f);
    const std::vector<float> weights = TerrainGenerator::FillAlphaMaps(data, 64);
    ASSERT_EQ(weights.size(), 64u * 64u * 4u);
    ExpectWeightsSumToOne(weights);
    EXPECT_TRUE(data.SetAlphamaps(weights, 64));

    auto& empty = world.Object("Empty").AddComponent<TerrainData>();
    EXPECT_TRUE(TerrainGenerator::FillAlphaMaps(empty, 64).empty());
}

TEST(TerrainGenerator, StopsWhenNoObjectIsNamedTerrain) {
    test::World world;
    engine::Log::SetEcho(false);
    auto& ground = world.Object("Ground");
    auto& data = ground.AddComponent<TerrainData>();
    auto& terrain = ground.AddComponent<engine::Terrain>();
    terrain.data = &data;
    auto& generator = world.Add<TerrainGenerator>("Generator");
    generator.heightMapSize = 257;

    generator.StartCreation();
    engine::Log::SetEcho(true);
    EXPECT_FALSE(data.valid());
    EXPECT_EQ(generator.heightMapSize, 257);
    EXPECT_TRUE(generator.heights.empty());
    EXPECT_EQ(generator.terrains, nullptr);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "no object is named 'Terrain'"));
}

TEST(TerrainGenerator, StartCreationFillsTheEngineTerrain) {
    test::World world;
    std::vector<std::unique_ptr<engine::Texture>> textures;
    auto texture = [&](engine::Color c) {
        textures.push_back(engine::Texture::Solid(c));
        return textures.back().get();
    };

    auto& object = world.Object("Terrain", {40, -3, 7});
    auto& data = object.AddComponent<TerrainData>();
    auto& terrain = object.AddComponent<engine::Terrain>();
    terrain.data = &data;
    auto& collider = object.AddComponent<engine::TerrainCollider>();

    auto& generator = world.Add<TerrainGenerator>("Generator");
    generator.heightMapSize = 513;
    generator.mountain = {5, 6, 1200, 0.4f};
    generator.ground = {3, 6, 600, 0.05f};
    generator.terrainLayers = {{texture({0.2f, 0.6f, 0.1f}), 15}, {texture({0.3f, 0.5f, 0.1f}), 20},
                               {texture({0.5f, 0.5f, 0.5f}), 10}, {texture({0.9f, 0.8f, 0.5f}), 12}};
    DetailPrototypeData grass;
    grass.detail = texture({0.1f, 0.8f, 0.1f});
    grass.healthy = {0.2f, 0.9f, 0.2f, 1};
    grass.dry = {0.8f, 0.7f, 0.2f, 1};
    DetailPrototypeData flowers;
    flowers.detail = texture({0.9f, 0.2f, 0.6f});
    flowers.healthy = {1, 0.5f, 0.7f, 1};
    generator.detailPrototypeDatas = {grass, flowers};

    generator.StartCreation();

    EXPECT_EQ(generator.heightMapSize, 1025);
    EXPECT_EQ(generator.alphaMapSize, 513);
    EXPECT_EQ(generator.baseMapRes, 513);
    EXPECT_EQ(generator.offset, engine::Vec2(-1500, -1500));
    EXPECT_EQ(generator.terrains, &terrain);
    EXPECT_TRUE(generator.detailsPrototypesData.empty());

    ASSERT_TRUE(data.valid());
    EXPECT_EQ(data.resolution(), 1025);
    EXPECT_EQ(data.sizeX(), 3000.0f);
    EXPECT_EQ(data.sizeZ(), 3000.0f);
    ASSERT_EQ(generator.heights.size(), 1025u * 1025u);
    for (std::size_t i = 0; i < generator.heights.size(); ++i) {
        ASSERT_EQ(data.heights()[i], generator.heights[i] * 100.0f) << "sample " << i;
    }
    EXPECT_GT(data.maxHeight(), 10.0f);   // the mountains rise above the 10 m offset somewhere
    EXPECT_EQ(collider.resolution(), 1025);
    EXPECT_EQ(collider.heights(), data.heights());
    EXPECT_EQ(collider.sizeX(), 3000.0f);

    ASSERT_EQ(data.layers.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(data.layers[k].texture, generator.terrainLayers[k].texture);
        EXPECT_EQ(data.layers[k].tileSize, generator.terrainLayers[k].tileSize);
    }
    ASSERT_EQ(data.details.size(), 2u);
    EXPECT_EQ(data.details[0].texture, grass.detail);
    EXPECT_EQ(data.details[0].color, grass.healthy);
    EXPECT_EQ(data.details[1].texture, flowers.detail);

    EXPECT_EQ(data.alphamapResolution(), 1024);
    ASSERT_EQ(data.alphamaps().size(), 1024u * 1024u * 4u);
    ExpectWeightsSumToOne(data.alphamaps());
    EXPECT_EQ(data.alphamaps(), TerrainGenerator::FillAlphaMaps(data, 1024));

    EXPECT_EQ(terrain.pixelError, 5.0f);
    EXPECT_EQ(object.transform().localPosition(), engine::Vec3(0, 0, 0));
    EXPECT_EQ(object.layer(), 10);

    // The same settings give the same terrain.
    const std::vector<float> first = data.heights();
    generator.StartCreation();
    EXPECT_EQ(data.heights(), first);
    generator.mountain.seed = 6;
    generator.StartCreation();
    EXPECT_NE(data.heights(), first);
}

TEST(TerrainGenerator, AddsTheTerrainComponentsTheObjectLacks) {
    test::World world;
    engine::Log::SetEcho(false);
    auto& object = world.Object("Terrain");
    auto& generator = world.Add<TerrainGenerator>("Generator");
    generator.terrainSize = 64;
    generator.mountain.amplitude = 0.2f;

    generator.StartCreation();
    engine::Log::SetEcho(true);
    auto* terrain = object.GetComponent<engine::Terrain>();
    ASSERT_NE(terrain, nullptr);
    ASSERT_NE(terrain->data, nullptr);
    EXPECT_EQ(&terrain->data->gameObject(), &object);
    EXPECT_EQ(terrain->data->resolution(), 33);
    EXPECT_EQ(terrain->data->alphamapResolution(), 1024);
    EXPECT_TRUE(Logged(engine::LogLevel::Warning, "0 texture layers, four expected"));
}

TEST(TerrainGenerator, IsReflectedForScenesAndCallsByName) {
    const engine::TypeInfo* noise = engine::TypeRegistry::Find("NoiseData");
    ASSERT_NE(noise, nullptr);
    EXPECT_EQ(noise->fields().size(), 4u);   // registered once: a second pass would repeat them
    const engine::TypeInfo* detail = engine::TypeRegistry::Find("DetailPrototypeData");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->fields().size(), 6u);

    const engine::TypeInfo* info = engine::TypeRegistry::Find("TerrainGenerator");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->operation("StartCreation"), nullptr);
    ASSERT_NE(info->field("mountain"), nullptr);

    test::World world;
    auto& object = world.Object("Terrain");
    auto& generator = world.Add<TerrainGenerator>("Generator");
    generator.terrainSize = 16;
    generator.ground.seed = 99;
    // Settings survive a save and load through the table, as a scene file carries them.
    auto& copy = world.Add<TerrainGenerator>("Copy");
    const engine::Json saved = info->SaveFields(info->Self(&generator), {});
    for (const engine::FieldInfo& f : info->fields()) {
        std::string error;
        ASSERT_TRUE(f.load(info->Self(&copy), saved.at(f.name), {}, error)) << f.name << ": " << error;
    }
    EXPECT_EQ(copy.terrainSize, 16);
    EXPECT_EQ(copy.ground.seed, 99);

    engine::Log::SetEcho(false);
    info->operation("StartCreation")->call(info->Self(&copy), {});
    engine::Log::SetEcho(true);
    ASSERT_NE(object.GetComponent<TerrainData>(), nullptr);
    EXPECT_EQ(object.GetComponent<TerrainData>()->resolution(), 9);
}
