// The eight tile scenes as the drive loads them: built once into a temporary data folder,
// then loaded additively on the headless engine and probed with rays and bodies.
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/navigation/TileGraph.h"
#include "content/props/Props.h"
#include "content/roads/RoadMap.h"
#include "content/tiles/TilePlan.h"
#include "content/tiles/TileLayout.h"
#include "content/tiles/Tiles.h"
#include "engine/animation/AnimationController.h"
#include "core/TeleportData.h"
#include "content/traffic/TrafficRoutes.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundSource.h"
#include "engine/app/Paths.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/World.h"
#include "navigation/Cinema.h"
#include "navigation/GPSGenerator.h"
#include "navigation/Graphway.h"
#include "navigation/GraphwayConnection.h"
#include "navigation/GraphwayNode.h"
#include "tools/PartScript.h"
#include "traffic/KAManager.h"
#include "traffic/KeretaApi.h"
#include "traffic/Perempatan.h"
#include "traffic/Pertigaan.h"
#include "traffic/TrafficLightManager.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficPath.h"
#include "traffic/TrafficPoint.h"
#include "trips/PenumpangMover.h"
#include "trips/WaypointMover.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

// Writes all tile scenes once for the suite, then loads them one or two at a time into a fresh
// world for each test and compares the objects with the road maps, the layout functions and the
// physics. The static members carry the written files and the outcome from the suite set-up to the
// tests. Load and Unload run the world until the scene manager is done, so a test sees a finished
// tile; RoadBelow, ChildNamed and ForEachObject are the probes the tests share. A test unloads a
// tile before going on, because objects are looked up by names and tags that several tiles use.
class Tiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = test::MakeTempDir("lintas-tiles");
        // This world lives for the writing alone and is gone when the function returns; the tests
        // get theirs from SetUp, and just the files and the static members remain.
        test::World builder;
        engine::Paths::SetDataDir(root_ / "data");
        fs::create_directories(root_ / "data" / "scenes");
        world::Assets assets(root_ / "data" / "resources");
        for (int tile = 1; tile <= world::kTiles; ++tile) {
            // With && a failed tile keeps built_ false and skips the writing of the later ones, so
            // the first error is not buried under others.
            built_ = built_ && world::WriteTile(assets, tile, root_ / "data" / "scenes", {});
        }
        // Asked after the last tile, so that the answer covers the assets of all of them.
        built_ = built_ && assets.ok();
    }
    static void TearDownTestSuite() {
        // With an error_code, remove_all reports a failure there instead of throwing, so a file
        // that cannot be deleted does not break the end of the suite.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void SetUp() override {
        // An assertion that fails in SetUp keeps the test body from running, so no test tries to
        // load scenes that were not written.
        ASSERT_TRUE(built_) << "the tiles were not written";
        world_.emplace();
        engine::Paths::SetDataDir(root_ / "data");
    }
    void TearDown() override { world_.reset(); }

    // Loads the tile additively, as the drive does, and waits until it is done.
    void Load(int tile) {
        auto op = engine::SceneManager::LoadSceneAsync("Terrain " + std::to_string(tile));
        ASSERT_TRUE(op);
        // A failed ASSERT leaves this function but not the test that called it. The tests
        // therefore still check the scene or the objects they look up before using them.
        ASSERT_TRUE(world_->RunUntil([&] { return op->isDone(); }, 60.0)) << "tile " << tile << " did not load";
        world_->RunFrames(1);
    }
    // Waits for the end of the unloading too. Otherwise a following search for a shared name such
    // as "City" or "Places" could still meet the old tile's object.
    void Unload(int tile) {
        auto op = engine::SceneManager::UnloadSceneAsync("Terrain " + std::to_string(tile));
        ASSERT_TRUE(op);
        ASSERT_TRUE(world_->RunUntil([&] { return op->isDone(); }, 60.0));
    }

    // The road piece straight below `from` (within `reach` metres), or nothing. Triggers are
    // looked through: the road is what a wheel stands on.
    static std::optional<engine::RaycastHit> RoadBelow(Vec3 from, float reach = 3.0f) {
        std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(from, {0, -1, 0}, reach, engine::Layers::kDefaultRaycastLayers,
                                                                           engine::QueryTriggers::Ignore);
        // The first hit decides, whatever it is, so this relies on RaycastAll giving the nearest
        // hit first. A box lying on the asphalt thus yields nothing, although a road piece is
        // further down the ray.
        for (const engine::RaycastHit& h : hits) {
            if (IsRoadPiece(h.collider->gameObject())) return h;
            return std::nullopt;   // something else is on top of the road
        }
        return std::nullopt;
    }

    // A piece of the road map's grid, or one of an apron's road pieces past a tile edge.
    static bool IsRoadPiece(const GameObject& o) {
        // A grid piece is known by its own PartScript. An apron's piece is known by its place in
        // the hierarchy, as a direct child of "Jalan" under an "Apron " object, so renaming either
        // parent makes RoadBelow miss the aprons.
        if (o.GetComponent<PartScript>()) return true;
        const engine::Transform* road = o.transform().parent();
        // Null when the object or its parent is a root, which the return below tests before it
        // reads a name.
        const engine::Transform* apron = road ? road->parent() : nullptr;
        return road && apron && road->gameObject().name() == "Jalan" && apron->gameObject().name().rfind("Apron ", 0) == 0;
    }
    // Inside an apron: the object itself or one of its parents is "Apron West" / "Apron East".
    static bool InApron(const GameObject& o) {
        for (const engine::Transform* t = &o.transform(); t; t = t->parent()) {
            if (t->gameObject().name().rfind("Apron ", 0) == 0) return true;
        }
        return false;
    }

    // Compares the whole name and looks at direct children alone. Null means that there is no such
    // child; of several with one name the first is returned.
    static GameObject* ChildNamed(const GameObject& parent, const std::string& name) {
        for (engine::Transform* c : parent.transform().children()) {
            if (c->gameObject().name() == name) return &c->gameObject();
        }
        return nullptr;
    }

    // Visits a parent before its children and does not ask whether an object is active, so
    // switched-off sensors and signal layouts are seen as well. The children are listed after the
    // visit, so a visitor that changed the hierarchy would change the rest of the walk.
    static void ForEachObject(const engine::Scene& scene, const std::function<void(GameObject&)>& visit) {
        std::function<void(GameObject&)> walk = [&](GameObject& o) {
            visit(o);
            for (engine::Transform* c : o.transform().children()) walk(c->gameObject());
        };
        for (GameObject* r : scene.roots()) walk(*r);
    }

    // Static because GoogleTest makes a new fixture object for each test, while the written tiles
    // must outlast all of them.
    static inline fs::path root_;
    static inline bool built_ = true;
    // Optional, so that SetUp can build the world after the suite's builder world has ended and
    // TearDown can destroy it before the next test.
    std::optional<test::World> world_;
};

