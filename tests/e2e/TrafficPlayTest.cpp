// The traffic on the built world, as a player meets it. A drive from city 1 with the pool
// of "Play": the tile's paths fill the roads round the player (nearer than 500 m), later
// passes add cars only in the ring 400 to 500 m out; every car keeps to the left of its own
// direction of travel, no two cars and no car and the player overlap, cars wait at the
// town's red lamps and go on when the lamp turns green, and when the player is gone far
// away they are back in the pool. Then the traffic follows the player over a tile edge
// into tile 2 (the go-on card): tile 1's cars go back to the pool as the tile unloads, tile
// 2's paths fill round the entry point, and at tile 2's level crossing the cars wait while
// the train passes and drive on when the barriers rise.
#include "content/common/WorldPlan.h"
#include "core/CityWords.h"
#include "core/GameManager.h"
#include "engine/app/Paths.h"
#include "engine/math/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "support/BuiltDrive.h"
#include "support/BuiltWorld.h"
#include "support/World.h"
#include "traffic/CarAIController.h"
#include "traffic/KeretaApi.h"
#include "traffic/MovePath.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

const fs::path& kData = test::kBuiltData;

using test::TileName;

bool WorldIsBuilt() {
    for (const char* scene : {"Play", "Terrain 1", "Terrain 2"}) {
        if (!fs::exists(kData / "scenes" / (std::string(scene) + ".scene.json"))) return false;
    }
    return true;
}

Vec3 Flat(Vec3 v) { return {v.x, 0.0f, v.z}; }
float FlatDistance(const Vec3& a, const Vec3& b) { return glm::length(Flat(a - b)); }

// One handed-out car as the pool lists it.
struct Car {
    GameObject* body = nullptr;
    CarAIController* driver = nullptr;
    MovePath* follower = nullptr;
    std::string scene;   // the scene of the path that placed it
};

std::vector<Car> ActiveCars() {
    std::vector<Car> cars;
    const Kavra::ObjectPooler* pool = Kavra::ObjectPooler::_instance;
    if (!pool) return cars;
    for (const auto& [tag, list] : pool->activeObjects) {
        for (GameObject* o : list) {
            Car c{o, o->GetComponent<CarAIController>(), o->GetComponent<MovePath>(), {}};
            if (c.follower && engine::Object::IsAlive(c.follower->trafficManager) && c.follower->trafficManager->gameObject().scene())
                c.scene = c.follower->trafficManager->gameObject().scene()->name();
            cars.push_back(c);
        }
    }
    return cars;
}

bool Queued(const GameObject* o) {
    for (const auto& [tag, queue] : Kavra::ObjectPooler::_instance->poolDictionary) {
        if (std::find(queue.begin(), queue.end(), o) != queue.end()) return true;
    }
    return false;
}

// Metres the car's middle stands to the left of its path's centre line (more than half a
// car's width, 0.9 m, keeps the whole car on its own half), looking the way it drives
// along the path (negative: right of it). The world is left-handed with y up, so the left
// of a direction d is d × up.
float LeftOfCentre(const Car& car) {
    const TrafficManager& path = *car.follower->trafficManager;
    const Vec3 p = Flat(car.body->transform().position());
    float best = std::numeric_limits<float>::max(), offset = 0;
    for (std::size_t i = 0; i + 1 < path.pathPoint.size(); ++i) {
        const Vec3 a = Flat(path.pathPoint[i]->transform().position());
        const Vec3 b = Flat(path.pathPoint[i + 1]->transform().position());
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        if (len2 < 1e-6f) continue;
        const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
        const Vec3 nearest = a + ab * t;
        const float d = glm::length(p - nearest);
        if (d < best) {
            best = d;
            const Vec3 travel = glm::normalize(ab) * (car.follower->forward ? 1.0f : -1.0f);
            offset = glm::dot(p - nearest, glm::cross(travel, Vec3(0, 1, 0)));
        }
    }
    return offset;
}

