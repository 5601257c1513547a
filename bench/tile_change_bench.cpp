// A drive's tile changes on the built world, with no window: "Play" starts in city 1, and
// the vehicle rolls into a tile's edge sensor three times: east into tile 2, west back into
// tile 1, east into tile 2 again, so the first and the last change bring in the same tile.
// For each change the go-on dialog is confirmed (TombolNextMap) and every frame is timed
// until the old tile has been unloaded. Reports the longest of those frames and the
// process's peak resident size (VmHWM) and current size (VmRSS) after each change, in MB:
// the drive should stay under 50 ms a frame and 400 MB, the last change no bigger than the
// first.
//
// Two clocks: `virtual` is the tests' deterministic headless loop, where the main thread
// waits for the tile file's read and only the object count limits a frame's building;
// `real` is the game's, where the read runs beside the frames and building stops at the
// scene manager's time budget (frameBudgetSeconds). Neither renders.
// The world's shared numbers are header-only; this program does not link the world builder.
#include "../content/common/WorldPlan.h"
#include "core/GameManager.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kChanges = 3;
struct Change {
    int from, to;
    bool east;
};
constexpr Change kRoute[kChanges] = {{1, 2, true}, {2, 1, false}, {1, 2, true}};

std::string TileName(int tile) { return "Terrain " + std::to_string(tile); }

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

// Frames until `done` holds, for `seconds` of game time and of wall time, whichever ends
// later: on the real clock a frame of the loop takes far less wall time than its game time.
bool RunUntil(const std::function<bool()>& done, double seconds) {
    const auto wallLimit = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (double game = 0; game < seconds || std::chrono::steady_clock::now() < wallLimit; game += kFrame) {
        if (done()) return true;
        engine::MainLoop::RunFrame(kFrame);
    }
    return done();
}

bool Gone(const std::string& scene) {
    const engine::Scene* s = engine::SceneManager::GetScene(scene);
    return !s || s->roots().empty();
}

void BM_TileChanges(benchmark::State& state) {
    const bool realClock = state.range(0) == 1;
    engine::MainLoop::Shutdown();
    engine::Application::setHeadless(!realClock);
    engine::Paths::SetDataDir(LINTAS_DATA_DIR);
    const std::filesystem::path user = std::filesystem::temp_directory_path() / "lintas-tile-change-bench";
    std::filesystem::remove_all(user);
    std::filesystem::create_directories(user);
    engine::Paths::SetUserDir(user);
    engine::SettingsStore::ResetInstance();   // a fresh store: city 1, vehicle 0
    if (!engine::SceneManager::SceneExists("Play") || !engine::SceneManager::SceneExists(TileName(2))) {
        state.SkipWithError("no Play or tile scenes in " LINTAS_DATA_DIR " (build the world first)");
        return;
    }

    double longestMs = 0;
    double hwm[kChanges] = {}, rss[kChanges] = {};
    int frames[kChanges] = {};
    for (auto _ : state) {
        engine::SceneManager::LoadScene("Play");
        engine::MainLoop::RunFrame(kFrame);
        engine::GameObject* controller = engine::FindWithTag("GameController");
        GameManager* gm = controller ? controller->GetComponent<GameManager>() : nullptr;
        if (!gm || !gm->player || !gm->PanelLoadingMap || !gm->CanvasLoading) {
            state.SkipWithError("the Play scene has no controller, vehicle, go-on dialog or loading screen");
            return;
        }
        if (!RunUntil([&] { return engine::SceneManager::IsLoaded(TileName(1)) && !gm->CanvasLoading->activeSelf(); }, 60)) {
            state.SkipWithError("the start tile did not load");
            return;
        }
        for (int change = 0; change < kChanges; ++change) {
            const Change& c = kRoute[change];
            // 40 m before the edge on the keep-left lane of the way it goes, rolling at 12 m/s.
            const float x = c.east ? world::TileEastX(c.from) - 40.0f : world::TileWestX(c.from) + 40.0f;
            const float lane = (world::kMainLanes[world::TileIndex(c.from)] == 4 ? 1.5f : 0.5f) * world::kLaneWidth;
            gm->player->transform().SetPositionAndRotation(
                {x, world::RoadSurfaceY(c.from, x) + 0.6f, world::MainRoadZ() + (c.east ? lane : -lane)},
                engine::Euler(0, c.east ? 90.0f : 270.0f, 0));
            if (auto* body = gm->player->GetComponent<engine::RigidBody>()) body->setVelocity({c.east ? 12.0f : -12.0f, 0, 0});
            state.PauseTiming();
            const bool asked = RunUntil([&] { return gm->PanelLoadingMap->activeSelf(); }, 20);
            state.ResumeTiming();
            if (!asked) {
                state.SkipWithError(("no go-on dialog at the edge of " + TileName(c.from)).c_str());
                return;
            }
            gm->TombolNextMap();
            const std::string old = TileName(c.from);
            while (!Gone(old) || gm->TileChangeRunning()) {
                const auto begin = std::chrono::steady_clock::now();
                engine::MainLoop::RunFrame(kFrame);
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
                longestMs = std::max(longestMs, ms);
                if (++frames[change] > 36000) {
                    state.SkipWithError((old + " was never unloaded").c_str());
                    return;
                }
            }
            if (!engine::SceneManager::IsLoaded(TileName(c.to))) {
                state.SkipWithError(("the change did not bring in " + TileName(c.to)).c_str());
                return;
            }
            hwm[change] = StatusMb("VmHWM");
            rss[change] = StatusMb("VmRSS");
        }
    }
    state.counters["longest_frame_ms"] = longestMs;
    for (int change = 0; change < kChanges; ++change) {
        const std::string n = std::to_string(change + 1);
        state.counters["frames_" + n] = frames[change];
        state.counters["peak_MB_" + n] = hwm[change];
        state.counters["rss_MB_" + n] = rss[change];
    }
    std::printf("tile changes, %s clock: longest frame %.1f ms; peak resident %.0f / %.0f / %.0f MB, resident %.0f / %.0f / %.0f MB\n",
                realClock ? "real" : "virtual", longestMs, hwm[0], hwm[1], hwm[2], rss[0], rss[1], rss[2]);
    engine::MainLoop::Shutdown();
    engine::SettingsStore::ResetInstance();
    std::filesystem::remove_all(user);
}
BENCHMARK(BM_TileChanges)->ArgName("real_clock")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