// Goes tile by tile through the data object, the arrival points, the edge sensors and finally the
// extent of everything in the scene. The world's two end tiles differ from the others in the last
// two: one sensor is off there, and no apron is allowed past the closed edge.
TEST_F(Tiles, EachTileHasItsDataObjectEntryPointsAndSensors) {
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        Load(tile);
        const std::string name = "Terrain " + std::to_string(tile);
        GameObject* data = engine::FindByName(name + " Data");
        ASSERT_NE(data, nullptr);

        for (const char* point : {"CraneTeleport", "Teleport1", "Teleport2", "Teleport3", "Teleport4", "CinematicFolder"}) {
            EXPECT_NE(ChildNamed(*data, point), nullptr) << point;
        }
        GameObject* folder = ChildNamed(*data, "CinematicFolder");
        ASSERT_NE(folder, nullptr);
        const int cameras = folder->transform().childCount();
        EXPECT_GE(cameras, 4);
        EXPECT_LE(cameras, 6);
        for (engine::Transform* c : folder->transform().children()) {
            EXPECT_TRUE(c->gameObject().CompareTag("Cinematic")) << c->gameObject().name();
            // Each camera looks down at the road, not up into the sky.
            EXPECT_LT(c->forward().y, 0.0f) << c->gameObject().name();
        }

        // Where the loader puts an arriving vehicle (keep-left offsets along z): on the road,
        // facing the way it came, 50 m or more inside the edge, past the sensor.
        struct Arrival {
            const char* point;
            float zOffset;
            // Only 90 (east) and 270 (west) occur, and the checks below treat whatever is not 90
            // as west.
            float heading;
        };
        for (const Arrival& a : {Arrival{"Teleport1", 2, 90}, Arrival{"Teleport2", -2, 270}, Arrival{"Teleport3", 3, 90},
                                 Arrival{"Teleport4", -3, 270}}) {
            SCOPED_TRACE(a.point);
            GameObject* p = ChildNamed(*data, a.point);
            ASSERT_NE(p, nullptr);
            // The scene holds the bare point; the offset has to be added here because it is not
            // part of the written position.
            const Vec3 at = p->transform().position() + Vec3{0, 0, a.zOffset};
            // The ray starts half a metre above the arrival point and reaches 3 m, so it finds
            // road down to 2.5 m below the point. The road is expected half a metre below it, give
            // or take 0.3 m.
            const auto road = RoadBelow(at + Vec3{0, 0.5f, 0});
            ASSERT_TRUE(road.has_value()) << "no road under " << at.x << ", " << at.z;
            EXPECT_NEAR(road->point.y, at.y - 0.5f, 0.3f);
            // The sign of f.x folds both directions into one keep-left check. With the point on
            // the centre line, an offset of 2 heading east gives 2 * 1 = 2, and -2 heading west
            // gives -2 * -1 = 2; a vehicle on the wrong side gives a negative product.
            const Vec3 f = p->transform().forward();
            EXPECT_NEAR(f.x, a.heading == 90 ? 1.0f : -1.0f, 1e-3f);
            // Keep left: heading east the vehicle is north of the centre line, west south of it.
            EXPECT_GT((at.z - world::MainRoadZ()) * f.x, 0.5f);
            // Half the lanes times their width is the edge of the carriageway, and the half metre
            // keeps the vehicle's middle off it. With four lanes the limit is two lane widths less
            // 0.5 m.
            EXPECT_LT(std::abs(at.z - world::MainRoadZ()), static_cast<float>(world::kMainLanes[world::TileIndex(tile)] / 2) * world::kLaneWidth - 0.5f);
            // Measured from the edge the vehicle came in by: the west edge when it heads east, the
            // east edge when it heads west.
            const float inside = a.heading == 90 ? at.x - world::TileWestX(tile) : world::TileEastX(tile) - at.x;
            EXPECT_GE(inside, 50.0f);
        }
        GameObject* crane = ChildNamed(*data, "CraneTeleport");
        ASSERT_NE(crane, nullptr);
        EXPECT_TRUE(RoadBelow(crane->transform().position() + Vec3{0, 0.5f, 0}).has_value());

        // Two edge sensors across the main road; the world's closed ends have theirs switched off.
        std::vector<GameObject*> sensors;
        ForEachObject(*engine::SceneManager::GetScene(name), [&](GameObject& o) {
            if (o.CompareTag("Sensor")) sensors.push_back(&o);
        });
        ASSERT_EQ(sensors.size(), 2u);
        int active = 0;
        for (GameObject* s : sensors) {
            // Adds 1 for a sensor that is on. Both must exist on each tile, and only this count
            // tells a closed end from an open one.
            active += s->activeInHierarchy();
            auto* box = s->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isTrigger());
            const float x = s->transform().position().x;
            // Whatever is not "Sensor Backward" is taken for the eastern sensor, so a wrong name
            // shows up as a wrong distance from the edge.
            const bool west = s->name() == "Sensor Backward";
            EXPECT_NEAR(west ? x - world::TileWestX(tile) : world::TileEastX(tile) - x, world::kSensorInset, 0.01f);
            EXPECT_NEAR(s->transform().position().z, world::MainRoadZ(), 0.01f);
        }
        // The || binds more tightly than the ?:, so tiles 1 and 8 expect one active sensor and
        // tiles 2 to 7 expect two.
        EXPECT_EQ(active, tile == 1 || tile == world::kTiles ? 1 : 2);
        if (tile == 1 || tile == world::kTiles) {
            EXPECT_NE(engine::FindByName("Blocker"), nullptr);
        }

        // Nothing of the tile lies outside its strip (group objects aside, whose place means
        // nothing): leaf objects and everything drawn. The aprons go on past the open edges,
        // over the main road's row and no further than their length.
        const float margin = 5.0f;
        ForEachObject(*engine::SceneManager::GetScene(name), [&](GameObject& o) {
            if (InApron(o)) {
                if (auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->mesh) {
                    const engine::Bounds b = r->worldBounds();
                    // The apron's length plus its end wall, with 0.1 m for rounding. It applies on
                    // the open edges alone: tile 1 has no neighbour to the west and the last tile
                    // none to the east, so there the 5 m margin holds.
                    const float reach = world::kApronLength + world::kBorderWallThickness + 0.1f;
                    EXPECT_GE(b.min().x, world::TileWestX(tile) - (tile > 1 ? reach : margin)) << o.name();
                    EXPECT_LE(b.max().x, world::TileEastX(tile) + (tile < world::kTiles ? reach : margin)) << o.name();
                    EXPECT_LE(std::abs(b.center.z - world::MainRoadZ()), 1.0f) << o.name();
                    EXPECT_LE(b.extents.z, world::kApronHalfWidth + world::kBorderWallThickness + 0.1f) << o.name();
                }
                // Leaves before the strip checks, which an apron would fail by design, since it
                // lies beyond the tile's edge.
                return;
            }
            if (auto* r = o.GetComponent<engine::MeshRenderer>(); r && r->mesh) {
                const engine::Bounds b = r->worldBounds();
                EXPECT_GE(b.min().x, world::TileWestX(tile) - margin) << o.name();
                EXPECT_LE(b.max().x, world::TileEastX(tile) + margin) << o.name();
            } else if (o.GetComponent<TrafficPoint>() && std::abs(o.transform().position().z - world::MainRoadZ()) < 1.0f) {
                // The main road's traffic path runs on along the aprons, short of their end.
                const float x = o.transform().position().x;
                // Traffic points elsewhere than in the main road's row do not come here; they fall
                // through to the leaf check and must stay within the strip.
                EXPECT_GT(x, world::TileWestX(tile) - (tile > 1 ? world::kApronLength : margin)) << o.name();
                EXPECT_LT(x, world::TileEastX(tile) + (tile < world::kTiles ? world::kApronLength : margin)) << o.name();
            } else if (o.transform().childCount() == 0) {
                // A leaf without a mesh has no bounds to measure, so its position stands for it.
                const float x = o.transform().position().x;
                EXPECT_TRUE(x >= world::TileWestX(tile) - margin && x <= world::TileEastX(tile) + margin) << o.name() << " at x " << x;
            }
        });
        Unload(tile);
    }
}

