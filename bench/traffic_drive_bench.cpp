// The traffic's cost on the built world, headless (no renderer), the way the game runs it:
// "Play" from a fresh store, the start tile "Terrain 1" (the busiest tile: a four-lane
// stretch, four-way and three-way signals, eleven paths), the pool raised to kCopies copies
// of each of the ten car templates so the paths' own start fill hands out well over a
// hundred cars, and the player's vehicle driven east along the main road at about 12 m/s by
// the driving targets (GameInput: throttle, brake, button-mode steering toward the main
// road's lane), braking for a car close ahead.
//
//   BM_DriveFrame      kDriveFrames engine frames of 0.02 s, each with exactly one physics
//                      step. The paths' own periodic passes are switched off once the fill
//                      is done; the benchmark runs a periodic pass over every path itself
//                      every 10 s of game time between two frames (timed on its own:
//                      `pass_ms`). Frames counted in the figures ("clean") are those without
//                      such a pass before them and without a car given back in them.
//                      Counters: the clean frames' CPU time mean and 99th percentile (ms);
//                      the split of a clean frame into the components' physics-step hooks
//                      (wheels, AI drivers, the player's vehicle: `hooks_ms`), the physics
//                      world's step (Bullet and its events: `world_ms`) and the rest (frame
//                      and late-frame hooks, routines: `rest_ms`); the cars handed out (min,
//                      mean); heap allocations per clean frame (operator new and Bullet's
//                      aligned allocations), and where they come from (printed, by the first
//                      game or engine function on each allocation's stack).
//   BM_BareBullet      the physics of the same number of cars with nothing else: Bullet's
//                      raycast vehicle on a box chassis, four wheels, on a flat plane, driven
//                      forward, one 0.02 s step per iteration (mean and 99th percentile, ms).
//   BM_TileSpawnPass   one periodic pass (SpawnTraffic, fill:0) or one start fill (SpawnAwal,
//                      fill:1) over every path of the loaded tile (tile 1 has the most lane
//                      points of the eight: 1428), at the drive's end, with the tile's
//                      colliders loaded and either the drive's cars still on the roads
//                      (empty_roads:0) or every car back in the pool (empty_roads:1). The
//                      pool's ready queues are held back, so every lane point in the pass's
//                      ring costs its clearance test and no car is placed (the same work every
//                      iteration). Counters: the tile's lane points, the points each pass
//                      tests, the cars on the tile.
//   BM_TileFill        the start fill with placing: every car back to the pool, then
//                      SpawnAwal over every path (each iteration), the cars placed counted.
//
// Targets: a clean frame ≤ 2 ms, no allocation by the traffic in a clean frame, a spawn
// pass < 1 ms. Figures are in docs/traffic.md ("Cost").
#include "core/GameManager.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicles/VehicleController.h"
#include "traffic/CarAIController.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"
#include "vehicle/GameInput.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <LinearMath/btAlignedAllocator.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <vector>

// ---- counting allocations -------------------------------------------------------------------
// Every operator new and every Bullet aligned allocation is counted while `gCounting` is set;
// while `gCapturing` is set too, the allocation's call stack is kept (in fixed tables: the
// capture itself allocates nothing) so the sites can be named afterwards.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<bool> gCapturing{false};
std::atomic<long> gAllocations{0};
thread_local bool tInCapture = false;

constexpr int kStackDepth = 24;
struct Site {
    std::array<void*, kStackDepth> frames{};
    int depth = 0;
    long count = 0;
};
constexpr int kMaxSites = 512;
std::array<Site, kMaxSites> gSites;
int gSiteCount = 0;
long gSitesLost = 0;

// This frame's stacks, kept until the frame is known to be clean.
constexpr int kFrameStacks = 256;
std::array<Site, kFrameStacks> gFrameStacks;
int gFrameStackCount = 0;

void Capture() {
    if (tInCapture) return;
    tInCapture = true;
    if (gFrameStackCount < kFrameStacks) {
        Site& s = gFrameStacks[static_cast<std::size_t>(gFrameStackCount++)];
        s.depth = backtrace(s.frames.data(), kStackDepth);
        s.count = 1;
    } else {
        ++gSitesLost;
    }
    tInCapture = false;
}

