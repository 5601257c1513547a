// The cost of the life along the roads in a headless frame (no drawing): 200 of them on one
// stretch of town and country road, as the world's builder makes them — 120 people walking
// the pavements, 30 cyclists, 30 cattle and goats grazing and 20 cows led along — with the
// player's vehicle and 40 traffic cars standing among them, so every follower asks whether
// a vehicle is in its way; each look's states kept once, as the tiles keep them. The target:
// at most 0.3 ms a frame for the 200.
//   BM_AmbienceFrame/0    the same frame with the vehicles and no walkers (the floor);
//   BM_AmbienceFrame/200  with them.
#include "content/common/Assets.h"
#include "content/figures/Animals.h"
#include "content/figures/Bicycle.h"
#include "content/figures/Figures.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "trips/WaypointMover.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60;

GameObject& Vehicle(const char* tag, Vec3 at) {
    GameObject& o = GameObject::Create(tag);
    o.setTag(tag);
    o.transform().setPosition(at);
    o.transform().setRotation(engine::Euler(0, 90, 0));
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.setCenter({0, 0.8f, 0});
    box.setSize({1.8f, 1.6f, 4.4f});
    return o;
}

// The tile's way of keeping states: one list per look on an inactive object, played by
// every walker of the look.
struct Shelf {
    GameObject* shelf = nullptr;
    std::map<std::string, engine::AnimationController*> owners;

    void Share(GameObject& walker, const std::string& key) {
        auto* anim = walker.GetComponent<engine::AnimationController>();
        if (!shelf) {
            shelf = &GameObject::Create("Gerak");
            shelf->SetActive(false);
        }
        auto [it, fresh] = owners.try_emplace(key, nullptr);
        if (fresh) {
            it->second = &GameObject::Create(key, &shelf->transform()).AddComponent<engine::AnimationController>();
            it->second->states = std::move(anim->states);
        }
        anim->states.clear();
        anim->statesFrom = it->second;
    }
};

// A way from `a` to `b` and back, the walker set on it.
void Walk(GameObject& walker, Vec3 a, Vec3 b) {
    auto* mover = walker.GetComponent<WaypointMover>();
    for (Vec3 p : {b, a}) {
        GameObject& point = GameObject::Create("Titik");
        point.transform().setPosition(p);
        mover->waypoints.push_back({&point.transform(), "", ""});
    }
    walker.transform().setPosition(a);
}

void BM_AmbienceFrame(benchmark::State& state) {
    engine::MainLoop::Shutdown();
    engine::Application::setHeadless(true);
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "lintas-bench-ambience";
    std::filesystem::remove_all(scratch);
    world::Assets assets(scratch / "resources");

    // A 600 m road along x: cars in both lanes, the player among them.
    Vehicle("Player", {0, 0, -1.75f});
    for (int i = 0; i < 40; ++i) Vehicle("Car", {-300.0f + 15.0f * static_cast<float>(i), 0, (i % 2) ? 1.75f : -1.75f});

    Shelf shelf;
    if (state.range(0) > 0) {
        const auto& looks = world::figures::Looks();
        const auto& animals = world::figures::AnimalLooks();
        for (int i = 0; i < 120; ++i) {
            const auto& look = looks[static_cast<std::size_t>(i) % looks.size()];
            GameObject& w = world::figures::BuildPedestrian(assets, look, world::figures::MakeMeshes(assets, look), "Pejalan", nullptr, 1.3f);
            const float x = -300.0f + 5.0f * static_cast<float>(i), z = (i % 2) ? 6.0f : -6.0f;
            Walk(w, {x, 0.15f, z}, {x + 40.0f, 0.15f, z});
            shelf.Share(w, "Pejalan " + look.name);
        }
        for (int i = 0; i < 30; ++i) {
            const auto& rider = looks[static_cast<std::size_t>(i) % 2 == 0 ? 0 : 4];
            GameObject& c = world::figures::BuildCyclist(assets, rider, "Pesepeda", nullptr);
            shelf.Share(c, "Pesepeda " + rider.name);
            const float x = -300.0f + 20.0f * static_cast<float>(i), z = (i % 2) ? 4.4f : -4.4f;
            Walk(c, {x, 0, z}, {x + 200.0f, 0, z});
        }
        for (int i = 0; i < 30; ++i) {
            const auto& look = animals[static_cast<std::size_t>(i) % animals.size()];
            GameObject& a = world::figures::BuildGrazer(assets, look, "Ternak", nullptr);
            shelf.Share(a, "Ternak " + look.name);
            a.transform().setPosition({-300.0f + 20.0f * static_cast<float>(i), 0, 20.0f});
        }
        for (int i = 0; i < 20; ++i) {
            const auto& look = animals[static_cast<std::size_t>(i) % 2];
            GameObject& cow = world::figures::BuildWalkingCow(assets, look, "Sapi", nullptr, 0.7f);
            shelf.Share(cow, "Ternak " + look.name);
            const float x = -300.0f + 30.0f * static_cast<float>(i);
            Walk(cow, {x, 0, 30.0f}, {x + 40.0f, 0, 30.0f});
        }
    }
    engine::MainLoop::RunFrames(60, kFrame);   // every state bound, the vehicles looked up
    for (auto _ : state) engine::MainLoop::RunFrame(kFrame);
    state.counters["walkers"] = static_cast<double>(state.range(0));
    engine::MainLoop::Shutdown();
    std::filesystem::remove_all(scratch);
}
BENCHMARK(BM_AmbienceFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
