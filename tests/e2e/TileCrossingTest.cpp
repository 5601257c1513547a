// Crossing tile edges. First the streaming parts of a tile as the world builder attaches
// them (AttachStreaming on the objects TileEdges makes for tiles 1, 4 and 8, written and
// loaded back as the drive loads a tile). Then a drive on the built world (the build's data
// folder): from city 1 the vehicle rolls into tile 1's east sensor, the player confirms the
// dialog, and the vehicle goes on in tile 2 on its road heading east with tile 1 gone; then
// it rolls back west into tile 1. At speed the player's answer may take seconds: the apron
// past the edge carries the vehicle meanwhile, and it arrives upright on its lane. The world
// is closed everywhere else: walls along every tile's borders, round the aprons, at the
// world's two ends and along the strait, which a vehicle driven at them cannot pass. Last, a
// whole drive at full throttle from city 1 through tiles 1, 2 and 3.
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/props/Props.h"
#include "content/roads/RoadMap.h"
#include "content/tiles/Streaming.h"
#include "content/tiles/TileBorders.h"
#include "content/tiles/TileEdges.h"
#include "content/tiles/TileFerry.h"
#include "content/tiles/TilePlan.h"
#include "cameras/CameraController.h"
#include "core/CityWords.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SensorManager.h"
#include "core/SpawnManager.h"
#include "core/TeleportData.h"
#include "core/TeleportPoint.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "support/BuiltDrive.h"
#include "support/BuiltWorld.h"
#include "support/Traffic.h"
#include "support/World.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

const fs::path& kData = test::kBuiltData;

using test::TileName;

GameObject* InScene(const std::string& scene, const std::string& name) {
    const engine::Scene* s = engine::SceneManager::GetScene(scene);
    if (!s) return nullptr;
    for (GameObject* root : s->roots()) {
        if (root->name() == name) return root;
        if (engine::Transform* t = root->transform().Find(name)) return &t->gameObject();
    }
    return nullptr;
}

// Every live object in the scene whose name starts with `prefix`.
int CountInScene(const std::string& scene, const std::string& prefix) {
    int n = 0;
    for (GameObject* o : engine::AllObjects()) {
        if (o->scene() && o->scene()->name() == scene && o->name().rfind(prefix, 0) == 0) ++n;
    }
    return n;
}

float Heading(const GameObject& o) { return std::fmod(o.transform().eulerAngles().y + 360.0f, 360.0f); }