// Adds the frame's stacks to the sites table (a clean frame) and empties the frame's list.
void KeepFrameStacks(bool keep) {
    for (int f = 0; keep && f < gFrameStackCount; ++f) {
        const Site& stack = gFrameStacks[static_cast<std::size_t>(f)];
        bool found = false;
        for (int i = 0; i < gSiteCount && !found; ++i) {
            Site& s = gSites[static_cast<std::size_t>(i)];
            if (s.depth == stack.depth && std::equal(stack.frames.begin(), stack.frames.begin() + stack.depth, s.frames.begin())) {
                ++s.count;
                found = true;
            }
        }
        if (found) continue;
        if (gSiteCount < kMaxSites) {
            gSites[static_cast<std::size_t>(gSiteCount++)] = stack;
        } else {
            ++gSitesLost;
        }
    }
    gFrameStackCount = 0;
}

void Count() {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gCapturing.load(std::memory_order_relaxed)) Capture();
}

void* BulletAlloc(std::size_t n) {
    Count();
    return std::malloc(n);
}
void BulletFree(void* p) { std::free(p); }
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kFrame = 0.02f;        // s: one physics step in every frame
constexpr int kCopies = 16;            // copies of each car template in the pool
constexpr int kDriveFrames = 3000;     // 60 s of game time
constexpr int kPassEvery = 500;        // frames: a periodic pass every 10 s
constexpr float kCruise = 12.0f;       // m/s, the player's speed along the main road
constexpr float kSteerLookAhead = 15.0f;   // m

