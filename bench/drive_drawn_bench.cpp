// A minute of driving drawn by the GL renderer, the way `make run` draws it on a machine with
// no display: "Play" from a fresh store, the pedal key held for 60 s of game time (3600
// frames of 1/60 s), every frame drawn at 1280 x 720 with the HUD. Reports the process's
// peak resident size (VmHWM, MB) over the drive and the frame times as the game lives them
// (wall time of RunFrame, not finished on the GPU): mean, median, 99th percentile and
// longest, ms.
//
//   window:0  offscreen (SDL's offscreen driver, EGL, no window system)
//   window:1  a real window, vsync off; needs a display, e.g.
//             xvfb-run -a build/bench/drive_drawn_bench --benchmark_filter=window:1
//             (skipped when SDL_VIDEODRIVER=offscreen or no display is reachable)
//
// The peak is reset (/proc/self/clear_refs) before each drive, so both arguments can run in
// one process; where the reset is refused the counter `peak_reset` reads 0 and the second
// peak includes the first.
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

#include "support/DrawnGame.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kDriveFrames = 3600;   // 60 s of game time

// A line of /proc/self/status in MB ("VmHWM:  123456 kB").
double StatusMb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) return std::strtod(line.c_str() + prefix.size(), nullptr) / 1024.0;
    }
    return 0;
}

// Writing 5 to clear_refs sets the peak back to the current resident size (Linux ≥ 4.0).
bool ResetPeak() {
    std::ofstream refs("/proc/self/clear_refs");
    refs << "5";
    refs.flush();
    return static_cast<bool>(refs);
}

double Percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    const auto i = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(i, sorted.size() - 1)];
}

void BM_DriveDrawn(benchmark::State& state) {
    const bool realWindow = state.range(0) == 1;
    if (realWindow) {
        const char* driver = std::getenv("SDL_VIDEODRIVER");
        if ((driver && std::strcmp(driver, "offscreen") == 0) || !engine::Window::DisplayAvailable()) {
            state.SkipWithError("no display for a real window (run under xvfb-run -a, without SDL_VIDEODRIVER=offscreen)");
            return;
        }
    }
    bench::DrawnGame game("lintas-drive-drawn-bench", !realWindow);
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }

    const bool peakReset = ResetPeak();
    std::vector<double> ms;
    ms.reserve(kDriveFrames);
    for (auto _ : state) {
        engine::SceneManager::LoadScene("Play");
        engine::MainLoop::RunFrame(0.0f);
        engine::Input::SetKey("w", true);
        for (int i = 0; i < kDriveFrames; ++i) {
            const auto begin = std::chrono::steady_clock::now();
            engine::MainLoop::RunFrame(kFrame);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        }
        engine::Input::SetKey("w", false);
    }
    const double peak = StatusMb("VmHWM");
    std::sort(ms.begin(), ms.end());
    const double mean = ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    state.counters["peak_MB"] = peak;
    state.counters["mean_ms"] = mean;
    state.counters["peak_reset"] = peakReset ? 1 : 0;
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["longest_ms"] = ms.empty() ? 0 : ms.back();
    std::printf("drive drawn %s: peak resident %.0f MB; frame mean %.1f ms, median %.1f ms, 99th %.1f ms, "
                "longest %.1f ms\n",
                realWindow ? "in a window" : "offscreen", peak, mean, Percentile(ms, 0.5), Percentile(ms, 0.99),
                ms.empty() ? 0 : ms.back());

}
BENCHMARK(BM_DriveDrawn)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
