// Terrain: heights read back between samples, splat layers and sun on screen, level of detail
// by distance and quality, no cracks between levels, and refused height maps.
#include "RenderFixture.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/scene/SceneManager.h"

#include <cmath>
#include <filesystem>
#include <limits>

using engine::Color;
using engine::Terrain;
using engine::TerrainData;
using engine::Vec3;
using test::Near;

namespace {

const Color kGrass{0.25f, 0.6f, 0.15f, 1};
const Color kRock{0.55f, 0.55f, 0.58f, 1};
const Color kSky{1, 0, 1, 1};   // a clear colour no terrain pixel can have

std::vector<float> Heights(int n, float size, const std::function<float(float x, float z)>& f) {
    std::vector<float> h(static_cast<std::size_t>(n * n));
    const float cell = size / static_cast<float>(n - 1);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) h[static_cast<std::size_t>(z * n + x)] = f(static_cast<float>(x) * cell, static_cast<float>(z) * cell);
    }
    return h;
}

std::vector<engine::LogLine> Warnings() {
    std::vector<engine::LogLine> out;
    for (const auto& l : engine::Log::History()) {
        if (l.level == engine::LogLevel::Warning) out.push_back(l);
    }
    return out;
}

class TerrainRender : public test::RenderTest {
protected:
    struct Ground {
        TerrainData* data;
        Terrain* terrain;
    };

    // A terrain at the origin: grass as layer 0, rock as layer 1.
    Ground AddTerrain(int n, float size, const std::function<float(float, float)>& height) {
        engine::GameObject& o = world_->Object("Ground", {0, 0, 0});
        auto& data = o.AddComponent<TerrainData>();
        EXPECT_TRUE(data.SetHeights(Heights(n, size, height), n, size, size));
        data.layers = {{Texture(kGrass), 10}, {Texture(kRock), 10}};
        auto& terrain = o.AddComponent<Terrain>();
        terrain.data = &data;
        return {&data, &terrain};
    }

    engine::Texture* Texture(Color c) {
        auto t = engine::Texture::Solid(c, "layer");
        engine::Texture* raw = t.get();
        assets_.push_back(std::move(t));
        return raw;
    }

    void Sun(Vec3 travels, float intensity = 1) {
        auto& o = world_->Object("Sun");
        o.transform().setRotation(engine::LookRotation(glm::normalize(travels)));
        auto& l = o.AddComponent<engine::Light>();
        l.type = engine::LightType::Directional;
        l.intensity = intensity;
    }

    // One frame; also written to <build>/screenshots/terrain-<shot>.png.
    void Shot(const std::string& shot) {
        world_->RunFrames(1);
        frame_ = renderer_->CaptureFrame();
        std::string error;
        const auto file = std::filesystem::path(LINTAS_BINARY_DIR) / "screenshots" / ("terrain-" + shot + ".png");
        EXPECT_TRUE(renderer_->Screenshot(file, &error)) << error;
    }

    Color PixelAt(const engine::Camera& cam, Vec3 world) const {
        const Vec3 s = cam.WorldToScreenPoint(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }
};

}  // namespace

// Bilinear between samples, exact on them, the nearest edge off the map. The spike catches a
// triangle split (it would give 4 or 0 at the cell centre, not 2).
TEST(TerrainData, HeightIsBilinearBetweenSamples) {
    test::World world;
    auto& data = world.Add<TerrainData>("Ground");
    // 5 × 5 samples, 10 m apart: a ramp of 1 m per sample along x and 10 m along z, plus a
    // spike of 8 m on sample (2, 2).
    std::vector<float> h(25);
    for (int z = 0; z < 5; ++z) {
        for (int x = 0; x < 5; ++x) h[static_cast<std::size_t>(z * 5 + x)] = static_cast<float>(x) + 10.0f * static_cast<float>(z);
    }
    h[2 * 5 + 2] += 8;
    ASSERT_TRUE(data.SetHeights(h, 5, 40, 40));
    struct Case {
        const char* name;
        float x, z, height;
    } cases[] = {
        {"corner", 0, 0, 0},
        {"sample", 10, 30, 31},
        {"far corner", 40, 40, 44},
        {"between along x", 5, 0, 0.5f},
        {"between along z", 0, 15, 15},
        {"spike", 20, 20, 30},
        {"half way to the spike", 25, 20, 22.5f + 4},
        {"cell centre by the spike", 25, 25, 27.5f + 2},
        {"off the map reads the edge", -5, 50, 40},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(data.GetHeight(c.x, c.z), c.height, 1e-4f) << c.name;
    }
    EXPECT_FLOAT_EQ(data.minHeight(), 0);
    EXPECT_FLOAT_EQ(data.maxHeight(), 44);
}

