// Frame time of a terrain tile through the GL renderer offscreen at 1280 x 720 (software
// rendering on these machines): one generated 3000 m x 3000 m tile at 1025 x 1025 heights
// (noise hills, four splat layers), 200 lit boxes standing on it, sun, sky and fog, seen from
// a driver's height. Against it, a frame that only clears. Each iteration is one whole
// main-loop frame finished on the GPU; read median_ms, fps and ratio_to_clear. The quality
// level is the argument. BM_TerrainPatchBuild is the one-off CPU cost of a tile's patch
// data (height texture, bounds, errors), paid when a tile's heights arrive.
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/TerrainPatches.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"

#include "support/BenchWorld.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

// Generates a hilly terrain tile on the CPU and measures both building its patch data and drawing
// it with boxes on top. Layered lattice noise gives the heights, which go into TerrainData; the
// splat weights are then read back from that data's heights and normals, so the heights must be
// set first. The clear-only benchmark is registered ahead of the tile benchmark and leaves its
// median in a shared variable, which the tile run divides by. Heights, textures and weights come
// from fixed hashes, so each run measures the same landscape.
constexpr int kResolution = 1025;
constexpr float kTileSize = 3000.0f;   // metres

using bench::Gpu;

// Value noise on a lattice of 1 unit, smooth between lattice points, -1..1.
float Lattice(int x, int z) {
    // Unsigned arithmetic wraps on overflow, and a negative coordinate converts modulo 2^32, so
    // every lattice point has a defined and repeatable hash.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // The quotient lies in 0..1, and doubling it and subtracting 1 gives -1..1.
    return static_cast<float>(h ^ (h >> 16)) / 4294967295.0f * 2.0f - 1.0f;
}