double Ms(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

double Mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// The name of the function at a return address, demangled, without its argument list;
// "?" when the program has no symbol for it.
std::string FunctionAt(void* address) {
    char** names = backtrace_symbols(&address, 1);
    std::string line = names && names[0] ? names[0] : "?";
    std::free(names);
    const auto open = line.find('('), plus = line.find('+', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return "?";
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (const auto paren = name.find('('); paren != std::string::npos) name.resize(paren);
    return name;
}

// The first function on a stack that is the game's, the engine's or Bullet's own (not the
// allocator, the standard library or the benchmark), with three of its callers for context.
std::string SiteName(const Site& s) {
    std::vector<std::string> names;
    for (int i = 0; i < s.depth; ++i) names.push_back(FunctionAt(s.frames[static_cast<std::size_t>(i)]));
    const auto ours = [](const std::string& n) {
        return n != "?" && n.rfind("std::", 0) != 0 && n.rfind("__gnu_cxx", 0) != 0 && n.find("operator new") == std::string::npos &&
               n.find("Capture") == std::string::npos && n.find("Count") == std::string::npos &&
               n.find("BulletAlloc") == std::string::npos && n.find("btAligned") == std::string::npos &&
               n.rfind("void std::", 0) != 0;
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!ours(names[i])) continue;
        // Three callers for context, past Bullet's own dispatch.
        std::string site = names[i];
        for (std::size_t k = i + 1, shown = 0; k < names.size() && shown < 3; ++k) {
            if (names[k] == "?" || names[k] == names[k - 1]) continue;
            site += "  <  " + names[k];
            ++shown;
        }
        return site;
    }
    return names.empty() ? "?" : names.front();
}

// ---- the drive ------------------------------------------------------------------------------

struct Drive {
    bool ready = false;
    std::string error;
    GameManager* gm = nullptr;
    GameObject* player = nullptr;
    engine::VehicleController* vehicle = nullptr;
    TrafficManager* mainRoad = nullptr;   // the main road's two-lane path, which the player follows
    std::vector<TrafficManager*> paths;
    std::filesystem::path user;
    // The physics world's step, timed from inside the frame.
    std::chrono::steady_clock::time_point frameStart, worldStart, worldEnd;
};

Kavra::ObjectPooler* Pool() { return engine::Object::IsAlive(Kavra::ObjectPooler::_instance) ? Kavra::ObjectPooler::_instance : nullptr; }

int HandedOut() {
    int n = 0;
    if (Kavra::ObjectPooler* pool = Pool())
        for (const auto& [tag, list] : pool->activeObjects) n += static_cast<int>(list.size());
    return n;
}

bool RunUntil(const std::function<bool()>& done, double seconds) {
    for (double t = 0; t < seconds; t += kFrame) {
        if (done()) return true;
        engine::MainLoop::RunFrame(kFrame);
    }
    return done();
}

// The driving targets for this frame: hold kCruise, brake for a car close ahead, steer for
// the main road's eastbound lane kSteerLookAhead ahead.
void DrivePlayer(Drive& d) {
    const engine::Transform& t = d.player->transform();
    const Vec3 p = t.position();
    const Vec3 forward = t.forward();
    const float speed = d.vehicle ? d.vehicle->speed() : 0.0f;

    bool carAhead = false;
    engine::RaycastHit hit;
    std::span<engine::Collider* const> own;
    if (auto* body = d.player->GetComponent<engine::RigidBody>()) own = body->attachedColliders();
    if (engine::Physics::Raycast(p + Vec3(0, 1.2f, 0) + forward * 3.0f, forward, 25.0f, hit, engine::Layers::kDefaultRaycastLayers,
                                 engine::QueryTriggers::Ignore, own))
        carAhead = hit.rigidbody && hit.rigidbody->gameObject().CompareTag("Car");

    GameInput::accelAmount = !carAhead && speed < kCruise ? 1.0f : 0.0f;
    GameInput::brakeAmount = carAhead ? 1.0f : speed > kCruise + 2.0f ? 0.3f : 0.0f;

    const TrafficManager& road = *d.mainRoad;
    const int columns = road.getPointsTotal(0);
    int nearest = 1;
    float best = 1e30f;
    for (int j = 1; j < columns - 1; ++j) {
        const float dist = glm::length(road.getNextPoint(0, j) - p);
        if (dist < best) best = dist, nearest = j;
    }
    Vec3 target = road.getNextPoint(0, nearest);
    for (int j = nearest; j < columns - 1; ++j) {
        target = road.getNextPoint(0, j);
        const Vec3 to = target - p;
        if (glm::dot(to, forward) > kSteerLookAhead) break;
    }
    const float angle = CarAIController::AngleSigned(forward, target - p, engine::Axis::Up);
    GameInput::steerAmount = std::clamp(angle / 20.0f, -1.0f, 1.0f);
}

void TearDown(Drive& d) {
    GameInput::accelAmount = GameInput::brakeAmount = GameInput::steerAmount = 0;
    engine::MainLoop::Shutdown();
    engine::SettingsStore::ResetInstance();
    if (!d.user.empty()) std::filesystem::remove_all(d.user);
}

Drive& TheDrive() {
    static Drive d = [] {
        Drive r;
        engine::MainLoop::Shutdown();
        engine::Application::setHeadless(true);
        engine::Paths::SetDataDir(LINTAS_DATA_DIR);
        r.user = std::filesystem::temp_directory_path() / "lintas-traffic-drive-bench";
        std::filesystem::remove_all(r.user);
        std::filesystem::create_directories(r.user);
        engine::Paths::SetUserDir(r.user);
        engine::SettingsStore::ResetInstance();   // a fresh store: city 1, vehicle 0
        engine::SettingsStore::Instance().SetString(StoreKeys::Setir, "Tombol");   // steering by GameInput
        // No house ads: the fuel-limit offer's ad would pause the drive being measured.
        engine::AdSettings ads;
        ads.offline = true;
        engine::Ads::Configure(ads);
        if (!engine::SceneManager::SceneExists("Play") || !engine::SceneManager::SceneExists("Terrain 1")) {
            r.error = "no Play or Terrain 1 scene in " LINTAS_DATA_DIR " (build the world first)";
            return r;
        }
        engine::SceneManager::LoadScene("Play");
        engine::MainLoop::RunFrame(kFrame);   // the scene is in place at the end of this frame
        Kavra::ObjectPooler* pool = Pool();
        engine::GameObject* controller = engine::FindWithTag("GameController");
        r.gm = controller ? controller->GetComponent<GameManager>() : nullptr;
        if (!pool || !r.gm || !r.gm->player || !r.gm->CanvasLoading) {
            r.error = "the Play scene has no pool, controller, vehicle or loading screen";
            return r;
        }
        // A bigger pool, before any path has placed a car: the scene's copies go and the
        // pool is made again.
        for (auto& [tag, queue] : pool->poolDictionary)
            for (GameObject* car : queue) engine::DestroyNow(car);
        pool->amountCar = kCopies;
        pool->CreatePools();

        r.player = r.gm->player;
        r.vehicle = r.player->GetComponent<engine::VehicleController>();
        if (!RunUntil([&] { return engine::SceneManager::IsLoaded("Terrain 1") && !r.gm->CanvasLoading->activeSelf(); }, 60)) {
            r.error = "the start tile did not load";
            return r;
        }
        for (GameObject* o : engine::FindAllWithTag("TrafficManager")) {
            if (auto* path = o->GetComponent<TrafficManager>()) {
                r.paths.push_back(path);
                // The main road's two-lane path is the longest "Jalan Utama …" that is not the
                // four-lane stretch (the short one is the road behind the world-end barrier).
                const std::string& name = o->name();
                if (name.rfind("Jalan Utama", 0) == 0 && name.find("4 Lajur") == std::string::npos &&
                    (!r.mainRoad || path->pathPoint.size() > r.mainRoad->pathPoint.size()))
                    r.mainRoad = path;
            }
        }
        if (!r.mainRoad || r.mainRoad->points.empty()) {
            r.error = "tile 1 has no main road path";
            return r;
        }
        // The fill is done within a frame of the tile; the pass each path has already asked
        // for comes within its period, then the benchmark runs the passes itself.
        for (TrafficManager* path : r.paths) path->spawnPeriod = 1e9f;
        for (int i = 0; i < 600; ++i) {
            DrivePlayer(r);
            engine::MainLoop::RunFrame(kFrame);
        }
        // Time the physics world's step from inside the frame.
        auto& hook = engine::MainLoop::hooks().physicsWorld;
        std::function<void(float)> step = hook;
        hook = [step, &r](float seconds) {
            r.worldStart = std::chrono::steady_clock::now();
            step(seconds);
            r.worldEnd = std::chrono::steady_clock::now();
        };
        r.ready = true;
        return r;
    }();
    return d;
}

int gDriveCars = 0;   // the cars handed out over the drive's clean frames, mean

void BM_DriveFrame(benchmark::State& state) {
    Drive& d = TheDrive();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    void* warm[1];
    backtrace(warm, 1);   // its first call loads the unwinder (and allocates)

    std::vector<double> clean, hooks, worldStep, rest, passes;
    clean.reserve(kDriveFrames);
    hooks.reserve(kDriveFrames);
    worldStep.reserve(kDriveFrames);
    rest.reserve(kDriveFrames);
    std::vector<int> cars;
    cars.reserve(kDriveFrames);
    long cleanAllocations = 0;
    int frame = 0, discardFrames = 0, placed = 0;
    bool afterPass = false;
    btAlignedAllocSetCustom(BulletAlloc, BulletFree);
    for (auto _ : state) {
        if (frame % kPassEvery == kPassEvery - 1) {
            const int before = HandedOut();
            const auto a = std::chrono::steady_clock::now();
            for (TrafficManager* path : d.paths) path->SpawnTraffic();
            passes.push_back(Ms(a, std::chrono::steady_clock::now()));
            placed += HandedOut() - before;
            afterPass = true;
        }
        DrivePlayer(d);
        const int before = HandedOut();
        // The last frames keep the allocations' stacks for the sites table.
        gCapturing = frame >= kDriveFrames - 500;
        gAllocations = 0;
        gCounting = true;
        d.worldStart = d.worldEnd = {};
        const auto start = std::chrono::steady_clock::now();
        engine::MainLoop::RunFrame(kFrame);
        const auto end = std::chrono::steady_clock::now();
        gCounting = false;
        const int after = HandedOut();
        if (after != before) ++discardFrames;
        KeepFrameStacks(after == before && !afterPass);
        if (after == before && !afterPass) {
            clean.push_back(Ms(start, end));
            cleanAllocations += gAllocations.load();
            if (d.worldEnd != std::chrono::steady_clock::time_point{}) {
                hooks.push_back(Ms(start, d.worldStart));
                worldStep.push_back(Ms(d.worldStart, d.worldEnd));
                rest.push_back(Ms(d.worldEnd, end));
            }
            cars.push_back(after);
        }
        afterPass = false;
        ++frame;
    }
    gCapturing = false;
    btAlignedAllocSetCustom(std::malloc, std::free);

    const double cleanFrames = static_cast<double>(clean.size());
    gDriveCars = cars.empty() ? 0 : static_cast<int>(std::accumulate(cars.begin(), cars.end(), 0L) / static_cast<long>(cars.size()));
    state.counters["clean_frames"] = cleanFrames;
    state.counters["discard_frames"] = discardFrames;
    state.counters["mean_ms"] = Mean(clean);
    state.counters["p99_ms"] = Percentile(clean, 0.99);
    state.counters["longest_ms"] = Percentile(clean, 1.0);
    state.counters["hooks_ms"] = Mean(hooks);
    state.counters["world_ms"] = Mean(worldStep);
    state.counters["world_p99_ms"] = Percentile(worldStep, 0.99);
    state.counters["rest_ms"] = Mean(rest);
    state.counters["cars_min"] = cars.empty() ? 0 : *std::min_element(cars.begin(), cars.end());
    state.counters["cars_mean"] = gDriveCars;
    state.counters["allocs_per_frame"] = cleanFrames > 0 ? static_cast<double>(cleanAllocations) / cleanFrames : 0;
    state.counters["pass_ms"] = Mean(passes);
    state.counters["pass_placed"] = placed;
    std::printf("drive on tile 1: %zu clean frames of %d, %.0f cars (min %d): frame mean %.3f ms, 99th %.3f ms, longest %.3f ms;\n"
                "  split: physics-step hooks %.3f ms, world step %.3f ms (99th %.3f), rest %.3f ms;\n"
                "  allocations per clean frame %.2f; periodic pass over %zu paths %.3f ms (%d cars placed in %zu passes)\n",
                clean.size(), frame, static_cast<double>(gDriveCars), cars.empty() ? 0 : *std::min_element(cars.begin(), cars.end()),
                Mean(clean), Percentile(clean, 0.99), Percentile(clean, 1.0), Mean(hooks), Mean(worldStep),
                Percentile(worldStep, 0.99), Mean(rest), state.counters["allocs_per_frame"].value, d.paths.size(), Mean(passes),
                placed, passes.size());
    // The sites of the clean frames among the last 500, by the first function of the game or
    // engine on each stack.
    std::map<std::string, long> bySite;
    for (int i = 0; i < gSiteCount; ++i) bySite[SiteName(gSites[static_cast<std::size_t>(i)])] += gSites[static_cast<std::size_t>(i)].count;
    std::vector<std::pair<long, std::string>> sorted;
    for (const auto& [name, count] : bySite) sorted.emplace_back(count, name);
    std::sort(sorted.rbegin(), sorted.rend());
    std::printf("  allocation sites in the clean frames among the last 500 (count, site)%s:\n",
                gSitesLost ? " (some stacks not kept)" : "");
    for (const auto& [count, name] : sorted) std::printf("    %6ld  %s\n", count, name.c_str());
}
BENCHMARK(BM_DriveFrame)->Unit(benchmark::kMillisecond)->Iterations(kDriveFrames);

// ---- bare Bullet ----------------------------------------------------------------------------

void BM_BareBullet(benchmark::State& state) {
    const int n = state.range(0) > 0 ? static_cast<int>(state.range(0)) : std::max(gDriveCars, 100);
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});

    btStaticPlaneShape planeShape({0, 1, 0}, 0);
    btRigidBody plane(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &planeShape));
    world.addRigidBody(&plane);

    // A 2000 kg saloon: 1.8 × 1.4 × 4.4 m box, wheels 0.33 m, springs settled on the plane.
    btBoxShape chassisShape({0.9f, 0.7f, 2.2f});
    btVector3 inertia;
    chassisShape.calculateLocalInertia(2000, inertia);
    btRaycastVehicle::btVehicleTuning tuning;
    btDefaultVehicleRaycaster raycaster(&world);
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    for (int i = 0; i < n; ++i) {
        // Lanes 6 m apart, cars 12 m apart: no two touch.
        const btVector3 at(static_cast<float>(i % 20) * 6.0f, 1.0f, static_cast<float>(i / 20) * 12.0f);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        bodies.push_back(std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(2000, motions.back().get(), &chassisShape, inertia)));
        btRigidBody& body = *bodies.back();
        body.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&body);
        vehicles.push_back(std::make_unique<btRaycastVehicle>(tuning, &body, &raycaster));
        btRaycastVehicle& v = *vehicles.back();
        v.setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            const bool front = w < 2;
            const btVector3 point(w % 2 == 0 ? -0.8f : 0.8f, -0.3f, front ? 1.4f : -1.4f);
            btWheelInfo& info = v.addWheel(point, {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.33f, tuning, front);
            info.m_suspensionStiffness = 30;
            info.m_wheelsDampingRelaxation = 2.3f;
            info.m_wheelsDampingCompression = 4.4f;
            info.m_frictionSlip = 1.2f;
        }
        world.addAction(&v);
    }
    for (int i = 0; i < 50; ++i) world.stepSimulation(kFrame, 0);   // settled on the springs
    std::vector<double> ms;
    for (auto _ : state) {
        for (auto& v : vehicles) {
            v->applyEngineForce(1500, 2);
            v->applyEngineForce(1500, 3);
        }
        const auto a = std::chrono::steady_clock::now();
        world.stepSimulation(kFrame, 0);
        ms.push_back(Ms(a, std::chrono::steady_clock::now()));
    }
    state.counters["cars"] = n;
    state.counters["mean_ms"] = Mean(ms);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    std::printf("bare Bullet, %d raycast vehicles on a plane: step mean %.3f ms, 99th %.3f ms\n", n, Mean(ms), Percentile(ms, 0.99));
    for (auto& v : vehicles) world.removeAction(v.get());
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeRigidBody(&plane);
}
BENCHMARK(BM_BareBullet)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(kDriveFrames);