// The corners of a body's box collider seen from above.
std::array<Vec3, 4> Footprint(const GameObject& o) {
    const auto* box = o.GetComponent<engine::BoxCollider>();
    const engine::Transform& t = o.transform();
    const Vec3 half = box ? box->size() * 0.5f : Vec3(0.9f, 0, 2.2f);
    const Vec3 c = box ? box->center() : Vec3(0);
    std::array<Vec3, 4> corners;
    int i = 0;
    for (float sx : {-1.0f, 1.0f}) {
        for (float sz : {-1.0f, 1.0f}) corners[static_cast<std::size_t>(i++)] = Flat(t.TransformPoint(c + Vec3(sx * half.x, 0, sz * half.z)));
    }
    std::swap(corners[2], corners[3]);   // round the rectangle
    return corners;
}

// Whether two footprints overlap by more than `slack` m (separating axes of both rectangles).
bool Overlap(const std::array<Vec3, 4>& a, const std::array<Vec3, 4>& b, float slack) {
    for (const auto* shape : {&a, &b}) {
        for (std::size_t e = 0; e < 2; ++e) {
            const Vec3 edge = (*shape)[e + 1] - (*shape)[e];
            const Vec3 axis = glm::normalize(Vec3(-edge.z, 0, edge.x));
            float minA = 1e9f, maxA = -1e9f, minB = 1e9f, maxB = -1e9f;
            for (const Vec3& p : a) minA = std::min(minA, glm::dot(p, axis)), maxA = std::max(maxA, glm::dot(p, axis));
            for (const Vec3& p : b) minB = std::min(minB, glm::dot(p, axis)), maxB = std::max(maxB, glm::dot(p, axis));
            if (std::min(maxA, maxB) - std::max(minA, minB) < slack) return false;
        }
    }
    return true;
}

// Watches the traffic frame by frame: where each car was handed out, which side of its road
// it keeps, and whether any car runs into another or into the player.
struct TrafficWatch {
    explicit TrafficWatch(GameObject* p) : player(p) {}
    GameObject* player = nullptr;
    std::set<const GameObject*> active;
    int handedOut = 0, inFill = 0, inRing = 0, outside = 0;
    float worstSide = std::numeric_limits<float>::max();   // least left offset seen
    std::string worstSideWhat;
    int carCrashes = 0, playerCrashes = 0;
    std::string crashWhat;
    int peakActive = 0;

    // `fill` while the paths make their first fill, else only the ring may get new cars.
    void Look(bool fill) {
        const std::vector<Car> cars = ActiveCars();
        const Vec3 me = player->transform().position();
        std::set<const GameObject*> now;
        for (const Car& c : cars) {
            now.insert(c.body);
            if (!active.count(c.body)) {
                ++handedOut;
                const float d = glm::length(c.body->transform().position() - me);
                if (d < TrafficManager::kSpawnRing + 1.0f && (fill || d > TrafficManager::kPeriodicInner - 1.0f)) {
                    ++(fill ? inFill : inRing);
                } else {
                    ++outside;
                    std::printf("car %s handed out %.1f m from the player\n", c.body->name().c_str(), d);
                }
            }
        }
        active = now;
        peakActive = std::max(peakActive, static_cast<int>(cars.size()));
        const auto playerShape = Footprint(*player);
        for (std::size_t i = 0; i < cars.size(); ++i) {
            const Car& c = cars[i];
            if (!c.follower || !c.driver) continue;
            // Judged while it drives: a car just placed may still stand turned across its
            // lane's point.
            if (glm::length(c.body->GetComponent<engine::RigidBody>()->velocity()) > 2.0f) {
                const float side = LeftOfCentre(c);
                if (side < worstSide) {
                    worstSide = side;
                    const Vec3 p = c.body->transform().position();
                    char what[200];
                    std::snprintf(what, sizeof what, "%s on %s lane %d %s at (%.0f, %.0f)", c.body->name().c_str(),
                                  c.follower->trafficManager->gameObject().name().c_str(), c.follower->w,
                                  c.follower->forward ? "forward" : "backward", p.x, p.z);
                    worstSideWhat = what;
                }
            }
            const auto shape = Footprint(*c.body);
            if (Overlap(shape, playerShape, 0.05f)) {
                ++playerCrashes;
                crashWhat = c.body->name() + " in the player";
            }
            for (std::size_t j = i + 1; j < cars.size(); ++j) {
                if (FlatDistance(c.body->transform().position(), cars[j].body->transform().position()) > 15.0f) continue;
                if (Overlap(shape, Footprint(*cars[j].body), 0.05f)) {
                    ++carCrashes;
                    crashWhat = c.body->name() + " in " + cars[j].body->name();
                }
            }
        }
    }
};