TEST(TileStreamingParts, AttachedToTheBuiltTileEdgesTheyNameNeighboursAndCloseTheWorldsEnds) {
    const fs::path root = test::MakeTempDir("lintas-streaming");
    {
        test::World builder;
        engine::Paths::SetDataDir(root / "data");
        fs::create_directories(root / "data" / "scenes");
        world::Assets assets(root / "data" / "resources");
        for (int tile : {1, 4, 8}) {
            SCOPED_TRACE("tile " + std::to_string(tile));
            world::RoadMap map;
            std::string error;
            ASSERT_TRUE(world::ReadRoadMap(world::RoadMapFile(tile), tile, map, error)) << error;
            world::Props props(assets);
            world::TileEdges edges(tile, map, props);
            ASSERT_TRUE(edges.Build(error)) << error;
            ASSERT_TRUE(world::AttachStreaming(assets, edges.roots(), tile));
            std::vector<const GameObject*> written(edges.roots().begin(), edges.roots().end());
            ASSERT_TRUE(engine::SceneWriter::Write(root / "data" / "scenes" / (TileName(tile) + ".scene.json"), written));
            for (GameObject* r : edges.roots()) engine::DestroyNow(r);
        }
        ASSERT_TRUE(assets.ok());
        EXPECT_TRUE(fs::exists(root / "data" / "resources" / "Markers" / "Blocker.json"));
    }

    const struct {
        int tile;
        bool westOpen, eastOpen;
        float barrierX;   // world x of the barrier on the main road; 0: none
    } kCases[] = {{1, false, true, 180.0f}, {4, true, true, 0.0f}, {8, true, false, 23325.0f}};
    for (const auto& c : kCases) {
        SCOPED_TRACE("tile " + std::to_string(c.tile));
        test::World world;
        engine::Paths::SetDataDir(root / "data");
        const std::string name = TileName(c.tile);
        auto load = engine::SceneManager::LoadSceneAsync(name);
        ASSERT_TRUE(load);
        ASSERT_TRUE(world.RunUntil([&] { return load->isDone(); }, 10.0));
        world.RunFrames(2);

        // The data object's points, each entry and the rescue point marked.
        GameObject* data = InScene(name, name + " Data");
        ASSERT_NE(data, nullptr);
        const TeleportData* teleport = data->GetComponent<TeleportData>();
        ASSERT_NE(teleport, nullptr);
        EXPECT_EQ(teleport->Crane, InScene(name, "CraneTeleport"));
        EXPECT_EQ(teleport->Teleport3, InScene(name, "Teleport3"));
        EXPECT_EQ(teleport->Cinematic, InScene(name, "CinematicFolder"));
        for (GameObject* p : {teleport->Crane, teleport->Teleport1, teleport->Teleport2, teleport->Teleport3, teleport->Teleport4}) {
            ASSERT_NE(p, nullptr);
            EXPECT_NE(p->GetComponent<TeleportPoint>(), nullptr) << p->name();
        }

        // The sensors' neighbours and entry points, as the tile plan has them.
        GameObject* west = InScene(name, "Sensor Backward");
        GameObject* east = InScene(name, "Sensor Forward");
        ASSERT_TRUE(west && east);
        EXPECT_EQ(west->activeSelf(), c.westOpen);
        EXPECT_EQ(east->activeSelf(), c.eastOpen);
        if (c.westOpen) {
            const SceneLoader* l = west->GetComponent<SceneLoader>();
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->nextScene, TileName(c.tile - 1));
            EXPECT_EQ(l->sensorID, world::BackwardSensor(c.tile).sensorID);
        }
        if (c.eastOpen) {
            const SceneLoader* l = east->GetComponent<SceneLoader>();
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->nextScene, TileName(c.tile + 1));
            EXPECT_EQ(l->sensorID, world::ForwardSensor(c.tile).sensorID);
        }

        // One barrier, the one made on start, standing on the main road across it.
        const SensorManager* manager = InScene(name, "SensorManager")->GetComponent<SensorManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(CountInScene(name, "Blocker"), c.barrierX > 0 ? 1 : 0);
        if (c.barrierX == 0) continue;
        ASSERT_NE(manager->blocker1, nullptr);
        const Vec3 at = manager->blocker1->transform().position();
        EXPECT_NEAR(at.x, c.barrierX, 0.01f);
        EXPECT_NEAR(at.z, world::MainRoadZ(), 0.01f);
        EXPECT_NEAR(at.y, world::RoadSurfaceY(c.tile, c.barrierX), 0.01f);
        // A ray along the main road's lanes meets it.
        for (float lane : {-5.25f, -1.75f, 1.75f, 5.25f}) {
            const Vec3 from{c.barrierX + (c.tile == 1 ? 30.0f : -30.0f), at.y + 1.0f, world::MainRoadZ() + lane};
            engine::RaycastHit hit;
            EXPECT_TRUE(engine::Physics::Raycast(from, Vec3(c.tile == 1 ? -1.0f : 1.0f, 0, 0), 40.0f, hit))
                << "lane " << lane << " is open";
        }
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

// What the crossing needs from the built world; empty when it is all there.
std::string MissingWorld() {
    std::vector<fs::path> needed{kData / "scenes" / "Play.scene.json", kData / "scenes" / "Terrain 1.scene.json",
                                 kData / "scenes" / "Terrain 2.scene.json"};
    std::string missing;
    for (const fs::path& f : needed) {
        if (!fs::exists(f)) missing += (missing.empty() ? "" : ", ") + fs::relative(f, kData).string();
    }
    if (!missing.empty()) return missing;
    // The tiles carry the streaming parts once the tile writer attaches them.
    std::ifstream tile(kData / "scenes" / "Terrain 1.scene.json");
    const std::string text((std::istreambuf_iterator<char>(tile)), std::istreambuf_iterator<char>());
    if (text.find("\"SceneLoader\"") == std::string::npos || text.find("\"TeleportData\"") == std::string::npos) {
        return "the tile streaming's components in Terrain 1 (SceneLoader, TeleportData)";
    }
    return {};
}

void ZeroTargets() {
    GameInput::accelAmount = 0;
    GameInput::steerAmount = 0;
    GameInput::brakeAmount = 0;
    GameInput::handbrakeAmount = 0;
}