// Lets a heavy box fall on each spawn point, so that the road's collider is tested under a load
// and not just by a ray. The box must come to rest, at the right height, and without sliding away
// along the road.
TEST_F(Tiles, EveryCityStartsOnItsRoadAndAVehicleComesToRestThere) {
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        Load(tile);
        const Vec3 spawn = world::SpawnPosition(tile);
        EXPECT_GT(spawn.x, world::TileWestX(tile));
        EXPECT_LE(spawn.x, world::TileEastX(tile));
        const auto road = RoadBelow(spawn);
        ASSERT_TRUE(road.has_value());
        EXPECT_NEAR(road->point.y, spawn.y - 0.5f, 1.0f);

        // A bus-sized box let go just above the spawn point settles on the road.
        GameObject& bus = world_->Object("Bus", spawn + Vec3{0, 1.2f, 0});
        // The box is 2 m high and its centre starts 1.2 m above the spawn point, so its underside
        // is 0.2 m above it. With the road half a metre below the spawn point, it drops about 0.7
        // m.
        auto& body = bus.AddComponent<engine::RigidBody>();
        body.setMass(8000);
        bus.AddComponent<engine::BoxCollider>().setSize({2.5f, 2.0f, 10.0f});
        bus.transform().setEulerAngles({0, world::kSpawnHeading, 0});
        world_->RunSeconds(4.0);
        EXPECT_LT(glm::length(body.velocity()), 0.1f);
        // At rest the centre lies half the box's height, 1 m, above the road. A lower value means
        // that the body sank in or fell through, a higher one that it landed on something else.
        EXPECT_NEAR(bus.transform().position().y, road->point.y + 1.0f, 0.15f);
        EXPECT_NEAR(bus.transform().position().x, spawn.x, 0.5f);
        // The test made the bus, not the tile, so it takes it away itself, before the road under
        // it is unloaded and the next tile brings its own.
        engine::DestroyNow(&bus);
        Unload(tile);
    }
}

// Loads both neighbours of a seam together, as a tile change does, and compares their road heights
// beside the edge, then the overlap of each road with the other tile's apron up to 40 m from it.
TEST_F(Tiles, TheMainRoadMeetsItselfAtEverySeam) {
    for (int seam = 1; seam < world::kTiles; ++seam) {
        SCOPED_TRACE("seam between tiles " + std::to_string(seam) + " and " + std::to_string(seam + 1));
        Load(seam);
        Load(seam + 1);
        const float x = world::TileEastX(seam);
        // The middles of the two lanes next to the centre line, one on either side of it.
        for (float lane : {world::kLaneWidth * 0.5f, -world::kLaneWidth * 0.5f}) {
            // Two metres to each side of the seam, from 40 m down to -40 m. Nothing may lie over
            // the road here, since RoadBelow gives up when its first hit is not road.
            const auto west = RoadBelow({x - 2.0f, 40.0f, world::MainRoadZ() + lane}, 80.0f);
            const auto east = RoadBelow({x + 2.0f, 40.0f, world::MainRoadZ() + lane}, 80.0f);
            ASSERT_TRUE(west.has_value());
            ASSERT_TRUE(east.has_value());
            EXPECT_NEAR(west->point.y, east->point.y, 0.1f);
            EXPECT_NEAR(west->point.y, world::RoadSurfaceY(seam, x), 0.1f);
            // Each tile's apron lies on the other's road, so while a tile change has both
            // loaded the vehicle at the entry point stands on one surface, not between two.
            for (float dx : {-40.0f, -10.0f, 10.0f, 40.0f}) {
                // The tile that owns the ground at this place sets the expected height for both
                // surfaces, its own road and the neighbour's apron.
                const int inTile = dx < 0 ? seam : seam + 1;
                const Vec3 from{x + dx, 60.0f, world::MainRoadZ() + lane};
                int roads = 0;
                for (const engine::RaycastHit& h : engine::Physics::RaycastAll(from, {0, -1, 0}, 120.0f, engine::Layers::kDefaultRaycastLayers,
                                                                               engine::QueryTriggers::Ignore)) {
                    // Unlike RoadBelow, this looks past other colliders, because both road
                    // surfaces have to be counted and not just the topmost one.
                    if (!IsRoadPiece(h.collider->gameObject())) continue;
                    ++roads;
                    EXPECT_NEAR(h.point.y, world::RoadSurfaceY(inTile, from.x), 0.05f) << "at x " << from.x;
                }
                // One hit would mean a missing apron, and three a doubled piece. Either way the
                // count catches what the height check cannot, as that one only judges the hits
                // there are.
                EXPECT_EQ(roads, 2) << "the tile's road and its neighbour's apron at x " << from.x;
            }
        }
        Unload(seam);
        Unload(seam + 1);
    }
}

