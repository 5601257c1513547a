// Loading a terrain tile beside the driving scene, as the drive does at a tile edge: the
// additive, asynchronous load of "Terrain N" from the build's data folder on the headless
// engine, frame by frame until it reports done, then its unload. Reports the frames the load
// took besides the time.
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_LoadTile(benchmark::State& state) {
    const std::string scene = "Terrain " + std::to_string(state.range(0));
    engine::MainLoop::Shutdown();
    engine::Application::setHeadless(true);
    engine::Paths::SetDataDir(LINTAS_DATA_DIR);
    if (!engine::SceneManager::SceneExists(scene)) {
        state.SkipWithError(("no " + scene + " in " LINTAS_DATA_DIR " (build the world first)").c_str());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        auto load = engine::SceneManager::LoadSceneAsync(scene);
        frames = 0;
        while (load && !load->isDone() && frames < 100000) {
            engine::MainLoop::RunFrame(kFrame);
            ++frames;
        }
        state.PauseTiming();
        auto unload = engine::SceneManager::UnloadSceneAsync(scene);
        while (unload && !unload->isDone()) engine::MainLoop::RunFrame(kFrame);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames;
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_LoadTile)->DenseRange(1, 8)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
