// Frame time of the GL renderer offscreen at 1280 x 720 (software rendering on these
// machines): a demo scene of ~200 lit boxes under a sun, 8 point lights and a sky, against a
// frame that only clears. Each iteration is one whole main-loop frame, finished on the GPU;
// the median frame time and frames per second are the counters to read.
#include "engine/app/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"

#include "support/BenchWorld.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using bench::Gpu;

void AddCamera() {
    auto& o = engine::GameObject::Create("Camera");
    o.transform().setPosition({0, 12, -30});
    o.transform().LookAt({0, 0, 10});
    o.AddComponent<engine::Camera>().clearMode = engine::CameraClear::Sky;
}

// Timed frames, reported as the median and the frame rate it makes.
void TimeFrames(benchmark::State& state) {
    const double median = bench::Median(bench::FrameTimesMs(state));
    state.counters["median_ms"] = median;
    state.counters["fps"] = median > 0 ? 1000.0 / median : 0;
}

void BM_ClearOnlyFrame(benchmark::State& state) {
    if (!bench::StartDrawing(state, "bench_render")) return;
    bench::ClearOnlyScene();
    TimeFrames(state);
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_ClearOnlyFrame)->Unit(benchmark::kMillisecond);

void BM_DemoScene200Draws(benchmark::State& state) {
    Gpu* gpu = bench::StartDrawing(state, "bench_render");
    if (!gpu) return;
    engine::Material sky(engine::Shader::Find("Sky"), "sky");
    engine::RenderSettings::skyMaterial = &sky;
    engine::RenderSettings::ambientMode = engine::AmbientMode::Sky;
    engine::RenderSettings::fog = true;
    AddCamera();
    auto& sun = engine::GameObject::Create("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    auto& sunLight = sun.AddComponent<engine::Light>();
    sunLight.type = engine::LightType::Directional;
    sunLight.color = {1, 0.95f, 0.85f, 1};
    for (int i = 0; i < 8; ++i) {
        auto& o = engine::GameObject::Create("Lamp");
        o.transform().setPosition({-14.0f + 4.0f * static_cast<float>(i), 2, 4.0f * static_cast<float>(i % 3)});
        auto& l = o.AddComponent<engine::Light>();
        l.range = 9;
        l.intensity = 2;
        l.color = engine::Color(i % 2 ? 1.0f : 0.3f, 0.6f, i % 2 ? 0.3f : 1.0f);
    }
    std::vector<std::unique_ptr<engine::Material>> paints;
    for (int i = 0; i < 4; ++i) {
        paints.push_back(std::make_unique<engine::Material>(engine::Shader::Find("Lit"), "paint"));
        paints.back()->setColor({0.3f + 0.2f * static_cast<float>(i), 0.5f, 0.9f - 0.2f * static_cast<float>(i), 1});
    }
    auto ground = engine::Mesh::Plane(80, 8);
    {
        auto& g = engine::GameObject::Create("Ground");
        auto& r = g.AddComponent<engine::MeshRenderer>();
        r.mesh = ground.get();
        r.setSharedMaterial(paints[0].get());
    }
    for (int z = 0; z < 14; ++z) {
        for (int x = 0; x < 14; ++x) {
            auto& o = engine::GameObject::Create("Box");
            o.transform().setPosition({-19.5f + 3.0f * static_cast<float>(x), 0.75f, -5.0f + 3.0f * static_cast<float>(z)});
            o.transform().setEulerAngles({0, 17.0f * static_cast<float>(x + z), 0});
            o.transform().setLocalScale(engine::Vec3(1.5f));
            auto& r = o.AddComponent<engine::MeshRenderer>();
            r.mesh = engine::Mesh::Builtin("Cube");
            r.setSharedMaterial(paints[static_cast<std::size_t>(x + z) % paints.size()].get());
        }
    }
    engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);
    TimeFrames(state);
    state.counters["draw_calls"] = gpu->renderer->stats().drawCalls;
    // The picture beside the build's data folder, to see what was measured.
    gpu->renderer->Screenshot(std::filesystem::path(LINTAS_DATA_DIR).parent_path() / "screenshots" / "bench-render-demo.png");
    engine::RenderSettings::Reset();
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_DemoScene200Draws)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