// Every signalled junction (the city junctions of tiles 1, 3 and 5) holds a keep-left and a
// keep-right layout, the manager that picks one, and in each layout a signal whose lamps are
// the red and green lenses of one head per approach, each red lens carrying its stop marker.
TEST_F(Tiles, EverySignalledJunctionWiresItsSignalToTheLensesOfItsOwnHeads) {
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        if (!world::kTileFeatures[world::TileIndex(tile)].signals) continue;
        SCOPED_TRACE("tile " + std::to_string(tile));
        world::RoadMap map;
        std::string error;
        // The road map is the yardstick: the junctions that must exist are worked out from it and
        // then sought in the loaded scene by the names their cells give.
        ASSERT_TRUE(world::ReadRoadMap(world::RoadMapFile(tile), tile, map, error)) << error;
        Load(tile);
        GameObject* city = engine::FindByName("City");
        ASSERT_NE(city, nullptr);
        int junctions = 0;
        for (const world::RoadPiece& p : map.pieces) {
            // A junction outside the city columns has no signal and is left out, both here and in
            // the final count.
            if (!world::IsJunction(p) || !world::InCityColumns(tile, p.I)) continue;
            ++junctions;
            const std::string name = "Simpang (" + std::to_string(p.I) + ", " + std::to_string(p.J) + ")";
            SCOPED_TRACE(name);
            GameObject* junction = ChildNamed(*city, name);
            ASSERT_NE(junction, nullptr);
            auto* manager = junction->GetComponent<TrafficLightManager>();
            ASSERT_NE(manager, nullptr);
            // Both layouts must be set and be different objects; with one object in both places,
            // the active and inactive checks below would contradict each other.
            ASSERT_TRUE(manager->PerempatanKiri && manager->PerempatanKanan);
            EXPECT_NE(manager->PerempatanKiri, manager->PerempatanKanan);
            // No drive controller here: keep left.
            EXPECT_TRUE(manager->PerempatanKiri->activeSelf());
            EXPECT_FALSE(manager->PerempatanKanan->activeSelf());

            // A junction that is not named "fourway" is taken to be a three-way, whose signal is a
            // Pertigaan with three approaches instead of four.
            const bool fourWay = p.Name == "fourway";
            // Filled in the order of the approaches for each layout, keep-left at index 0 and
            // keep-right at 1, so that entry k of both belongs to the same approach when they are
            // compared later.
            std::vector<Vec3> stops[2];   // per layout, per approach: its stop marker
            int v = 0;
            for (GameObject* layout : {manager->PerempatanKiri, manager->PerempatanKanan}) {
                SCOPED_TRACE(layout->name());
                EXPECT_EQ(layout->transform().parent(), &junction->transform());
                std::vector<GameObject*> red, green;
                if (fourWay) {
                    auto* s = layout->GetComponent<Perempatan>();
                    ASSERT_NE(s, nullptr);
                    red = {s->Merah1, s->Merah2, s->Merah3, s->Merah4};
                    green = {s->Hijau1, s->Hijau2, s->Hijau3, s->Hijau4};
                } else {
                    auto* s = layout->GetComponent<Pertigaan>();
                    ASSERT_NE(s, nullptr);
                    red = {s->Merah1, s->Merah2, s->Merah3};
                    green = {s->Hijau1, s->Hijau2, s->Hijau3};
                }
                std::vector<const engine::Transform*> heads;
                for (std::size_t k = 0; k < red.size(); ++k) {
                    SCOPED_TRACE(k + 1);
                    ASSERT_TRUE(red[k] && green[k]);
                    EXPECT_EQ(red[k]->name(), "Merah");
                    EXPECT_EQ(green[k]->name(), "Hijau");
                    // Both lenses of one head, a head of this layout, no head twice.
                    const engine::Transform* head = red[k]->transform().parent();
                    ASSERT_NE(head, nullptr);
                    EXPECT_EQ(green[k]->transform().parent(), head);
                    EXPECT_EQ(head->parent(), &layout->transform());
                    // Counted before this head is added to the list, so the count is 0 unless an
                    // earlier approach already uses the head.
                    EXPECT_EQ(std::count(heads.begin(), heads.end(), head), 0);
                    heads.push_back(head);
                    const GameObject* marker = nullptr;
                    for (engine::Transform* c : red[k]->transform().children()) {
                        if (c->gameObject().CompareTag("LampuMerah")) marker = &c->gameObject();
                    }
                    // Without a marker on the red lens, the position stored below would be missing
                    // and the two layouts could no longer be paired by index.
                    ASSERT_NE(marker, nullptr);
                    EXPECT_TRUE(marker->GetComponent<engine::BoxCollider>()->isTrigger());
                    stops[v].push_back(marker->transform().position());
                }
                // The signal has started: approach 1 green, the others red.
                if (layout->activeSelf()) {
                    EXPECT_TRUE(green[0]->activeSelf() && !red[0]->activeSelf());
                    for (std::size_t k = 1; k < red.size(); ++k) EXPECT_TRUE(red[k]->activeSelf() && !green[k]->activeSelf());
                }
                ++v;
            }
            // The keep-right markers mirror the keep-left ones across each approach's centre
            // line: same distance from the junction, the other half of the road.
            ASSERT_EQ(stops[0].size(), stops[1].size());
            const engine::Vec2 c = world::CellCentre(tile, p.I, p.J);
            for (std::size_t k = 0; k < stops[0].size(); ++k) {
                SCOPED_TRACE(k + 1);
                // Positions relative to the junction's centre, so that mirroring is a change of
                // sign. For an arm along x, a marker at (12, 2) in the keep-left layout needs its
                // partner at (12, -2): equal x, opposite z, and more than 1 m off the centre line.
                const Vec3 a = stops[0][k] - Vec3(c.x, 0, c.y), b = stops[1][k] - Vec3(c.x, 0, c.y);
                const bool alongX = std::abs(a.x) > std::abs(a.z);   // the approach's arm runs along x
                EXPECT_NEAR(alongX ? a.x : a.z, alongX ? b.x : b.z, 0.01f);
                EXPECT_NEAR(alongX ? a.z : a.x, -(alongX ? b.z : b.x), 0.01f);
                EXPECT_GT(std::abs(alongX ? a.z : a.x), 1.0f);
            }
        }
        EXPECT_GT(junctions, 0);
        int made = 0;
        // Counts the signalled junctions the scene really has. Compared with the number from the
        // map, it shows any extra one, which the search by name would not notice.
        for (engine::Transform* t : city->transform().children()) made += t->gameObject().name().rfind("Simpang (", 0) == 0;
        EXPECT_EQ(made, junctions);
        Unload(tile);
    }
}