// Normals lean away from the uphill side, along the axis the slope runs.
TEST(TerrainData, NormalLeansAwayFromTheSlope) {
    test::World world;
    auto& data = world.Add<TerrainData>("Ground");
    struct Case {
        const char* name;
        float dx, dz;   // metres of rise per metre along x and z
    } cases[] = {{"flat", 0, 0}, {"up along x", 0.5f, 0}, {"down along z", 0, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(data.SetHeights(Heights(9, 80, [&](float x, float z) { return c.dx * x + c.dz * z; }), 9, 80, 80));
        const Vec3 expected = glm::normalize(Vec3(-c.dx, 1, -c.dz));
        for (Vec3 p : {Vec3(0, 0, 0), Vec3(33, 0, 47), Vec3(80, 0, 80)}) {
            const Vec3 n = data.GetInterpolatedNormal(p.x, p.z);
            EXPECT_NEAR(n.x, expected.x, 1e-4f);
            EXPECT_NEAR(n.y, expected.y, 1e-4f);
            EXPECT_NEAR(n.z, expected.z, 1e-4f);
        }
    }
}

// Lit by a white ambient alone the ground shows its layer's colour as it is; the weights pick
// the layer, the alphamap's +x half here being rock (the right of the picture).
TEST_F(TerrainRender, SplatWeightsPickTheLayerOnScreen) {
    struct Case {
        const char* name;
        bool rockHalf;
    } cases[] = {{"grass", false}, {"rock-half", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::RenderSettings::ambientColor = Color::White();
        Ground g = AddTerrain(33, 100, [](float, float) { return 0.0f; });
        if (c.rockHalf) {
            const int a = 16;
            std::vector<float> w(static_cast<std::size_t>(a * a * 4), 0.0f);
            for (int z = 0; z < a; ++z) {
                for (int x = 0; x < a; ++x) w[static_cast<std::size_t>((z * a + x) * 4 + (x < a / 2 ? 0 : 1))] = 1;
            }
            ASSERT_TRUE(g.data->SetAlphamaps(w, a));
        }
        auto& cam = AddCamera({50, 40, 30}, {50, 0, 50}, kSky);
        Shot(c.name);
        EXPECT_TRUE(Near(PixelAt(cam, {30, 0, 50}), kGrass)) << "-x half";
        EXPECT_TRUE(Near(PixelAt(cam, {70, 0, 50}), c.rockHalf ? kRock : kGrass)) << "+x half";
        EXPECT_TRUE(Near(Centre(), c.rockHalf ? Color(0.4f, 0.575f, 0.365f, 1) : kGrass, 0.08f)) << "blend on the seam";
    }
}

// A Gaussian hill under a low sun: the slope facing the sun is brighter than the one facing
// away, whichever side the sun is on.
TEST_F(TerrainRender, HillIsBrighterOnItsSunnySide) {
    struct Case {
        const char* name;
        float sunFromX;   // +1: the sun stands to the +x side
    } cases[] = {{"sun-east", 1}, {"sun-west", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::RenderSettings::ambientColor = {0.15f, 0.15f, 0.15f, 1};
        Ground g = AddTerrain(65, 100, [](float x, float z) {
            const float dx = x - 50, dz = z - 50;
            return 20.0f * std::exp(-(dx * dx + dz * dz) / (2 * 12.0f * 12.0f));
        });
        Sun({-c.sunFromX, -0.4f, 0});
        auto& cam = AddCamera({50, 45, -15}, {50, 5, 50}, kSky);
        Shot(c.name);
        const float east = test::Luminance(PixelAt(cam, {62, g.data->GetHeight(62, 45), 45}));
        const float west = test::Luminance(PixelAt(cam, {38, g.data->GetHeight(38, 45), 45}));
        const float sunny = c.sunFromX > 0 ? east : west, shaded = c.sunFromX > 0 ? west : east;
        EXPECT_GT(sunny, shaded + 0.15f) << "east " << east << ", west " << west;
    }
}

// Near patches draw every sample, far ones fewer; lower quality shrinks the full-detail radius
// and the draw distance, and patches behind the camera are not drawn at all.
TEST_F(TerrainRender, FarPatchesAndLowQualityDrawFewerTriangles) {
    const int saved = engine::Application::qualityLevel();
    struct Result {
        Terrain::Stats stats;
        int nearLevel, farLevel;
    };
    auto run = [&](int quality) {
        Fresh();
        engine::Application::setQualityLevel(quality);
        Ground g = AddTerrain(257, 1600, [](float x, float z) { return 15.0f * std::sin(x * 0.05f) * std::cos(z * 0.043f); });
        g.terrain->pixelError = 0;   // distance alone decides
        g.terrain->lodDistance = 100;
        auto& cam = AddCamera({800, 30, 300}, {800, 0, 700}, kSky);
        cam.farClip = 1500;
        Shot("lod-quality-" + std::to_string(quality));
        // 8 × 8 patches of 200 m; the camera stands over patch (4, 1) looking along +z.
        return Result{g.terrain->stats(), g.terrain->patchLevel(4, 1), g.terrain->patchLevel(4, 4)};
    };
    const Result high = run(5), low = run(0);
    engine::Application::setQualityLevel(saved);

    EXPECT_EQ(high.nearLevel, 0);
    EXPECT_GE(high.farLevel, 2);
    EXPECT_GT(high.stats.outsideView, 0) << "patches behind the camera";
    EXPECT_EQ(high.stats.drawn + high.stats.outsideView + high.stats.beyondDrawDistance, high.stats.patches);
    int levelsUsed = 0;
    for (int n : high.stats.perLevel) levelsUsed += n > 0 ? 1 : 0;
    EXPECT_GE(levelsUsed, 3);
    // Level 0 everywhere would be 32 × 32 cells of 2 triangles per drawn patch.
    EXPECT_LT(high.stats.triangles, high.stats.drawn * 2048LL);

    EXPECT_GT(low.farLevel, high.farLevel);
    EXPECT_LT(low.stats.triangles, high.stats.triangles / 2);
    EXPECT_GT(low.stats.beyondDrawDistance, high.stats.beyondDrawDistance);
}

// Flat ground needs no triangles to look right: with the error level on, a flat map draws
// every patch at its coarsest level however near.
TEST_F(TerrainRender, FlatGroundDrawsAtTheCoarsestLevelWhenErrorDecides) {
    Ground g = AddTerrain(129, 400, [](float, float) { return 3.0f; });
    g.terrain->pixelError = 2;
    AddCamera({200, 5, 150}, {200, 0, 250}, kSky);
    Shot("flat-coarse");
    ASSERT_GT(g.terrain->stats().drawn, 0);
    EXPECT_EQ(g.terrain->stats().perLevel[5], g.terrain->stats().drawn);
    EXPECT_EQ(g.terrain->patchLevel(2, 1), 5) << "the patch under the camera";
}

// Steep hills at a grazing angle with detail dropping every few metres: wherever patches of
// different levels meet, the skirts keep the sky from showing through. In every column,
// everything below the first ground pixel must be ground.
TEST_F(TerrainRender, NoSkyShowsThroughSeamsBetweenLevels) {
    Ground g = AddTerrain(257, 1000, [](float x, float z) {
        return 0.08f * z + 25.0f * std::sin(x * 0.031f) * std::sin(z * 0.027f) + 6.0f * std::sin(x * 0.21f + z * 0.17f);
    });
    const int saved = engine::Application::qualityLevel();
    engine::Application::setQualityLevel(3);   // lodDistance as given
    g.terrain->pixelError = 0;
    g.terrain->lodDistance = 40;   // a new level every patch or two
    engine::RenderSettings::ambientColor = {0.3f, 0.3f, 0.3f, 1};
    Sun({0.3f, -1, 0.5f});
    auto& cam = AddCamera({500, 70, 150}, {500, 40, 450}, kSky);
    cam.farClip = 2000;
    Shot("seams-grazing");
    engine::Application::setQualityLevel(saved);
    int levelsUsed = 0;
    for (int n : g.terrain->stats().perLevel) levelsUsed += n > 0 ? 1 : 0;
    ASSERT_GE(levelsUsed, 4);
    int holes = 0, groundColumns = 0;
    for (int x = 0; x < kWidth; ++x) {
        int y = kHeight - 1;
        while (y >= 0 && Near(Pixel(x, y), kSky, 0.02f)) --y;
        if (y < 0) continue;
        ++groundColumns;
        for (; y >= 0; --y) holes += Near(Pixel(x, y), kSky, 0.02f) ? 1 : 0;
    }
    EXPECT_EQ(groundColumns, kWidth) << "ground across the whole picture";
    EXPECT_EQ(holes, 0) << "sky pixels below the ground's outline";
}

// A height map of the wrong size or with non-finite heights is refused with one warning
// naming the object; the terrain then draws nothing (the frame stays the clear colour).
TEST_F(TerrainRender, BadHeightMapsAreRefusedWithOneWarningAndDrawNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        int resolution;
        std::size_t count;
        float bad;   // written into sample 7 when finite counts are right
    } cases[] = {
        {"too few heights", 33, 33 * 33 - 1, 0},
        {"too many heights", 33, 34 * 34, 0},
        {"resolution not 2^k + 1", 32, 32 * 32, 0},
        {"zero resolution", 0, 0, 0},
        {"not a number", 33, 33 * 33, nan},
        {"infinite", 33, 33 * 33, -inf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::Log::SetEcho(false);
        engine::RenderSettings::ambientColor = Color::White();
        // Good ground first, so a refusal has something to take away.
        Ground g = AddTerrain(33, 100, [](float, float) { return 0.0f; });
        g.data->gameObject().setName("Tile 4 ground");
        engine::Log::ClearHistory();
        std::vector<float> h(c.count, 1.0f);
        if (c.bad != 0) h[7] = c.bad;
        EXPECT_FALSE(g.data->SetHeights(h, c.resolution, 100, 100));
        engine::Log::SetEcho(true);
        const auto warnings = Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].text.find("Tile 4 ground"), std::string::npos) << warnings[0].text;
        EXPECT_FALSE(g.data->valid());
        EXPECT_FLOAT_EQ(g.data->GetHeight(50, 50), 0);
        AddCamera({50, 40, 30}, {50, 0, 50}, kSky);
        Shot(std::string("refused-") + std::to_string(&c - cases));
        EXPECT_TRUE(Near(Centre(), kSky));
        EXPECT_EQ(g.terrain->stats().drawn, 0);
    }
}

// A scene file carries the data (heights as a list here) and the terrain that refers to it;
// a file whose heights do not fit is refused the same way, when the object wakes.
TEST_F(TerrainRender, SceneFileTerrainDrawsAndABadOneIsRefused) {
    struct Case {
        const char* name;
        int heightCount;
        bool drawn;
    } cases[] = {{"good", 9, true}, {"short", 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::Log::SetEcho(false);
        engine::RenderSettings::ambientColor = Color::White();
        engine::SceneManager::CreateScene("Menu");
        nlohmann::json heights = nlohmann::json::array();
        for (int i = 0; i < c.heightCount; ++i) heights.push_back(0.0);
        nlohmann::json doc = {
            {"format", 1},
            {"objects",
             {{{"id", 1},
               {"name", "Terrain 1 ground"},
               {"components",
                {{{"type", "TerrainData"},
                  {"id", 2},
                  {"fields", {{"heights", heights}, {"resolution", 3}, {"sizeX", 100.0}, {"sizeZ", 100.0}}}},
                 {{"type", "Terrain"}, {"fields", {{"data", {{"ref", 2}}}}}}}}}}}};
        world_->WriteScene("Terrain 1", doc);
        world_->RunFrames(1);
        engine::Log::ClearHistory();
        ASSERT_TRUE(engine::SceneManager::LoadScene("Terrain 1"));
        world_->RunFrames(1);
        engine::Log::SetEcho(true);
        // The scene has no camera of its own; that warning is not the terrain's.
        auto warnings = Warnings();
        std::erase_if(warnings, [](const auto& w) { return w.text.starts_with("no camera"); });
        if (c.drawn) {
            EXPECT_TRUE(warnings.empty()) << warnings.front().text;
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].text.find("Terrain 1 ground"), std::string::npos) << warnings[0].text;
        }
        AddCamera({50, 40, 30}, {50, 0, 50}, kSky);
        Shot(std::string("scene-") + c.name);
        EXPECT_TRUE(Near(Centre(), c.drawn ? Color::White() : kSky)) << "no layers: white ground";
    }
}