// Puts the vehicle on the main road's keep-left lane of `tile` at world x, heading east
// (+x) or west, rolling at `speed` m/s.
void RollAt(GameObject& vehicle, int tile, float x, bool east, float speed) {
    const float lane = (world::kMainLanes[world::TileIndex(tile)] == 4 ? 1.5f : 0.5f) * world::kLaneWidth;
    vehicle.transform().SetPositionAndRotation({x, world::RoadSurfaceY(tile, x) + 0.6f, world::MainRoadZ() + (east ? lane : -lane)},
                                               engine::Euler(0, east ? 90.0f : 270.0f, 0));
    if (auto* body = vehicle.GetComponent<engine::RigidBody>()) {
        body->setVelocity({east ? speed : -speed, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

// Waits for the sensor's dialog, confirms it and waits until the vehicle stands in `to`
// and the old tile has gone.
void Cross(test::World& world, GameManager& gm, int from, int to) {
    ASSERT_TRUE(world.RunUntil([&] { return gm.PanelLoadingMap && gm.PanelLoadingMap->activeSelf(); }, 10.0))
        << "no go-on dialog after the sensor of tile " << from;
    EXPECT_EQ(gm.currentScene, TileName(from));
    EXPECT_EQ(gm.nextScene, TileName(to));
    gm.TombolNextMap();
    ASSERT_TRUE(world.RunUntil([&] { return !gm.TileChangeRunning(); }, 60.0)) << "tile " << to << " did not come in";
    ASSERT_TRUE(world.RunUntil([&] { return engine::SceneManager::GetScene(TileName(from)) == nullptr ||
                                            engine::SceneManager::GetScene(TileName(from))->roots().empty(); },
                               30.0))
        << "tile " << from << " stayed";
    EXPECT_TRUE(engine::SceneManager::IsLoaded(TileName(to)));
    EXPECT_FALSE(engine::SceneManager::IsLoaded(TileName(from)));
    EXPECT_EQ(gm.Teleport1, InScene(TileName(to), "Teleport1"));
}

TEST(TileCrossing, FromCity1EastIntoTile2AndBackWestIntoTile1) {
    if (const std::string missing = MissingWorld(); !missing.empty()) {
        GTEST_SKIP() << "the built world in " << kData.string() << " lacks " << missing;
    }
    test::World world;   // a fresh store: the drive starts in city 1
    engine::Paths::SetDataDir(kData);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
    test::EmptyTrafficPool(world);   // empty roads: this is about the drive, not the traffic
    world.RunFrames(1);
    GameObject* controller = engine::FindWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    GameManager& gm = *controller->GetComponent<GameManager>();
    ASSERT_NE(gm.player, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return engine::SceneManager::IsLoaded(TileName(1)) && !gm.CanvasLoading->activeSelf(); }, 30.0));
    ASSERT_NE(gm.spawnManager, nullptr) << "the vehicle has no tile-edge detector";
    EXPECT_EQ(gm.Crane, InScene(TileName(1), "CraneTeleport"));
    GameObject& vehicle = *gm.player;

    // East: 40 m before tile 1's east edge, rolling at 12 m/s into its sensor, the camera
    // orbiting; the change brings the chase camera back.
    ASSERT_NE(gm.cameraControl, nullptr);
    gm.cameraControl->CameraOrbit();
    RollAt(vehicle, 1, world::TileEastX(1) - 40.0f, true, 12.0f);
    ASSERT_NO_FATAL_FAILURE(Cross(world, gm, 1, 2));
    EXPECT_EQ(gm.cameraControl->mode, CameraController::Mode::Follow);
    EXPECT_EQ(engine::SceneManager::LoadedScenes().size(), 2u);   // "Play" and one tile
    world.RunSeconds(2.0);
    Vec3 p = vehicle.transform().position();
    EXPECT_GT(p.x, world::TileWestX(2));
    EXPECT_LT(p.x, world::TileWestX(2) + 200.0f);
    EXPECT_NEAR(p.z, world::MainRoadZ() + 0.5f * world::kLaneWidth, 2.0f);
    EXPECT_NEAR(p.y, world::RoadSurfaceY(2, p.x), 1.5f) << "not on tile 2's road";
    EXPECT_NEAR(Heading(vehicle), 90.0f, 10.0f);
    EXPECT_GT(vehicle.GetComponent<engine::RigidBody>()->velocity().x, 3.0f) << "the vehicle lost its speed";
    EXPECT_GT((vehicle.transform().rotation() * engine::Axis::Up).y, 0.95f);

    // West: back along the westbound lane into tile 2's west sensor, to tile 1's east end.
    RollAt(vehicle, 2, world::TileWestX(2) + 40.0f, false, 12.0f);
    ASSERT_NO_FATAL_FAILURE(Cross(world, gm, 2, 1));
    world.RunSeconds(2.0);
    p = vehicle.transform().position();
    EXPECT_LT(p.x, world::TileEastX(1));
    EXPECT_GT(p.x, world::TileEastX(1) - 200.0f);
    EXPECT_NEAR(p.z, world::MainRoadZ() - 1.5f * world::kLaneWidth, 2.0f);   // tile 1's westbound kerb lane
    EXPECT_NEAR(p.y, world::RoadSurfaceY(1, p.x), 1.5f) << "not on tile 1's road";
    EXPECT_NEAR(Heading(vehicle), 270.0f, 10.0f);
    EXPECT_LT(vehicle.GetComponent<engine::RigidBody>()->velocity().x, -3.0f);
}


// The built world with every tile and its borders; empty when it is all there.
std::string MissingBorders() {
    if (std::string missing = MissingWorld(); !missing.empty()) return missing;
    for (int tile = 1; tile <= world::kTiles; ++tile) {
        std::ifstream in(kData / "scenes" / (TileName(tile) + ".scene.json"));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("\"Borders\"") == std::string::npos) return TileName(tile) + " with its borders";
    }
    return {};
}

// A drive from city `city` on empty roads: this is about the drive, not the traffic.
GameManager* StartDriveIn(test::World& world, int city) { return test::StartBuiltDrive(world, city, true); }

// The throttle key held (the keyboard's "w", as a player drives), so the controls are the
// game's own and a tile change releases them as it does for a player.
struct Throttle {
    // A frame with the key up first: a press is seen only as a change from up to down.
    explicit Throttle(test::World& world) {
        engine::Input::SetKey("w", false);
        world.RunFrames(1);
        engine::Input::SetKey("w", true);
    }
    ~Throttle() {
        engine::Input::SetKey("w", false);
        ZeroTargets();
    }
};

float KeepLeftLane(int tile, bool east) {
    const float lane = (world::kMainLanes[world::TileIndex(tile)] == 4 ? 1.5f : 0.5f) * world::kLaneWidth;
    return world::MainRoadZ() + (east ? lane : -lane);
}

// Checks that the vehicle stands in `tile` on its keep-left lane heading east or west: upright,
// wheels on the road, moving on at `minSpeed` m/s or more.
void ExpectOnLane(const GameObject& vehicle, int tile, bool east, float minSpeed) {
    const Vec3 p = vehicle.transform().position();
    EXPECT_GT(p.x, world::TileWestX(tile));
    EXPECT_LT(p.x, world::TileEastX(tile));
    EXPECT_NEAR(p.z, KeepLeftLane(tile, east), 1.5f) << "off its lane";
    EXPECT_NEAR(p.y, world::RoadSurfaceY(tile, p.x), 1.5f) << "not on the road";
    EXPECT_NEAR(Heading(vehicle), east ? 90.0f : 270.0f, 8.0f);
    EXPECT_GT((vehicle.transform().rotation() * engine::Axis::Up).y, 0.97f) << "not upright";
    const Vec3 v = vehicle.GetComponent<engine::RigidBody>()->velocity();
    EXPECT_GT(east ? v.x : -v.x, minSpeed) << "lost its speed";
}

// At 100 km/h the vehicle reaches the sensor; the player answers the go-on card 3 s after it
// shows. Meanwhile the vehicle runs on over the apron, and after the change it goes on in the
// new tile upright on its lane, at speed, level and not turning.
TEST(TileCrossing, At100KmhAnsweredThreeSecondsAfterTheCardTheVehicleArrivesUprightOnItsLane) {
    if (const std::string missing = MissingBorders(); !missing.empty()) {
        GTEST_SKIP() << "the built world in " << kData.string() << " lacks " << missing;
    }
    const struct {
        int from, to;
        bool east;
    } kCases[] = {{1, 2, true}, {2, 1, false}, {4, 5, true}, {6, 5, false}};
    constexpr float kSpeed = 100.0f / 3.6f;
    for (const auto& c : kCases) {
        SCOPED_TRACE(TileName(c.from) + " to " + TileName(c.to));
        test::World world;
        GameManager* gm = StartDriveIn(world, c.from);
        ASSERT_NE(gm, nullptr);
        GameObject& vehicle = *gm->player;
        auto& body = *vehicle.GetComponent<engine::RigidBody>();
        Throttle throttle(world);
        RollAt(vehicle, c.from, c.east ? world::TileEastX(c.from) - 60.0f : world::TileWestX(c.from) + 60.0f, c.east, kSpeed);
        ASSERT_TRUE(world.RunUntil([&] { return gm->PanelLoadingMap->activeSelf(); }, 10.0)) << "no go-on card";
        world.RunSeconds(3.0);
        // Still on the apron's road, past the edge.
        const Vec3 waiting = vehicle.transform().position();
        EXPECT_TRUE(c.east ? waiting.x > world::TileEastX(c.from) : waiting.x < world::TileWestX(c.from)) << waiting.x;
        EXPECT_NEAR(waiting.y, world::RoadSurfaceY(c.to, waiting.x), 1.5f) << "the vehicle left the ground before the answer";
        gm->TombolNextMap();
        ASSERT_TRUE(world.RunUntil([&] { return !gm->TileChangeRunning(); }, 10.0));
        EXPECT_LT(std::abs(body.velocity().y), 0.01f);
        EXPECT_LT(glm::length(body.angularVelocity()), 0.01f);
        EXPECT_GT(c.east ? body.velocity().x : -body.velocity().x, kSpeed - 2.0f) << "the speed was not kept";
        world.RunSeconds(2.0);
        ExpectOnLane(vehicle, c.to, c.east, 20.0f);
    }
}

// Driven off the road at every kind of border, the vehicle stops at the wall or barrier:
// it never gets past the line the wall stands on, and it gets there (the wall, not the
// ground on the way, stopped it).
TEST(TileBorders, DrivingAtEveryBorderStopsAtItsWall) {
    if (const std::string missing = MissingBorders(); !missing.empty()) {
        GTEST_SKIP() << "the built world in " << kData.string() << " lacks " << missing;
    }
    const float road = world::MainRoadZ(), half = world::kTileSize * 0.5f;
    const float westQuay = world::TileWestX(world::kFerryTile) + world::kStraitWestX - world::kShoreWallInset - 1.0f;
    const float eastQuay = world::TileWestX(world::kFerryTile) + world::kStraitEastX + world::kShoreWallInset + 1.0f;
    const float westDoor = world::TileWestX(world::kFerryTile) + world::kStraitWestX + world::Props::kHarbourRampEnd +
                           world::FerryPlan::kGap - 0.25f;
    const struct {
        const char* what;
        int tile;
        float x, z, heading;   // start, heading degrees (90 east)
        float line;            // the wall's line: x for headings 90/270, z for 0/180
    } kCases[] = {
        {"the world's west end, beside the road", 1, 40.0f, road - 40.0f, 270.0f, 1.0f},
        {"tile 1's north edge", 1, 2400.0f, half - 40.0f, 0.0f, half - 1.0f},
        {"tile 1's south edge", 1, 2400.0f, -half + 40.0f, 180.0f, -half + 1.0f},
        {"tile 1's east edge, off the road", 1, 2960.0f, road + 60.0f, 90.0f, 2999.0f},
        {"the end of tile 1's east apron", 1, 3150.0f, KeepLeftLane(2, true), 90.0f, 3000.0f + world::kApronLength},
        {"the side of tile 1's east apron", 1, 3100.0f, road, 0.0f, road + world::kApronHalfWidth},
        {"the end of tile 2's west apron", 2, 2850.0f, KeepLeftLane(1, false), 270.0f, 3000.0f - world::kApronLength},
        // The ferry lies at the west quay when the drive starts there: the quay is open, and the
        // ferry's raised ramp door (0.25 m thick, outside its hinge) is the wall.
        {"the strait's west quay, on the road, to the berthed ferry's raised door", 7, westQuay - 50.0f, KeepLeftLane(7, true), 90.0f,
         westDoor},
        {"the strait's west shore, off the road", 7, westQuay - 40.0f, road + 300.0f, 90.0f, westQuay},
        {"the strait's east quay, on the road", 7, eastQuay + 50.0f, KeepLeftLane(7, false), 270.0f, eastQuay},
        {"the world's east end, beside the road", 8, 23960.0f, road + 40.0f, 90.0f, 23999.0f},
    };
    int tile = 0;
    std::unique_ptr<test::World> world;
    GameManager* gm = nullptr;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        if (c.tile != tile) {
            gm = nullptr;
            world.reset();
            world = std::make_unique<test::World>();
            gm = StartDriveIn(*world, c.tile);
            tile = c.tile;
        }
        ASSERT_NE(gm, nullptr);
        GameObject& vehicle = *gm->player;
        // On the ground (found from above), rolling at 20 m/s with the throttle held.
        engine::RaycastHit ground;
        ASSERT_TRUE(engine::Physics::Raycast({c.x, 500.0f, c.z}, {0, -1, 0}, 1000.0f, ground));
        vehicle.transform().SetPositionAndRotation(ground.point + Vec3(0, 0.6f, 0), engine::Euler(0, c.heading, 0));
        const Vec3 ahead = engine::Euler(0, c.heading, 0) * engine::Axis::Forward;
        auto& body = *vehicle.GetComponent<engine::RigidBody>();
        body.setVelocity(ahead * 20.0f);
        body.setAngularVelocity({0, 0, 0});
        const bool alongX = std::abs(ahead.x) > 0.5f;
        const float sign = alongX ? ahead.x : ahead.z;
        float furthest = -1e9f;   // metres past the wall's line, the way the vehicle drives
        {
            Throttle throttle(*world);
            for (int frame = 0; frame < 360; ++frame) {
                world->RunFrames(1);
                const Vec3 p = vehicle.transform().position();
                furthest = std::max(furthest, ((alongX ? p.x : p.z) - c.line) * sign);
            }
        }
        EXPECT_LT(furthest, 0.0f) << "the vehicle got past the wall";
        EXPECT_GT(furthest, -8.0f) << "the vehicle stopped short of the wall";
        EXPECT_LT(std::abs(glm::dot(body.velocity(), ahead)), 2.0f) << "still going";
        EXPECT_GT(vehicle.transform().position().y, ground.point.y - 5.0f) << "fell";
        ZeroTargets();
    }
}