// The traffic's obstacle rays (every layer but "Ignore Raycast", triggers included) meet the
// stop markers of red lamps and closed crossings and no other place marker: a car that took
// a bus stop or a petrol station across its lane for open road would run into the car
// standing beyond it.
TEST_F(Tiles, TheTrafficsRaysSeeStopMarkersAndNoOtherPlaceMarker) {
    // The tags of the places that traffic must drive through. The test also needs each of them
    // somewhere in the world, so a tag that is no longer used has to leave this list.
    const std::vector<std::string> kPlaces{"Penumpang", "Pickup", "POM", "Kapal", "KAclose", "KAopen"};
    std::map<std::string, int> seen;
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        Load(tile);
        const engine::Scene* scene = engine::SceneManager::GetScene("Terrain " + std::to_string(tile));
        ASSERT_NE(scene, nullptr);
        ForEachObject(*scene, [&](GameObject& o) {
            const bool stop = o.CompareTag("LampuMerah");
            const bool place = std::find(kPlaces.begin(), kPlaces.end(), o.tag()) != kPlaces.end();
            auto* box = o.GetComponent<engine::BoxCollider>();
            // Skips markers without a box and those that are switched off, such as the ones in the
            // unused signal layout or under a lamp that is not lit, since a ray could not meet
            // them in any case.
            if (!(stop || place) || !box || !o.activeInHierarchy()) return;
            ++seen[o.tag()];
            // Straight down through the marker's middle, as a ray along the lane would cross it.
            const engine::Bounds b = box->bounds();
            // Starts 1 m above the box and runs for its height plus 2 m, so it ends 1 m below. For
            // a box 3 m high that is a ray of 5 m.
            const Vec3 from{b.center.x, b.max().y + 1.0f, b.center.z};
            bool hit = false;
            for (const engine::RaycastHit& h : engine::Physics::RaycastAll(from, {0, -1, 0}, b.size().y + 2.0f,
                                                                           engine::Layers::kDefaultRaycastLayers, engine::QueryTriggers::Hit))
                hit = hit || &h.collider->gameObject() == &o;
            // Works both ways: a stop marker has to be hit, and a place marker has to be missed.
            // Other colliders on the ray are ignored, as the loop looks for this object alone.
            EXPECT_EQ(hit, stop) << o.tag() << " marker " << o.name();
        });
        Unload(tile);
    }
    // Without these counts the test would pass on a world with no markers at all. The map's []
    // gives 0 for a tag that was not met.
    for (const std::string& tag : kPlaces) EXPECT_GT(seen[tag], 0) << "no " << tag << " marker in the world";
    EXPECT_GT(seen["LampuMerah"], 0);
}

// Each railway line holds one crossing with the layout its train's KAManager takes by index,
// both markers under that crossing, and one train that shuttles on the line with the whole
// train beyond each marker at each end of its run.
TEST_F(Tiles, EachRailwayLineHasOneTrainAndOneCrossingWhoseMarkersNameIt) {
    int lines = 0;
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        if (!world::kTileFeatures[world::TileIndex(tile)].railway) continue;
        SCOPED_TRACE("tile " + std::to_string(tile));
        Load(tile);
        const engine::Scene* scene = engine::SceneManager::GetScene("Terrain " + std::to_string(tile));
        ASSERT_NE(scene, nullptr);
        GameObject* places = engine::FindByName("Places");
        ASSERT_NE(places, nullptr);
        int markers = 0;
        // Counted over the whole scene and not just below the crossings, so that the comparison
        // with 2 * here at the end of the tile finds strays.
        ForEachObject(*scene, [&](GameObject& o) { markers += o.CompareTag("KAclose") || o.CompareTag("KAopen"); });
        int here = 0;
        for (engine::Transform* t : places->transform().children()) {
            GameObject& line = t->gameObject();
            // The space in "Rel " matters: the lines carry more after it, while the crossing's own
            // first child is called plain "Rel".
            if (line.name().rfind("Rel ", 0) != 0) continue;
            SCOPED_TRACE(line.name());
            ++here;
            std::vector<GameObject*> crossings;
            for (engine::Transform* c : line.transform().children()) {
                if (c->gameObject().name().rfind("Perlintasan (", 0) == 0) crossings.push_back(&c->gameObject());
            }
            ASSERT_EQ(crossings.size(), 1u);
            GameObject& crossing = *crossings[0];
            ASSERT_GE(crossing.transform().childCount(), 4);
            const char* names[4] = {"Rel", "PalangKiri", "PalangKanan", "Sensor"};
            // The order of the children is part of the contract, since they are taken by index. A
            // new child must come after these four.
            for (int i = 0; i < 4; ++i) EXPECT_EQ(crossing.transform().GetChild(i)->gameObject().name(), names[i]);
            for (int i : {1, 2}) EXPECT_NE(crossing.transform().GetChild(i)->gameObject().GetComponent<engine::AnimationController>(), nullptr);
            auto* bell = crossing.transform().GetChild(1)->gameObject().GetComponent<engine::SoundSource>();
            EXPECT_NE(bell, nullptr);   // its clip comes with the world's sounds, not written here
            EXPECT_FALSE(crossing.transform().GetChild(3)->gameObject().activeSelf());
            GameObject* close = nullptr;
            GameObject* open = nullptr;
            for (engine::Transform* c : crossing.transform().children()) {
                // A second marker with the same tag sets the pointer back to null, so two markers
                // fail the assertion below just as none does.
                if (c->gameObject().CompareTag("KAclose")) close = close ? nullptr : &c->gameObject();
                if (c->gameObject().CompareTag("KAopen")) open = open ? nullptr : &c->gameObject();
            }
            ASSERT_TRUE(close && open) << "one close and one open marker under the crossing";
            const Vec3 road = crossing.transform().position();
            // The close marker lies to the north (greater z) and the open marker the same distance
            // to the south, which suits a train whose forward run goes south.
            EXPECT_NEAR(close->transform().position().z - road.z, world::kCrossingMarkerDistance, 0.01f);
            EXPECT_NEAR(road.z - open->transform().position().z, world::kCrossingMarkerDistance, 0.01f);

            std::vector<KeretaApi*> trains = line.GetComponentsInChildren<KeretaApi>(true);
            ASSERT_EQ(trains.size(), 1u);
            GameObject& train = trains[0]->gameObject();
            ASSERT_NE(train.GetComponent<KAManager>(), nullptr);
            EXPECT_TRUE(train.GetComponent<KAManager>()->Maju);
            auto* body = train.GetComponent<engine::RigidBody>();
            ASSERT_NE(body, nullptr);
            EXPECT_TRUE(body->isKinematic());
            // One collider for the whole train: with more of them, a single pass could touch a
            // marker several times.
            EXPECT_EQ(train.GetComponentsInChildren<engine::Collider>(true).size(), 1u);
            // It starts at the north end running south: a forward run, close marker first.
            const KeretaApi& run = *trains[0];
            EXPECT_TRUE(run.menujuUjung2);
            const float half = world::Props::TrainLength(world::kTrainCarriages) * 0.5f;
            EXPECT_NEAR(train.transform().position().z, run.Ujung1.z, 0.01f);
            // The position is the train's middle, so its southern end is half a length further on.
            // With a half length of 30 m and the marker at z 100, the run has to start beyond z
            // 133 for the train to clear it by 3 m.
            EXPECT_GT(run.Ujung1.z - half, close->transform().position().z + 3.0f);
            // The same at the far end, where it is the train's northern end that must have left
            // the open marker behind.
            EXPECT_LT(run.Ujung2.z + half, open->transform().position().z - 3.0f);
            for (const Vec3& end : {run.Ujung1, run.Ujung2}) {
                EXPECT_NEAR(end.x, road.x, 0.01f);
                EXPECT_NEAR(end.y, road.y + 0.06f, 0.1f) << "on the rails";
            }
        }
        EXPECT_EQ(here, static_cast<int>(world::RailCrossings(tile).size()));
        // Each line has one marker of each kind under its crossing, so two per line must account
        // for all of them.
        EXPECT_EQ(markers, 2 * here) << "no marker outside a crossing";
        lines += here;
        Unload(tile);
    }
    EXPECT_GT(lines, 0);
}