float Noise(float x, float z) {
    // floor rather than a plain cast keeps the fraction in 0..1 below zero too: -0.25 gives cell
    // -1 and fraction 0.75, where a cast would give cell 0 and fraction -0.25.
    const float fx = std::floor(x), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iz = static_cast<int>(fz);
    // The curve is flat at 0 and 1, so slopes meet without a crease at lattice lines; t = 0.25
    // gives 0.156.
    auto smooth = [](float t) { return t * t * (3 - 2 * t); };
    const float u = smooth(x - fx), v = smooth(z - fz);
    const float a = Lattice(ix, iz), b = Lattice(ix + 1, iz), c = Lattice(ix, iz + 1), d = Lattice(ix + 1, iz + 1);
    // Blends along x on the two z edges of the cell first, then between those results along z.
    return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

// Hills of up to ~120 m with detail down to ~20 m, metres.
float HillHeight(float x, float z) {
    float h = 0, amplitude = 70, wavelength = 900;
    for (int octave = 0; octave < 6; ++octave) {
        // Each octave has 0.45 of the amplitude and half the wavelength of the one before: 70 m at
        // 900 m, 31.5 m at 450 m, down to about 1.3 m at 28 m. The amplitudes add up to about 126
        // m, which bounds the sum either way.
        h += amplitude * Noise(x / wavelength, z / wavelength);
        amplitude *= 0.45f;
        wavelength *= 0.5f;
    }
    return h + 40.0f;
}

std::vector<float> TileHeights() {
    std::vector<float> h(static_cast<std::size_t>(kResolution) * kResolution);
    // 1025 samples enclose 1024 cells, so the spacing is about 2.93 m and the last sample falls
    // exactly on the far edge at 3000 m.
    const float cell = kTileSize / static_cast<float>(kResolution - 1);
    for (int z = 0; z < kResolution; ++z) {
        for (int x = 0; x < kResolution; ++x) {
            // Row by row, with x running fastest within a z row.
            h[static_cast<std::size_t>(z) * kResolution + static_cast<std::size_t>(x)] =
                HillHeight(static_cast<float>(x) * cell, static_cast<float>(z) * cell);
        }
    }
    return h;
}

// A 64 x 64 speckled picture around one colour.
std::unique_ptr<engine::Texture> LayerTexture(engine::Color base, int seed) {
    std::vector<std::uint8_t> px(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // The factor runs from 0.7 to 1, so speckles only darken the base, and all three
            // channels share it to keep the hue. Shifting by 101 columns per seed exceeds the
            // 64-pixel width, so different seeds read separate stretches of the lattice.
            const float k = 0.85f + 0.15f * Lattice(x + seed * 101, y);
            std::uint8_t* p = &px[static_cast<std::size_t>(y * 64 + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::clamp(base.r * k, 0.0f, 1.0f) * 255);
            p[1] = static_cast<std::uint8_t>(std::clamp(base.g * k, 0.0f, 1.0f) * 255);
            p[2] = static_cast<std::uint8_t>(std::clamp(base.b * k, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
    }
    return std::make_unique<engine::Texture>(64, 64, std::move(px), "layer");
}

// Weights by height and slope: sand low, grass, hill grass higher, rock where steep.
std::vector<float> TileWeights(const engine::TerrainData& data, int resolution) {
    const auto side = static_cast<std::size_t>(resolution);  // weight samples per side
    std::vector<float> w(side * side * 4);
    for (int z = 0; z < resolution; ++z) {
        for (int x = 0; x < resolution; ++x) {
            // Samples at texel centres: with 512 per side the first is at about 2.93 m and the
            // last at about 2997 m, so none lies on the tile's edge.
            const float wx = (static_cast<float>(x) + 0.5f) / static_cast<float>(resolution) * kTileSize;
            const float wz = (static_cast<float>(z) + 0.5f) / static_cast<float>(resolution) * kTileSize;
            const float h = data.GetHeight(wx, wz);
            // 0 on flat ground, growing as the normal tips over. Rock starts at 0.08 (about 23
            // degrees) and is full at 0.18 (about 35 degrees).
            const float steep = 1.0f - data.GetInterpolatedNormal(wx, wz).y;
            float rock = std::clamp((steep - 0.08f) * 10.0f, 0.0f, 1.0f);
            // Rock takes its share first, and the others divide what is left, so the four weights
            // add up to 1. At 80 m with steep = 0.13, rock is 0.5, sand 0, hill 0.25 and grass
            // 0.25.
            float sand = std::clamp((10.0f - h) / 10.0f, 0.0f, 1.0f) * (1 - rock);
            float hill = std::clamp((h - 60.0f) / 40.0f, 0.0f, 1.0f) * (1 - rock - sand);
            float grass = std::max(0.0f, 1 - rock - sand - hill);
            float* t = &w[(static_cast<std::size_t>(z) * side + static_cast<std::size_t>(x)) * 4];
            // The channel order must match the order of the layers given to the tile: grass, hill
            // grass, rock, sand.
            t[0] = grass;
            t[1] = hill;
            t[2] = rock;
            t[3] = sand;
        }
    }
    return w;
}

// Stays 0 if the clear-only benchmark was filtered out or could not start; the ratio is then
// reported as 0 instead of dividing by zero.
double clearMedianMs = 0;

void BM_ClearOnlyFrame(benchmark::State& state) {
    if (!bench::StartDrawing(state, "bench_terrain")) return;
    bench::ClearOnlyScene();
    clearMedianMs = bench::Median(bench::FrameTimesMs(state));
    state.counters["median_ms"] = clearMedianMs;
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond);

void BM_TerrainPatchBuild(benchmark::State& state) {
    engine::MainLoop::Shutdown();
    auto& o = engine::GameObject::Create("Tile");
    auto& data = o.AddComponent<engine::TerrainData>();
    // The heights are made once outside the loop, so the noise is not part of the measured time.
    data.SetHeights(TileHeights(), kResolution, kTileSize, kTileSize);
    for (auto _ : state) {
        // Constructed and destroyed within each iteration, so the timing covers both.
        engine::TerrainPatches patches(data);
        benchmark::DoNotOptimize(&patches);
    }
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_TerrainPatchBuild)->Unit(benchmark::kMillisecond);

void BM_TerrainTile200Boxes(benchmark::State& state) {
    Gpu* gpu = bench::StartDrawing(state, "bench_terrain");
    if (!gpu) return;
    // The quality level outlives this run, so it is put back at the end for whatever runs next.
    const int savedQuality = engine::Application::qualityLevel();
    engine::Application::setQualityLevel(static_cast<int>(state.range(0)));
    engine::Material sky(engine::Shader::Find("Sky"), "sky");
    // The settings keep the address of a local material, which is why Reset is called before this
    // function returns.
    engine::RenderSettings::skyMaterial = &sky;
    engine::RenderSettings::ambientMode = engine::AmbientMode::Sky;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = 300;
    engine::RenderSettings::fogEndDistance = 1500;

    auto& tile = engine::GameObject::Create("Terrain 4");
    auto& data = tile.AddComponent<engine::TerrainData>();
    data.SetHeights(TileHeights(), kResolution, kTileSize, kTileSize);
    std::vector<std::unique_ptr<engine::Texture>> layers;
    layers.push_back(LayerTexture({0.30f, 0.55f, 0.18f, 1}, 1));   // grass
    layers.push_back(LayerTexture({0.42f, 0.45f, 0.22f, 1}, 2));   // hill grass
    layers.push_back(LayerTexture({0.50f, 0.48f, 0.46f, 1}, 3));   // rock
    layers.push_back(LayerTexture({0.80f, 0.74f, 0.55f, 1}, 4));   // sand
    // These are raw pointers; the layers vector owns the textures and has to outlive the drawing.
    data.layers = {{layers[0].get(), 8}, {layers[1].get(), 10}, {layers[2].get(), 12}, {layers[3].get(), 6}};
    // Needs the heights set above, since the weights are computed from them.
    data.SetAlphamaps(TileWeights(data, 512), 512);
    auto& terrain = tile.AddComponent<engine::Terrain>();
    terrain.data = &data;

    // A driver's eye 2 m over the ground near the tile's middle, looking along +x.
    const engine::Vec3 eye(1200, data.GetHeight(1200, 1500) + 2.0f, 1500);
    auto& camObject = engine::GameObject::Create("Camera");
    camObject.transform().setPosition(eye);
    camObject.transform().LookAt(eye + engine::Vec3(100, -8, 20));
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.clearMode = engine::CameraClear::Sky;
    // Beyond the fog's end at 1500 m, so the far clip falls where the fog has already closed.
    cam.farClip = 2000;

    auto& sun = engine::GameObject::Create("Sun");
    sun.transform().setEulerAngles({40, 60, 0});
    auto& sunLight = sun.AddComponent<engine::Light>();
    sunLight.type = engine::LightType::Directional;
    sunLight.color = {1, 0.95f, 0.85f, 1};
    std::vector<std::unique_ptr<engine::Material>> paints;
    for (int i = 0; i < 4; ++i) {
        paints.push_back(std::make_unique<engine::Material>(engine::Shader::Find("Lit"), "paint"));
        // Goes from bluish (0.3, 0.5, 0.9) at i = 0 to orange (0.9, 0.5, 0.3) at i = 3.
        paints.back()->setColor({0.3f + 0.2f * static_cast<float>(i), 0.5f, 0.9f - 0.2f * static_cast<float>(i), 1});
    }
    // 200 boxes in a 20 x 10 field ahead of the camera, standing on the ground.
    for (int z = 0; z < 10; ++z) {
        for (int x = 0; x < 20; ++x) {
            // Spans x 1215 to 1329 and z 1470 to 1524, well inside the tile, so each height lookup
            // has ground under it.
            const float bx = eye.x + 15.0f + 6.0f * static_cast<float>(x), bz = eye.z - 30.0f + 6.0f * static_cast<float>(z);
            auto& o = engine::GameObject::Create("Box");
            // The 1 m lift is half the box's scale of 2, applied to the ground height under its
            // centre.
            o.transform().setPosition({bx, data.GetHeight(bx, bz) + 1.0f, bz});
            o.transform().setEulerAngles({0, 17.0f * static_cast<float>(x + z), 0});
            o.transform().setLocalScale(engine::Vec3(2.0f));
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.mesh = engine::Mesh::Builtin("Cube");
            r.setSharedMaterial(paints[static_cast<std::size_t>(x + z) % paints.size()].get());
        }
    }
    engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);   // builds and uploads the tile once
    const double median = bench::Median(bench::FrameTimesMs(state));
    state.counters["median_ms"] = median;
    state.counters["fps"] = median > 0 ? 1000.0 / median : 0;
    state.counters["ratio_to_clear"] = clearMedianMs > 0 ? median / clearMedianMs : 0;
    state.counters["draw_calls"] = gpu->renderer->stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(gpu->renderer->stats().triangles);
    // The terrain component belongs to the scene, so its stats are read before Shutdown.
    state.counters["patches_drawn"] = terrain.stats().drawn;
    state.counters["terrain_triangles"] = static_cast<double>(terrain.stats().triangles);
    // The level in the name keeps the three runs from overwriting each other's picture.
    gpu->renderer->Screenshot(std::filesystem::path(LINTAS_DATA_DIR).parent_path() / "screenshots" /
                              ("terrain-bench-quality-" + std::to_string(state.range(0)) + ".png"));
    // Settings and scene are cleared while the sky, textures and paints they point to are still
    // alive.
    engine::RenderSettings::Reset();
    engine::MainLoop::Shutdown();
    engine::Application::setQualityLevel(savedQuality);
}
BENCHMARK(BM_TerrainTile200Boxes)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
