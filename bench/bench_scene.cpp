// Frame dispatch and template cloning on the headless engine.
#include "engine/app/MainLoop.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>

namespace {

// A component with the usual per-frame and per-step work of a small game component.
class BenchTicker : public engine::Behaviour {
public:
    float speed = 1.0f;
    engine::GameObject* other = nullptr;
    float accumulated = 0;
    static void Reflect(engine::Reflector<BenchTicker>& r) {
        r.field("speed", &BenchTicker::speed);
        r.field("other", &BenchTicker::other);
    }

protected:
    void OnFrame() override { accumulated += speed; }
    void OnPhysicsStep() override { accumulated -= speed * 0.5f; }
};
ENGINE_REGISTER_TYPE(BenchTicker)

// One frame (1/60 s, so about one physics step) with 10,000 ticking components on 1,000
// objects.
void BM_FrameDispatch10k(benchmark::State& state) {
    engine::MainLoop::Shutdown();
    for (int i = 0; i < 1000; ++i) {
        auto& o = engine::GameObject::Create("Ticker");
        for (int k = 0; k < 10; ++k) o.AddComponent<BenchTicker>();
    }
    engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);  // starts
    for (auto _ : state) engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);
    state.counters["components"] = 10000;
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_FrameDispatch10k)->Unit(benchmark::kMicrosecond);

// An input stage: steps before the others in each physics step.
class BenchInputTicker : public BenchTicker {
protected:
    int physicsStepOrder() const override { return engine::PhysicsStepOrder::kInput; }
};
ENGINE_REGISTER_TYPE(BenchInputTicker)

// The same 10,000 components with one in ten an input stage: each physics step walks the
// tick list once per order (here two).
void BM_FrameDispatch10kTwoStepOrders(benchmark::State& state) {
    engine::MainLoop::Shutdown();
    for (int i = 0; i < 1000; ++i) {
        auto& o = engine::GameObject::Create("Ticker");
        o.AddComponent<BenchInputTicker>();
        for (int k = 1; k < 10; ++k) o.AddComponent<BenchTicker>();
    }
    engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);  // starts
    for (auto _ : state) engine::MainLoop::RunFrame(engine::MainLoop::kDefaultDelta);
    state.counters["components"] = 10000;
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_FrameDispatch10kTwoStepOrders)->Unit(benchmark::kMicrosecond);

// Instantiating a 50-object template (a vehicle-sized hierarchy) and destroying the copy.
void BM_Instantiate50(benchmark::State& state) {
    engine::MainLoop::Shutdown();
    auto& root = engine::GameObject::Create("Template");
    std::vector<engine::GameObject*> parts{&root};
    for (int i = 1; i < 50; ++i) {
        auto& part = engine::GameObject::Create("Part" + std::to_string(i), &parts[static_cast<std::size_t>(i / 4)]->transform());
        auto& t = part.AddComponent<BenchTicker>();
        t.other = parts[static_cast<std::size_t>(i / 2)];
        parts.push_back(&part);
    }
    root.SetActive(false);
    for (auto _ : state) {
        engine::GameObject& copy = engine::Instantiate(root, {1, 0, 0}, engine::Quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(&copy);
        engine::DestroyNow(&copy);
    }
    engine::MainLoop::Shutdown();
}
BENCHMARK(BM_Instantiate50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