// Plans the routes again from the road map and holds the scene against that plan, path by path and
// point by point. What a planned point must meet on its own is the road: a ray has to find a piece
// right below it.
TEST_F(Tiles, EachTileHoldsItsTrafficPathsOnTheRoad) {
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        Load(tile);
        world::RoadMap map;
        std::string error;
        ASSERT_TRUE(world::ReadRoadMap(world::RoadMapFile(tile), tile, map, error)) << error;
        const std::vector<world::TrafficRoute> routes = world::PlanTrafficRoutes(map);

        engine::Scene* scene = engine::SceneManager::GetScene("Terrain " + std::to_string(tile));
        ASSERT_NE(scene, nullptr);
        GameObject* traffic = nullptr;
        for (GameObject* r : scene->roots()) {
            if (r->name() == "Traffic") traffic = r;
        }
        ASSERT_NE(traffic, nullptr);
        const auto& paths = traffic->transform().children();
        // Paths are matched with routes by index, so the scene has to keep them in the planner's
        // order; the name check shows it when they have shifted.
        ASSERT_EQ(paths.size(), routes.size());
        for (std::size_t i = 0; i < routes.size(); ++i) {
            const world::TrafficRoute& want = routes[i];
            GameObject& path = paths[i]->gameObject();
            SCOPED_TRACE(path.name());
            EXPECT_EQ(path.name(), want.name);
            EXPECT_TRUE(path.CompareTag("TrafficManager"));
            EXPECT_NE(path.GetComponent<TrafficPath>(), nullptr);
            const auto* manager = path.GetComponent<TrafficManager>();
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(manager->numberOfWays, want.numberOfWays);
            EXPECT_FLOAT_EQ(manager->lineSpacing, want.lineSpacing);
            EXPECT_EQ(manager->loopPath, want.loopPath);
            EXPECT_FLOAT_EQ(manager->spawnPeriod, 10.0f);
            // The points are the children in order, each marked, at the planned places on
            // the drawn road (a tile's own pieces or its aprons').
            const auto& children = path.transform().children();
            ASSERT_EQ(manager->pathPoint.size(), want.points.size());
            ASSERT_EQ(children.size(), want.points.size());
            for (std::size_t k = 0; k < want.points.size(); ++k) {
                GameObject* point = manager->pathPoint[k];
                // Compares the objects themselves, not their names: the manager's list must point
                // at the path's own children, in the same order.
                ASSERT_EQ(point, &children[k]->gameObject());
                EXPECT_NE(point->GetComponent<TrafficPoint>(), nullptr);
                const Vec3 at = point->transform().position();
                EXPECT_LT(glm::length(at - want.points[k]), 1e-3f) << "point " << k;
                // A road piece right under the point. Many points lie on the seam between two
                // pieces, where a ray along the very edge may slip between their meshes: look a
                // few centimetres to either side too.
                bool onRoad = false;
                // The nudge is diagonal, so one pair of rays avoids a seam running along x as well
                // as one along z. Each starts 1 m above the point and ends 2 m below it.
                for (const Vec3 nudge : {Vec3{0.03f, 1, 0.03f}, Vec3{-0.03f, 1, -0.03f}}) {
                    for (const engine::RaycastHit& h : engine::Physics::RaycastAll(at + nudge, {0, -1, 0}, 3.0f, engine::Layers::kDefaultRaycastLayers,
                                                                                   engine::QueryTriggers::Ignore)) {
                        // One hit from either ray is enough, but the road must lie within 5 cm of
                        // the point's height, so a piece further down does not count.
                        onRoad = onRoad || (IsRoadPiece(h.collider->gameObject()) && std::abs(h.point.y - at.y) < 0.05f);
                    }
                }
                EXPECT_TRUE(onRoad) << "no road under point " << k << " at (" << at.x << ", " << at.z << ")";
            }
        }
        Unload(tile);
    }
}

