// The day-night cycle's frame and the street lights' choice of the lamps nearest the player,
// on the headless engine.
#include "ambience/DayNightCycle.h"
#include "ambience/LampuJalan.h"
#include "ambience/StreetLights.h"
#include "engine/app/MainLoop.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

namespace {

// A night frame with `heads` street-lamp heads on a 50 m grid around the player, six lights
// to lend, and the nearest heads chosen again every frame (the scene's choice runs every
// 0.25 s: this is the worst case).
void BM_StreetLightsNightFrame(benchmark::State& state) {
    engine::MainLoop::Shutdown();
    const int heads = static_cast<int>(state.range(0));
    for (int i = 0; i < heads; ++i) {
        auto& h = engine::GameObject::Create("Lampu");
        h.transform().setPosition({50.0f * static_cast<float>(i % 20) - 500.0f, 9.0f, 50.0f * static_cast<float>(i / 20) - 250.0f});
        h.AddComponent<LampuJalan>();
    }
    auto& player = engine::GameObject::Create("Player");
    player.setTag("Player");
    auto& cycleObject = engine::GameObject::Create("DayNight");
    auto& sun = engine::GameObject::Create("Sun", &cycleObject.transform());
    sun.AddComponent<engine::Light>().type = engine::LightType::Directional;
    auto& cycle = cycleObject.AddComponent<DayNightCycle>();
    cycle.hour = 20;
    auto& lampsObject = engine::GameObject::Create("LampuJalan");
    auto& street = lampsObject.AddComponent<StreetLights>();
    street.glowMaterial.clear();
    street.repickEvery = 0;
    street.reach = 160;
    for (int i = 0; i < 6; ++i) street.lights.push_back(&engine::GameObject::Create("Light").AddComponent<engine::Light>());
    engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);  // starts
    float x = 0;
    for (auto _ : state) {
        x += 0.3f;
        player.transform().setPosition({x - 300.0f * static_cast<float>(static_cast<int>(x / 300.0f)), 0, 0});
        engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);
    }
    state.counters["heads"] = heads;
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_StreetLightsNightFrame)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