// What the car's centre obstacle ray meets, as its driver casts it.
GameObject* Ahead(const Car& c) {
    engine::RaycastHit hit;
    const auto* body = c.body->GetComponent<engine::RigidBody>();
    if (!engine::Physics::Raycast(c.driver->fwdVector, c.body->transform().forward(), CarAIController::kRayLength, hit,
                                  engine::Layers::kDefaultRaycastLayers, engine::QueryTriggers::Hit, body->attachedColliders()))
        return nullptr;
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

// Puts the vehicle down at (x, z) on whatever stands there, facing `heading`, standing.
void PutPlayer(GameObject& vehicle, float x, float z, float heading) {
    engine::RaycastHit ground;
    float y = 100.0f;
    if (engine::Physics::Raycast({x, 500.0f, z}, {0, -1, 0}, 1000.0f, ground)) y = ground.point.y;
    vehicle.transform().SetPositionAndRotation({x, y + 0.6f, z}, engine::Euler(0, heading, 0));
    auto* body = vehicle.GetComponent<engine::RigidBody>();
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
}

GameManager* StartDriveIn(test::World& world, int city) { return test::StartBuiltDrive(world, city, false); }

}  // namespace

TEST(TrafficPlay, InCity1TheRoadsFillKeepLeftWaitAtRedLampsAndTheCarsGoBackWhenLeftBehind) {
    if (!WorldIsBuilt()) GTEST_SKIP() << "the built world in " << kData.string() << " lacks Play or tiles 1, 2";
    test::World world;
    GameManager* gm = StartDriveIn(world, 1);
    ASSERT_NE(gm, nullptr);
    TrafficWatch watch(gm->player);
    watch.Look(true);
    world.RunFrames(2);
    watch.Look(true);
    const int filled = watch.handedOut;
    std::printf("initial fill: %d cars\n", filled);
    EXPECT_GE(filled, 10) << "the town's roads stay empty";

    // Sixty seconds of the town's traffic: a red lamp with a car waiting at it.
    struct Waiting {
        CarAIController* driver = nullptr;
        GameObject* lamp = nullptr;
    } waiting;
    bool wentOn = false;
    int stoppedAtLamps = 0, longestQueue = 0;   // car-samples waiting at a lamp, most at one lamp
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.RunFrames(1);
        watch.Look(false);
        if (frame % 30) continue;
        const std::vector<GameObject*> lamps = engine::FindAllWithTag("LampuMerah");
        std::map<const GameObject*, int> queue;
        for (const Car& c : ActiveCars()) {
            if (!c.driver || !c.driver->WaitsForRedLamp()) continue;
            ++stoppedAtLamps;
            GameObject* nearest = nullptr;
            float nearestD = 1e9f;
            for (GameObject* l : lamps) {
                if (!l->activeInHierarchy()) continue;
                const float d = FlatDistance(l->transform().position(), c.body->transform().position());
                if (d < nearestD) nearestD = d, nearest = l;
            }
            if (nearest) ++queue[nearest];
            if (!waiting.driver && c.driver->heldByLamp) {
                GameObject* lamp = Ahead(c);
                if (lamp && lamp->CompareTag("LampuMerah")) waiting = {c.driver, lamp};
            }
        }
        for (const auto& [lamp, n] : queue) longestQueue = std::max(longestQueue, n);
        if (waiting.driver && !wentOn && !waiting.lamp->activeInHierarchy()) {
            // The lamp turned green: the car that waited at it drives on within seconds.
            CarAIController* driver = waiting.driver;
            const bool moves = world.RunUntil(
                [&] {
                    watch.Look(false);
                    return !engine::Object::IsAlive(driver) || glm::length(driver->GetComponent<engine::RigidBody>()->velocity()) > 3.0f;
                },
                8.0);
            ASSERT_TRUE(engine::Object::IsAlive(driver)) << "the car that waited at the lamp was put away";
            EXPECT_TRUE(moves) << "the car stands on at a green light";
            EXPECT_FALSE(driver->tempStop);
            wentOn = true;
        }
    }
    std::printf("after 60 s: %d handed out (fill %d, ring %d), peak %d on the road, %d waits at lamps, longest queue %d, "
                "least left offset %.2f m (%s)\n",
                watch.handedOut, watch.inFill, watch.inRing, watch.peakActive, stoppedAtLamps, longestQueue, watch.worstSide,
                watch.worstSideWhat.c_str());
    ASSERT_NE(waiting.driver, nullptr) << "no car waited at a red lamp in a minute";
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(watch.outside, 0) << "cars handed out outside the spawn rings";
    EXPECT_GT(watch.inRing, 0) << "the periodic pass placed no car";
    EXPECT_GT(watch.worstSide, 0.9f) << "a car drove on the right of its road: " << watch.worstSideWhat;
    EXPECT_EQ(watch.carCrashes, 0) << watch.crashWhat;
    EXPECT_EQ(watch.playerCrashes, 0) << watch.crashWhat;

    // The player gone 1.5 km east: every car of the town is back in its queue.
    const std::vector<Car> before = ActiveCars();
    ASSERT_FALSE(before.empty());
    PutPlayer(*gm->player, gm->player->transform().position().x + 1500.0f, world::MainRoadZ() + 1.75f, 90.0f);
    world.RunFrames(2);
    for (const Car& c : before) {
        SCOPED_TRACE(c.body->name());
        EXPECT_FALSE(c.body->activeSelf());
        EXPECT_TRUE(Queued(c.body));
        EXPECT_EQ(c.body->GetComponent<CarAIController>(), nullptr);
        EXPECT_EQ(c.body->GetComponent<MovePath>(), nullptr);
    }
    for (const Car& c : ActiveCars()) EXPECT_LT(glm::length(c.body->transform().position() - gm->player->transform().position()), 500.0f);
}