// Reads the graph back from the scene and checks it in stages: unique nodes, links that keep to
// the asphalt, a single connected whole, nodes near every stretch of road, and the lists the
// generator holds. The later stages use the map of nodes built in the first.
TEST_F(Tiles, EachTileHoldsANavigationGraphAlongEveryRoad) {
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        Load(tile);
        world::RoadMap map;
        std::string error;
        ASSERT_TRUE(world::ReadRoadMap(world::RoadMapFile(tile), tile, map, error)) << error;
        engine::Scene* scene = engine::SceneManager::GetScene("Terrain " + std::to_string(tile));
        ASSERT_NE(scene, nullptr);
        // The return type is written out because the two returns, a GameObject* and nullptr, would
        // otherwise give the lambda conflicting types.
        const auto root = [&](const std::string& name) -> GameObject* {
            for (GameObject* r : scene->roots()) {
                if (r->name() == name) return r;
            }
            return nullptr;
        };
        GameObject* gps = root("GPS");
        ASSERT_NE(gps, nullptr);
        EXPECT_NE(gps->GetComponent<Graphway>(), nullptr);
        ASSERT_EQ(gps->transform().childCount(), 2);
        GameObject& nodes = gps->transform().GetChild(0)->gameObject();
        GameObject& links = gps->transform().GetChild(1)->gameObject();
        EXPECT_EQ(nodes.name(), "Nodes");
        EXPECT_EQ(links.name(), "Connections");
        EXPECT_EQ(root("GPS-Interchange"), nullptr) << "the interchange is merged, not left beside the graph";

        std::map<int, Vec3> at;
        for (engine::Transform* t : nodes.transform().children()) {
            const auto* n = t->gameObject().GetComponent<GraphwayNode>();
            ASSERT_NE(n, nullptr) << t->gameObject().name();
            EXPECT_TRUE(t->gameObject().CompareTag("Graphway"));
            EXPECT_NE(t->gameObject().GetComponent<engine::Collider>(), nullptr);
            // emplace does not overwrite, so its second value is false when the id is already
            // there.
            EXPECT_TRUE(at.emplace(n->nodeID, t->position()).second) << "node id " << n->nodeID << " twice";
        }
        ASSERT_GT(at.size(), 100u);

        // Every link joins two nodes of the graph along one road or through a junction: its
        // middle is on the asphalt. The one exception is the ferry crossing of the strait.
        std::vector<int> group(static_cast<std::size_t>(at.rbegin()->first + 1));
        std::iota(group.begin(), group.end(), 0);
        // Finds the group's representative and shortens the way on the go by pointing each node at
        // its grandparent: in a chain 1, 2, 3 a search from 1 makes 1 point straight at 3. Long
        // roads thus do not mean long searches.
        const std::function<int(int)> find = [&](int i) {
            while (group[static_cast<std::size_t>(i)] != i) i = group[static_cast<std::size_t>(i)] = group[static_cast<std::size_t>(group[static_cast<std::size_t>(i)])];
            return i;
        };
        int ferries = 0;
        for (engine::Transform* t : links.transform().children()) {
            const auto* c = t->gameObject().GetComponent<GraphwayConnection>();
            ASSERT_NE(c, nullptr) << t->gameObject().name();
            // Must come before the lookups with [], which would otherwise add an unknown id to the
            // map at a default place.
            ASSERT_TRUE(at.contains(c->nodeIDA) && at.contains(c->nodeIDB)) << t->gameObject().name();
            const Vec3 a = at[c->nodeIDA], b = at[c->nodeIDB];
            const Vec3 mid = (a + b) * 0.5f;
            // The middle decides what kind of link it is. On asphalt it has to keep to the
            // generator's range; off it, it has to be the ferry's, so it is held to the ferry tile
            // and to 60 m either side of the strait instead.
            if (world::OnAsphalt(map, mid.x, mid.z)) {
                EXPECT_LE(glm::length(a - b), GPSGenerator::kLinkRange + 0.01f) << t->gameObject().name();
            } else {
                ++ferries;
                EXPECT_EQ(tile, world::kFerryTile) << t->gameObject().name() << " leaves the road at (" << mid.x << ", " << mid.z << ")";
                EXPECT_GT(std::min(a.x, b.x), world::TileWestX(tile) + world::kStraitWestX - 60.0f) << t->gameObject().name();
                EXPECT_LT(std::max(a.x, b.x), world::TileWestX(tile) + world::kStraitEastX + 60.0f) << t->gameObject().name();
            }
            // Joins the groups of both ends. The ferry link counts too, since without it the two
            // shores of the strait would remain separate parts.
            group[static_cast<std::size_t>(find(c->nodeIDA))] = find(c->nodeIDB);
        }
        EXPECT_EQ(ferries, tile == world::kFerryTile ? 1 : 0);
        std::set<int> parts;
        for (const auto& [id, p] : at) parts.insert(find(id));
        EXPECT_EQ(parts.size(), 1u) << "the graph falls apart";

        // A node within 25 m of every point of every piece's centre line.
        const auto nearest = [&](engine::Vec2 p) {
            // Measures on the ground and leaves height out; the second coordinate of a Vec2 here
            // is the world's z.
            float best = 1e9f;
            for (const auto& [id, n] : at) best = std::min(best, glm::length(engine::Vec2{n.x, n.z} - p));
            return best;
        };
        for (const world::RoadPiece& piece : map.pieces) {
            const engine::Vec2 c = world::CellCentre(tile, piece.I, piece.J);
            std::vector<engine::Vec2> line;
            if (world::IsTurn(piece)) {
                std::vector<int> sides;
                for (int s = 1; s <= 4; ++s) {
                    if (world::Joins(piece, s)) sides.push_back(s);
                }
                // The corner of the 50 m cell between the two joined sides, which is the centre of
                // the turn's bend.
                const engine::Vec2 corner = c + (world::SideDirection(sides[0]) + world::SideDirection(sides[1])) * 25.0f;
                // Seven points along a quarter circle of 25 m radius, 15 degrees apart. At k = 0
                // the point is the middle of the first side's edge, at k = 6 (90 degrees) the
                // middle of the second's.
                for (int k = 0; k <= 6; ++k) {
                    const float phi = glm::radians(15.0f * static_cast<float>(k));
                    line.push_back(corner - world::SideDirection(sides[1]) * (25.0f * std::cos(phi)) -
                                   world::SideDirection(sides[0]) * (25.0f * std::sin(phi)));
                }
            } else {
                for (int s = 1; s <= 4; ++s) {
                    if (!world::Joins(piece, s)) continue;
                    // From the cell's centre to its edge in steps of 5 m, six points for each side
                    // the piece joins; this covers straights and junctions alike.
                    for (float d = 0; d <= 25.0f; d += 5.0f) line.push_back(c + world::SideDirection(s) * d);
                }
            }
            for (const engine::Vec2 p : line) EXPECT_LE(nearest(p), 25.0f) << "cell (" << piece.I << ", " << piece.J << ") at " << p.x << ", " << p.y;
        }
        // The main road's end nodes stand on both tile edges, where a route leaves the tile.
        EXPECT_LT(nearest({world::TileWestX(tile), world::MainRoadZ()}), 0.5f);
        EXPECT_LT(nearest({world::TileEastX(tile), world::MainRoadZ()}), 0.5f);

        // The generator's lists: every traffic path, every camera point, the teleport record.
        const auto* generator = gps->GetComponent<GPSGenerator>();
        ASSERT_NE(generator, nullptr);
        GameObject* traffic = root("Traffic");
        ASSERT_NE(traffic, nullptr);
        // Equal sizes, together with the checks on each entry, tie the list to the children of
        // "Traffic". The tag alone would also accept a path from elsewhere.
        ASSERT_EQ(generator->Traffic.size(), static_cast<std::size_t>(traffic->transform().childCount()));
        for (GameObject* path : generator->Traffic) {
            ASSERT_NE(path, nullptr);
            EXPECT_TRUE(path->CompareTag("TrafficManager"));
            EXPECT_TRUE(path->transform().IsChildOf(traffic->transform()));
        }
        GameObject* data = root("Terrain " + std::to_string(tile) + " Data");
        ASSERT_NE(data, nullptr);
        const auto* record = data->GetComponent<TeleportData>();
        ASSERT_NE(record, nullptr);
        // The pointer must lead to this tile's own record, not just to some record, as references
        // are restored when the scene is loaded.
        EXPECT_EQ(generator->teleportData, record);
        GameObject* folder = ChildNamed(*data, "CinematicFolder");
        ASSERT_NE(folder, nullptr);
        const auto* cinema = folder->GetComponent<Cinema>();
        ASSERT_NE(cinema, nullptr);
        EXPECT_EQ(generator->cinema, cinema);
        ASSERT_EQ(cinema->cinematic.size(), static_cast<std::size_t>(folder->transform().childCount()));
        for (GameObject* point : cinema->cinematic) {
            ASSERT_NE(point, nullptr);
            EXPECT_TRUE(point->CompareTag("Cinematic"));
        }
        for (GameObject* point : {record->Crane, record->Teleport1, record->Teleport2, record->Teleport3, record->Teleport4, record->Cinematic}) {
            EXPECT_NE(point, nullptr);
        }
        Unload(tile);
    }
}

