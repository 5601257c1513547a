// The traffic's own costs on the built world's car templates ("Traffic/", "TrafficSlow/"):
//   BM_PoolCreation   the pool of the Play scene made once: 4 copies of every template;
//   BM_TrafficFrame   one 0.02 s frame with 40 AI cars driving a long two-lane road (no
//                     spawn pass in the measured frames): rays, throttle, steering, the cap,
//                     the physics step under them;
//   BM_SpawnPass      one periodic pass over a four-lane path of 500 points whose ring holds
//                     every point (the pool is empty, so each point costs its overlap query).
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficPoint.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 0.02f;

bool Start(benchmark::State& state) {
    engine::MainLoop::Shutdown();
    engine::Application::setHeadless(true);
    engine::Paths::SetDataDir(LINTAS_DATA_DIR);
    if (engine::Resources::LoadAllTemplates("Traffic/").empty()) {
        state.SkipWithError("no traffic car templates in " LINTAS_DATA_DIR " (build the world first)");
        return false;
    }
    return true;
}

Kavra::ObjectPooler& Pool(int amount) {
    GameObject& o = GameObject::Create("ObjectPooler");
    o.SetActive(false);
    auto& pool = o.AddComponent<Kavra::ObjectPooler>();
    pool.amountCar = amount;
    o.SetActive(true);
    return pool;
}

void Ground() {
    GameObject& o = GameObject::Create("Ground");
    o.transform().setPosition({-3000, 0, -3000});
    o.AddComponent<engine::TerrainCollider>().SetHeights({0, 0, 0, 0}, 2, 6000, 6000);
}

GameObject& Player(Vec3 at) {
    GameObject& o = GameObject::Create("Player");
    o.setTag("Player");
    o.transform().setPosition(at);
    o.AddComponent<engine::RigidBody>().setIsKinematic(true);
    o.AddComponent<engine::BoxCollider>().setSize({2, 2, 5});
    return o;
}

TrafficManager& Path(int points, float step, int lanes, float spacing, Vec3 from) {
    GameObject& o = GameObject::Create("Jalan");
    o.SetActive(false);
    auto& path = o.AddComponent<TrafficManager>();
    path.numberOfWays = lanes;
    path.lineSpacing = spacing;
    for (int i = 0; i < points; ++i) {
        GameObject& p = GameObject::Create("Point", &o.transform());
        p.transform().setPosition(from + Vec3(0, 0, step * static_cast<float>(i)));
        p.AddComponent<TrafficPoint>();
        path.pathPoint.push_back(&p);
    }
    o.SetActive(true);
    return path;
}

void BM_PoolCreation(benchmark::State& state) {
    if (!Start(state)) return;
    for (auto _ : state) {
        Kavra::ObjectPooler& pool = Pool(4);
        benchmark::DoNotOptimize(pool.poolDictionary.size());
        state.PauseTiming();
        engine::DestroyNow(&pool.gameObject());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PoolCreation)->Unit(benchmark::kMillisecond);

void BM_TrafficFrame(benchmark::State& state) {
    if (!Start(state)) return;
    Ground();
    Pool(4);   // 40 cars over the ten templates
    Player({60, 0, 0});
    // Lanes 8 m apart so the fill spaces the cars by its radius only; long enough that none
    // reaches the end while measured.
    TrafficManager& path = Path(400, 10, 2, 4, {0, 0, -450});
    path.spawnPeriod = 1e6f;
    engine::MainLoop::RunFrames(50, kFrame);   // placed and rolling
    state.counters["cars"] = static_cast<double>(path.cars().size());
    for (auto _ : state) engine::MainLoop::RunFrame(kFrame);
}
BENCHMARK(BM_TrafficFrame)->Unit(benchmark::kMicrosecond);

void BM_SpawnPass(benchmark::State& state) {
    if (!Start(state)) return;
    Ground();
    Kavra::ObjectPooler::Instance();   // an empty pool: no car is ever placed
    Player({0, 0, 0});
    // A ring of points 450 m out, all inside the periodic ring.
    GameObject& o = GameObject::Create("Jalan");
    o.SetActive(false);
    auto& path = o.AddComponent<TrafficManager>();
    path.numberOfWays = 4;
    for (int i = 0; i < 500; ++i) {
        const float a = static_cast<float>(i) * 0.72f * engine::kDegToRad;
        GameObject& p = GameObject::Create("Point", &o.transform());
        p.transform().setPosition({450 * std::sin(a), 0, 450 * std::cos(a)});
        path.pathPoint.push_back(&p);
    }
    path.loopPath = true;
    o.SetActive(true);
    for (auto _ : state) path.SpawnTraffic();
}
BENCHMARK(BM_SpawnPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