TEST(TrafficPlay, TheTrafficFollowsThePlayerIntoTile2AndWaitsThereWhileTheTrainPasses) {
    if (!WorldIsBuilt()) GTEST_SKIP() << "the built world in " << kData.string() << " lacks Play or tiles 1, 2";
    test::World world;
    GameManager* gm = StartDriveIn(world, 1);
    ASSERT_NE(gm, nullptr);
    GameObject& vehicle = *gm->player;
    TrafficWatch watch(&vehicle);

    // Beside the road 300 m short of tile 1's east edge, long enough for the ring to bring
    // cars there.
    PutPlayer(vehicle, world::TileEastX(1) - 300.0f, world::MainRoadZ() + 1.75f, 90.0f);
    world.RunSeconds(21.0);
    std::vector<Car> tile1;
    for (const Car& c : ActiveCars()) {
        if (c.scene == TileName(1)) tile1.push_back(c);
    }
    std::printf("tile 1 cars before the edge: %zu\n", tile1.size());
    ASSERT_FALSE(tile1.empty()) << "no tile 1 car near its east edge";

    // Into the east sensor and on: the card answered, tile 2 in, tile 1 gone.
    vehicle.transform().SetPositionAndRotation({world::TileEastX(1) - 40.0f, world::RoadSurfaceY(1, world::TileEastX(1) - 40.0f) + 0.6f,
                                                world::MainRoadZ() + 1.75f},
                                               engine::Euler(0, 90.0f, 0));
    vehicle.GetComponent<engine::RigidBody>()->setVelocity({12.0f, 0, 0});
    ASSERT_TRUE(world.RunUntil([&] { return gm->PanelLoadingMap && gm->PanelLoadingMap->activeSelf(); }, 10.0)) << "no go-on card";
    gm->TombolNextMap();
    ASSERT_TRUE(world.RunUntil([&] { return !gm->TileChangeRunning(); }, 60.0));
    // The unload is spread over frames (a share of the objects a frame): wait until the last
    // of tile 1's objects is gone, not only until it stops counting as loaded.
    ASSERT_TRUE(world.RunUntil([&] { return engine::SceneManager::GetScene(TileName(1)) == nullptr; }, 30.0));
    world.RunFrames(2);
    // Each of tile 1's cars went back: it waits in its queue unless one of tile 2's paths
    // has already taken it out again.
    const std::vector<Car> now = ActiveCars();
    for (const Car& old : tile1) {
        SCOPED_TRACE(old.body->name());
        const auto again = std::find_if(now.begin(), now.end(), [&](const Car& c) { return c.body == old.body; });
        if (again != now.end()) {
            EXPECT_EQ(again->scene, TileName(2)) << "drives on with tile 1 gone";
        } else {
            EXPECT_FALSE(old.body->activeSelf());
            EXPECT_TRUE(Queued(old.body));
        }
    }
    int tile2 = 0;
    for (const Car& c : now) {
        EXPECT_EQ(c.scene, TileName(2));
        EXPECT_LT(glm::length(c.body->transform().position() - vehicle.transform().position()), 500.0f);
        ++tile2;
    }
    std::printf("tile 2 cars after the change: %d\n", tile2);
    EXPECT_GT(tile2, 0) << "tile 2's paths did not fill round the entry point";

    // The level crossing: the player beside the road 200 m east of it, so the ring's
    // eastbound cars come from 200 to 300 m west of the track.
    auto* run = engine::FindObjectOfType<KeretaApi>();
    ASSERT_NE(run, nullptr);
    GameObject* crossing = nullptr;
    for (engine::Transform* c : run->transform().parent()->children()) {
        if (c->gameObject().name().rfind("Perlintasan (", 0) == 0) crossing = &c->gameObject();
    }
    ASSERT_NE(crossing, nullptr);
    GameObject& sensor = crossing->transform().GetChild(3)->gameObject();
    const Vec3 track = crossing->transform().position();
    PutPlayer(vehicle, track.x + 200.0f, world::MainRoadZ() + 25.0f, 90.0f);
    watch.active.clear();
    for (const Car& c : ActiveCars()) watch.active.insert(c.body);

    CarAIController* held = nullptr;
    const double t0 = engine::Time::time();
    const bool stopped = world.RunUntil(
        [&] {
            watch.Look(false);
            if (!sensor.activeSelf()) return false;
            for (const Car& c : ActiveCars()) {
                if (c.driver && c.driver->heldByLamp && FlatDistance(c.body->transform().position(), track) < 30.0f) {
                    held = c.driver;
                    return true;
                }
            }
            return false;
        },
        90.0);
    std::printf("crossing: a car held %.1f s after the player came; least left offset %.2f m (%s)\n", engine::Time::time() - t0,
                watch.worstSide, watch.worstSideWhat.c_str());
    ASSERT_TRUE(stopped) << "no car waited at the closed crossing";
    ASSERT_TRUE(world.RunUntil([&] { return !sensor.activeSelf(); }, 60.0)) << "the crossing stays closed";
    ASSERT_TRUE(engine::Object::IsAlive(held)) << "the car that waited at the crossing was put away";
    const Vec3 waitedAt = held->transform().position();
    EXPECT_TRUE(world.RunUntil([&] { return !engine::Object::IsAlive(held) || FlatDistance(held->transform().position(), waitedAt) > 20.0f; }, 15.0))
        << "the car stands on at the open crossing";
    EXPECT_EQ(watch.outside, 0);
    EXPECT_GT(watch.worstSide, 0.9f) << watch.worstSideWhat;
    EXPECT_EQ(watch.carCrashes, 0) << watch.crashWhat;
    EXPECT_EQ(watch.playerCrashes, 0) << watch.crashWhat;
}
