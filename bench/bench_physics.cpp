// Physics steps on the headless engine: the driving world's ground with boxes on it, and
// trigger bookkeeping with many zones. Each iteration is one 0.02 s physics step (Bullet's
// step plus the syncs and events around it); the median is the figure to watch.
//
// Raycast vehicles are not in these worlds yet: they come with the vehicle package, which
// will add its own case on top of this ground.
#include "engine/app/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include "support/BenchWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace engine;

class Zone : public Behaviour {
public:
    int events = 0;
    void OnZoneEnter(Collider&) override { ++events; }
    void OnZoneStay(Collider&) override { ++events; }
    void OnZoneExit(Collider&) override { ++events; }
};

void Step() { PhysicsWorld::Instance().Step(Time::kPhysicsStep); }

// 100 crates on the terrain: with `moving`, each is driven at about 8 m/s along a slowly
// turning heading (traffic-like speeds over the hills), so none sleeps.
void BM_TerrainWith100Boxes(benchmark::State& state) {
    const bool moving = state.range(0) != 0;
    MainLoop::Shutdown();
    bench::MakeTerrainCollider();
    std::vector<RigidBody*> boxes;
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i % 10) * 8.0f - 36.0f, z = static_cast<float>(i / 10) * 8.0f - 36.0f;
        GameObject& o = GameObject::Create("Crate");
        o.transform().setPosition({x, 10.0f, z});
        o.AddComponent<BoxCollider>().setSize({1.5f, 1, 2.5f});
        auto& rb = o.AddComponent<RigidBody>();
        rb.setMass(200);
        boxes.push_back(&rb);
    }
    for (int i = 0; i < 300; ++i) Step();   // land and settle
    int k = 0;
    for (auto _ : state) {
        if (moving) {
            const float a = static_cast<float>(k) * 0.01f;
            const Vec3 wanted(std::cos(a) * 8.0f, 0, std::sin(a) * 8.0f);   // m/s
            for (RigidBody* b : boxes) {
                Vec3 error = wanted - b->velocity();
                error.y = 0;
                b->AddForce(error * 2.0f, ForceMode::Acceleration);
            }
        }
        ++k;
        Step();
    }
    int asleep = 0;
    for (RigidBody* b : boxes) asleep += b->IsSleeping() ? 1 : 0;
    state.counters["asleep"] = asleep;
    MainLoop::Shutdown();
}
BENCHMARK(BM_TerrainWith100Boxes)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)->ReportAggregatesOnly(true);

// 500 static trigger zones in a 20 × 25 grid and 8 bodies driving through the rows.
void BM_TriggerBookkeeping500(benchmark::State& state) {
    MainLoop::Shutdown();
    for (int i = 0; i < 500; ++i) {
        GameObject& o = GameObject::Create("Zone");
        o.transform().setPosition({static_cast<float>(i % 20) * 10.0f, 0, static_cast<float>(i / 20) * 10.0f});
        auto& box = o.AddComponent<BoxCollider>();
        box.setSize({4, 4, 4});
        box.setIsTrigger(true);
        o.AddComponent<Zone>();
    }
    std::vector<RigidBody*> cars;
    for (int i = 0; i < 8; ++i) {
        GameObject& o = GameObject::Create("Car");
        o.transform().setPosition({-5, 0, static_cast<float>(i * 3) * 10.0f});
        o.AddComponent<BoxCollider>().setSize({1.8f, 1.5f, 4});
        auto& rb = o.AddComponent<RigidBody>();
        rb.setUseGravity(false);
        rb.setDrag(0);
        rb.setVelocity({20, 0, 0});   // 72 km/h along a row of zones
        cars.push_back(&rb);
    }
    Step();
    for (auto _ : state) {
        for (RigidBody* c : cars) {
            if (c->position().x > 200) c->Teleport({-5, 0, c->position().z}, Quat(1, 0, 0, 0), true);
        }
        Step();
    }
    MainLoop::Shutdown();
}
BENCHMARK(BM_TriggerBookkeeping500)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Building the 1025² height field (scene load cost of one tile's ground).
void BM_TerrainBuild1025(benchmark::State& state) {
    MainLoop::Shutdown();
    for (auto _ : state) {
        bench::MakeTerrainCollider();
        Physics::SyncTransforms();
        state.PauseTiming();
        MainLoop::Shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TerrainBuild1025)->Unit(benchmark::kMillisecond)->Iterations(10);


// 300 rays (a frame of traffic: three obstacle rays for each of 100 cars) among 5000 static
// boxes (a tile's buildings, trunks and road pieces), with nothing moved between the rays.
void BM_300RaysAmong5000Statics(benchmark::State& state) {
    MainLoop::Shutdown();
    for (int i = 0; i < 5000; ++i) {
        GameObject& o = GameObject::Create("Static");
        o.transform().setPosition({static_cast<float>(i % 100) * 20.0f, 0, static_cast<float>(i / 100) * 20.0f});
        o.AddComponent<BoxCollider>().setSize({4, 4, 4});
    }
    Physics::SyncTransforms();
    RaycastHit hit;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            const Vec3 from{static_cast<float>(i % 100) * 20.0f + 10.0f, 1, static_cast<float>(i / 3) * 20.0f};
            benchmark::DoNotOptimize(Physics::Raycast(from, {0, 0, 1}, 15, hit));
        }
    }
    MainLoop::Shutdown();
}
BENCHMARK(BM_300RaysAmong5000Statics)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