// From city 1 east at full throttle: through tile 1 into tile 2 and through tile 2 into tile
// 3, each go-on card answered 3 s after it shows; the vehicle arrives upright on its lane each
// time and drives on.
TEST(EastDrive, FromCity1AtFullThrottleThroughTiles1To3AnsweringEachCardAfterThreeSeconds) {
    if (const std::string missing = MissingBorders(); !missing.empty()) {
        GTEST_SKIP() << "the built world in " << kData.string() << " lacks " << missing;
    }
    test::World world;
    // Steering by buttons: the keyboard leaves the steering target to the test between presses.
    engine::SettingsStore::Instance().SetString("Setir", "Tombol");
    GameManager* gm = StartDriveIn(world, 1);
    ASSERT_NE(gm, nullptr);
    GameObject& vehicle = *gm->player;
    world.RunSeconds(1.0);   // settle on the springs
    for (int tile = 1; tile <= 2; ++tile) {
        SCOPED_TRACE(TileName(tile) + " to " + TileName(tile + 1));
        {
            Throttle throttle(world);
            // Along the main road: the lane held as a player would with the steering buttons,
            // a little toward the lane centre and against the heading's error.
            const bool asked = world.RunUntil(
                [&] {
                    const Vec3 p = vehicle.transform().position();
                    const Vec3 ahead = vehicle.transform().rotation() * engine::Axis::Forward;
                    const float drift = (p.z - KeepLeftLane(tile, true)) + 20.0f * ahead.z;
                    GameInput::steerAmount = std::clamp(0.1f * drift, -0.3f, 0.3f);
                    return gm->PanelLoadingMap->activeSelf();
                },
                300.0);
            GameInput::steerAmount = 0;
            ASSERT_TRUE(asked) << "no go-on card at the end of " << TileName(tile) << "; the vehicle stands at "
                               << vehicle.transform().position().x;
            world.RunSeconds(3.0);
            gm->TombolNextMap();
            ASSERT_TRUE(world.RunUntil([&] { return !gm->TileChangeRunning(); }, 10.0));
        }
        ASSERT_TRUE(world.RunUntil([&] { return !engine::SceneManager::IsLoaded(TileName(tile)); }, 5.0));
        world.RunSeconds(1.0);
        ExpectOnLane(vehicle, tile + 1, true, 20.0f);
    }
    EXPECT_EQ(engine::SceneManager::LoadedScenes().size(), 2u);
    EXPECT_TRUE(engine::SceneManager::IsLoaded(TileName(3)));
}

}  // namespace
