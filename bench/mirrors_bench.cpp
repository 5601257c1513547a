// What the minimap and the mirrors cost: "Play" from a fresh store drawn by the GL renderer
// offscreen at 1280 x 720 with the HUD, seen from the driver's seat (the only view that draws
// the mirrors, so the dearest one), with and without the picture cameras. The two runs take
// turns in rounds of 120 frames on the same stretch of the drive, so traffic and the view
// change alike for both. Frame times are the wall time of RunFrame (an offscreen frame waits
// for the GPU to finish the frame before it), ms.
//
// Counters: median and mean frame with the cameras off and on, the added share of the
// frame, added_pct = (on - off) / off x 100, of the medians (the target is under 25 %), and
// the draw calls a frame with the pictures off and, on, by the frame's place in the turn of
// four the picture cameras share (calls_on_0 .. calls_on_3).
#include "cameras/CameraController.h"
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Font.h"
#include "engine/time/Time.h"
#include "engine/ui/UiSystem.h"

#include "support/DrawnGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 300;   // the drive's start: tile load and fade
constexpr int kRounds = 6;
constexpr int kRoundFrames = 120;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

void BM_MirrorsAndMinimap(benchmark::State& state) {
    bench::DrawnGame game("lintas-mirrors-bench", true);
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    engine::GlRenderer* renderer = game.renderer.get();

    std::vector<double> off, on;
    // Draw calls a frame: with the pictures off, and on by the frame's place in the four-frame
    // turn (mirror left, right, interior, minimap with the game's defaults).
    double callsOff = 0;
    int framesOff = 0;
    std::array<double, 4> callsOn{};
    std::array<int, 4> framesOn{};
    for (auto _ : state) {
        engine::SceneManager::LoadScene("Play");
        engine::MainLoop::RunFrame(0.0f);
        for (int i = 0; i < kSettleFrames; ++i) engine::MainLoop::RunFrame(kFrame);
        engine::GameObject* mainCamera = engine::FindWithTag("MainCamera");
        engine::GameObject* mirrors = engine::FindByName("KameraSpion");
        engine::GameObject* map = engine::FindByName("MinimapCamera");
        if (!mainCamera || !mirrors || !map) {
            state.SkipWithError("the Play scene has no MainCamera, KameraSpion or MinimapCamera");
            break;
        }
        if (auto* rig = mainCamera->GetComponent<CameraController>()) rig->CameraSopir();
        for (int round = 0; round < 2 * kRounds; ++round) {
            const bool pictures = round % 2 == 1;
            mirrors->SetActive(pictures);
            map->SetActive(pictures);
            engine::MainLoop::RunFrame(kFrame);   // the switch itself is not timed
            for (int i = 0; i < kRoundFrames; ++i) {
                const auto begin = std::chrono::steady_clock::now();
                engine::MainLoop::RunFrame(kFrame);
                (pictures ? on : off)
                    .push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
                const double calls = renderer->stats().drawCalls;
                if (pictures) {
                    const auto turn = static_cast<std::size_t>(engine::Time::frameCount() % 4);
                    callsOn[turn] += calls;
                    ++framesOn[turn];
                } else {
                    callsOff += calls;
                    ++framesOff;
                }
            }
        }
    }
    const double offMedian = Median(off), onMedian = Median(on);
    state.counters["off_median_ms"] = offMedian;
    state.counters["on_median_ms"] = onMedian;
    state.counters["off_mean_ms"] = Mean(off);
    state.counters["on_mean_ms"] = Mean(on);
    state.counters["added_pct"] = offMedian > 0 ? (onMedian - offMedian) / offMedian * 100.0 : 0;
    state.counters["calls_off"] = framesOff ? callsOff / framesOff : 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const double calls = framesOn[i] ? callsOn[i] / framesOn[i] : 0;
        state.counters["calls_on_" + std::to_string(i)] = calls;
        std::printf("draw calls a frame, turn %zu: %.0f (off: %.0f)\n", i, calls, framesOff ? callsOff / framesOff : 0);
    }
    std::printf("minimap and mirrors: frame median %.2f ms without, %.2f ms with (+%.1f %%); mean %.2f / %.2f ms\n",
                offMedian, onMedian, offMedian > 0 ? (onMedian - offMedian) / offMedian * 100.0 : 0, Mean(off), Mean(on));

}
BENCHMARK(BM_MirrorsAndMinimap)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