// ---- spawn passes over the tile -------------------------------------------------------------

// The lane points a pass looks at: every lane of every path with a grid.
int LanePoints(const Drive& d) {
    int n = 0;
    for (const TrafficManager* path : d.paths)
        if (!path->points.empty()) n += static_cast<int>(path->points.size()) * (path->getPointsTotal(0) - 2);
    return n;
}

void BM_TileSpawnPass(benchmark::State& state) {
    Drive& d = TheDrive();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    Kavra::ObjectPooler* pool = Pool();
    if (state.range(1) == 1) {
        // Empty roads: every car back to the pool (their drivers go at the frame's end).
        pool->ResetAllPools();
        engine::MainLoop::RunFrame(kFrame);
    }
    // The ready cars are held back: every clearance test runs, no car is placed.
    std::map<std::string, std::deque<GameObject*>, std::less<>> ready;
    std::swap(ready, pool->poolDictionary);
    for (const auto& [tag, queue] : ready) pool->poolDictionary[tag];
    const bool fill = state.range(0) == 1;
    for (auto _ : state) {
        for (TrafficManager* path : d.paths) fill ? path->SpawnAwal() : path->SpawnTraffic();
    }
    // The points each pass tests: the fill every lane point nearer than 500 m (its last
    // column excepted, lanes 0–3), the periodic pass those between 400 and 500 m.
    int tested = 0;
    const Vec3 from = d.player->transform().position();
    for (const TrafficManager* path : d.paths) {
        const int n = path->getPointsTotal(0) - 2;
        if (path->points.empty() || n < 2) continue;
        const int last = fill ? n - 1 : n - 1 + (path->loopPath ? 1 : 0);
        for (std::size_t k = 0; k < path->points.size() && (!fill || k < 4); ++k)
            for (int j = 1; j <= last; ++j) {
                const float dist = glm::length(path->points[k][static_cast<std::size_t>(j)] - from);
                tested += dist < TrafficManager::kSpawnRing && (fill || dist > TrafficManager::kPeriodicInner) ? 1 : 0;
            }
    }
    state.counters["points_tested"] = tested;
    std::swap(ready, pool->poolDictionary);
    state.counters["paths"] = static_cast<double>(d.paths.size());
    state.counters["lane_points"] = LanePoints(d);
    state.counters["cars_on_tile"] = HandedOut();
}
BENCHMARK(BM_TileSpawnPass)
    ->ArgNames({"fill", "empty_roads"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_TileFill(benchmark::State& state) {
    Drive& d = TheDrive();
    if (!d.ready) {
        state.SkipWithError(d.error.c_str());
        return;
    }
    int placed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Pool()->ResetAllPools();
        engine::MainLoop::RunFrame(kFrame);   // the drivers' removal completes at the frame's end
        state.ResumeTiming();
        for (TrafficManager* path : d.paths) path->SpawnAwal();
        placed = HandedOut();
    }
    state.counters["cars_placed"] = placed;
    state.counters["lane_points"] = LanePoints(d);
    TearDown(d);
}
BENCHMARK(BM_TileFill)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
