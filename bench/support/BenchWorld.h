// Pieces the benchmark programs share: an offscreen GL context at 1280×720, timed frames, and
// a rolling 1025² terrain collider.
#pragma once
#include "engine/app/MainLoop.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace bench {

struct Gpu {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
};

// The context is made once per program and kept; null (with one line saying why) when no
// GL context can be made here.
inline Gpu* OpenGpu(const char* program) {
    static Gpu* gpu = [program] {
        auto* g = new Gpu;
        try {
            engine::WindowSettings s;
            s.offscreen = true;
            s.width = 1280;
            s.height = 720;
            g->window = std::make_unique<engine::Window>(s);
            g->renderer = std::make_unique<engine::GlRenderer>(*g->window);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: no GL: %s\n", program, e.what());
            g->renderer.reset();
        }
        return g;
    }();
    return gpu->renderer ? gpu : nullptr;
}

// The context with an empty world and its renderer installed, for a benchmark that draws;
// null, with the benchmark marked skipped, when there is no GL here.
inline Gpu* StartDrawing(benchmark::State& state, const char* program) {
    Gpu* gpu = OpenGpu(program);
    if (!gpu) {
        state.SkipWithError("no GL context");
        return nullptr;
    }
    engine::MainLoop::Shutdown();
    gpu->renderer->Install();
    return gpu;
}

// Frames until the state stops asking, each timed to the end of the GPU's work:
// milliseconds, sorted (the median is the middle one).
inline std::vector<double> FrameTimesMs(benchmark::State& state) {
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);
        glFinish();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

inline double Median(const std::vector<double>& sorted) { return sorted.empty() ? 0 : sorted[sorted.size() / 2]; }

// The floor of a frame's cost: one camera that only clears, after one frame to settle.
inline void ClearOnlyScene() {
    auto& o = engine::GameObject::Create("Camera");
    o.AddComponent<engine::Camera>().clearMode = engine::CameraClear::Color;
    engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);
}

// A 1025² height map over 1 km², rolling hills up to ±6 m (the size of a streamed tile).
inline void MakeTerrainCollider() {
    const int n = 1025;
    std::vector<float> heights(static_cast<std::size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            heights[static_cast<std::size_t>(z * n + x)] =
                6.0f * std::sin(static_cast<float>(x) * 0.013f) * std::cos(static_cast<float>(z) * 0.011f);
    auto& t = engine::GameObject::Create("Terrain").AddComponent<engine::TerrainCollider>();
    t.transform().setPosition({-512, 0, -512});
    t.SetHeights(std::move(heights), n, 1024, 1024);
}

}  // namespace bench