// Writes the same tile twice, in separate worlds and folders, and compares the files byte for
// byte. Anything that depends on addresses, hash order or the time would show up as a difference.
TEST(TileWriter, SameInputSameBytes) {
    const fs::path root = test::MakeTempDir("lintas-tile-bytes");
    std::string first, second;
    for (std::string* out : {&first, &second}) {
        test::World w;
        const fs::path data = root / (out == &first ? "a" : "b");
        engine::Paths::SetDataDir(data);
        fs::create_directories(data / "scenes");
        world::Assets assets(data / "resources");
        ASSERT_TRUE(world::WriteTile(assets, 2, data / "scenes", {}));
        // Binary mode keeps line endings from being translated, so it is the real bytes that are
        // compared.
        std::ifstream in(data / "scenes" / "Terrain 2.scene.json", std::ios::binary);
        out->assign(std::istreambuf_iterator<char>(in), {});
    }
    // Two files that could not be opened would both read as empty and count as equal; this rules
    // that out.
    EXPECT_FALSE(first.empty());
    // Comparing inside EXPECT_TRUE keeps the text of both scenes out of the failure message, where
    // EXPECT_EQ would print it.
    EXPECT_TRUE(first == second);
    std::error_code ec;
    fs::remove_all(root, ec);
}

// Takes the real road map of tile 3, moves one piece out of the grid and expects the writer to
// refuse: no scene file, and an error that names both the map's file and the bad column.
TEST(TileWriter, ABadRoadMapStopsTheTileAndNamesTheCell) {
    const fs::path root = test::MakeTempDir("lintas-tile-bad");
    test::World w;
    engine::Paths::SetDataDir(root / "data");
    fs::create_directories(root / "data" / "scenes");
    fs::create_directories(root / "roads");
    std::ifstream in(world::RoadMapFile(3), std::ios::binary);
    // The extra parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string xml((std::istreambuf_iterator<char>(in)), {});
    const std::string piece = "<I>59</I>";
    const auto at = xml.find(piece);
    ASSERT_NE(at, std::string::npos);
    // Changes just the first piece found in column 59. The assertion before it matters, because
    // replace throws when it is given npos.
    xml.replace(at, piece.size(), "<I>61</I>");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before WriteTile reads it.
    std::ofstream(root / "roads" / "Terrain-3.xml", std::ios::binary) << xml;

    world::Assets assets(root / "data" / "resources");
    EXPECT_FALSE(world::WriteTile(assets, 3, root / "data" / "scenes", root / "roads"));
    EXPECT_FALSE(fs::exists(root / "data" / "scenes" / "Terrain 3.scene.json"));
    bool named = false;
    // File name and column must stand in the same line; two separate messages would not tell a
    // reader where to look.
    for (const std::string& line : test::ErrorLines()) named = named || (line.find("Terrain-3.xml") != std::string::npos && line.find("61") != std::string::npos);
    EXPECT_TRUE(named);

    // One past the last tile here and one before the first below, so both ends of the valid range
    // 1 to 8 are tried.
    EXPECT_FALSE(world::WriteTile(assets, 9, root / "data" / "scenes", root / "roads"));
    EXPECT_FALSE(world::PreviewTerrain(0, root / "t.png", root / "roads"));
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace

// Every bus stop holds its waiting group as its child 1 beside the marker (child 0), the
// passengers standing still until they board; every cargo yard holds its goods as child 1.
TEST_F(Tiles, EveryStopHasItsWaitingGroupAndEveryYardItsGoods) {
    int stops = 0, yards = 0;
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        SCOPED_TRACE("tile " + std::to_string(tile));
        Load(tile);
        const engine::Scene* scene = engine::SceneManager::GetScene("Terrain " + std::to_string(tile));
        ASSERT_NE(scene, nullptr);
        ForEachObject(*scene, [&](GameObject& o) {
            // Starts from the tagged markers and works up to their place, so a stop or yard
            // without a marker is not seen here; the totals at the end only guard against having
            // too few.
            if (!o.CompareTag("Penumpang") && !o.CompareTag("Pickup")) return;
            SCOPED_TRACE(o.name());
            engine::Transform* place = o.transform().parent();
            // Inside this lambda a failed ASSERT ends the visit of one marker, and the walk goes
            // on to the next object.
            ASSERT_NE(place, nullptr);
            ASSERT_GE(place->childCount(), 2);
            // The marker and what it offers are told apart by index alone, so the order of these
            // two children must not change.
            EXPECT_EQ(place->GetChild(0), &o.transform());
            engine::Transform* offer = place->GetChild(1);
            if (o.CompareTag("Pickup")) {
                ++yards;
                EXPECT_NE(offer->gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
                return;
            }
            ++stops;
            EXPECT_GE(offer->childCount(), 1);
            for (engine::Transform* figure : offer->children()) {
                auto* walker = figure->gameObject().GetComponent<WaypointMover>();
                ASSERT_NE(walker, nullptr);
                EXPECT_TRUE(walker->penumpang);
                // The mover is there but switched off, which is what keeps a waiting passenger in
                // place.
                EXPECT_FALSE(walker->enabled());
                EXPECT_NE(figure->gameObject().GetComponent<PenumpangMover>(), nullptr);
            }
        });
        Unload(tile);
    }
    // A total over all tiles, so a single tile may have no stop at all.
    EXPECT_GT(stops, 8);
    EXPECT_GT(yards, 0);
}
