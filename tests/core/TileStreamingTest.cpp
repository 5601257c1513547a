// Terrain tile streaming on small tile scenes written by the test: the edge sensors and
// the neighbour they name, the closed ends of the world, the entry points a sensor chooses
// on either traffic side, the start tile, and a whole tile change driven by a body that
// runs into a sensor: the dialog, the load behind the loading screen, the arrival with the
// speed kept and the controls released, and sensor hits meanwhile ignored.
//
// Each tile N is a small scene in the world frame of the real ones: x from 3000·(N−1) to
// 3000·N, the data object's points at fixed places, the sensors 8 m inside the west and east
// edges across z = 0.
#include "core/GameManager.h"

#include "core/CityWords.h"
#include "core/SceneLoader.h"
#include "core/SensorManager.h"
#include "core/SpawnManager.h"
#include "core/TeleportData.h"
#include "core/TeleportPoint.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "support/BuiltWorld.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

float West(int tile) { return 3000.0f * static_cast<float>(tile - 1); }
using test::TileName;

// The entry points of tile N, world frame: east-bound ones 75 m inside the west edge
// facing +x, west-bound ones 75 m inside the east edge facing −x.
struct Point {
    const char* name;
    float dx, z, heading;   // dx: metres east of the tile's west edge
};
constexpr Point kPoints[] = {{"CraneTeleport", 1500, 2, 90}, {"Teleport1", 75, -1, 90},   {"Teleport2", 2925, 1, 270},
                             {"Teleport3", 75, -4, 90},      {"Teleport4", 2925, 4, 270}, {"CinematicFolder", 1500, 0, 0}};

Vec3 PointPosition(int tile, const char* name) {
    for (const Point& p : kPoints) {
        if (std::string(p.name) == name) return {West(tile) + p.dx, 0.5f, p.z};
    }
    return {};
}

json Placed(int id, const std::string& name, Vec3 p, float heading, int parent = 0) {
    json o = {{"id", id}, {"name", name}, {"position", {p.x, p.y, p.z}}, {"rotation", {{"euler", {0, heading, 0}}}}};
    if (parent) o["parent"] = parent;
    return o;
}

// A tile as the world builder makes one, in small: its data object with TeleportData, its
// sensor manager at the west edge with the two sensors (backward: sensorID 1, forward: 2).
json TileScene(int tile) {
    json objects = json::array();
    json data = {{"id", 1}, {"name", TileName(tile) + " Data"}};
    json fields = json::object();
    int id = 10;
    for (const Point& p : kPoints) {
        objects.push_back(Placed(id, p.name, {West(tile) + p.dx, 0.5f, p.z}, p.heading, 1));
        fields[std::string(p.name) == "CraneTeleport" ? "Crane" : std::string(p.name) == "CinematicFolder" ? "Cinematic" : p.name] = {{"ref", id}};
        ++id;
    }
    data["components"] = {{{"type", "TeleportData"}, {"fields", fields}}};
    objects.push_back(data);

    const auto sensor = [](int sid, const char* name, float x, bool before, int sensorID) {
        return json{{"id", sid}, {"name", name}, {"tag", "Sensor"}, {"parent", 2}, {"position", {x, 3, 0}},
                    {"components",
                     {{{"type", "BoxCollider"}, {"fields", {{"size", {4, 6, 24}}, {"isTrigger", true}}}},
                      {{"type", "SceneLoader"}, {"fields", {{"before", before}, {"sensorID", sensorID}}}}}}};
    };
    objects.push_back({{"id", 2}, {"name", "SensorManager"}, {"position", {West(tile), 0, 0}},
                       {"components",
                        {{{"type", "SensorManager"},
                          {"fields", {{"Sensor1", {{"ref", 3}}}, {"Sensor2", {{"ref", 4}}}, {"Blocker", {{"asset", "Markers/TestBlocker"}}}}}}}}});
    objects.push_back(sensor(3, "Sensor Backward", 8, true, 1));
    objects.push_back(sensor(4, "Sensor Forward", 2992, false, 2));
    return {{"format", 1}, {"objects", objects}};
}

json BlockerTemplate() {
    return {{"format", 1},
            {"objects", {{{"id", 1}, {"name", "TestBlocker"}, {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {20, 2, 1}}}}}}}}}}};
}

// A box on a body without gravity, with the tile-edge detector: it keeps the speed it is
// given, so a test can tell whether a tile change touched it.
json CarTemplate() {
    return {{"format", 1},
            {"objects",
             {{{"id", 1}, {"name", "TestCar"}, {"tag", "Player"},
               {"components",
                {{{"type", "RigidBody"}, {"fields", {{"mass", 1200}, {"useGravity", false}, {"drag", 0}, {"angularDrag", 0}}}},
                 {{"type", "BoxCollider"}, {"fields", {{"size", {2, 1.5, 4.5}}}}},
                 {{"type", "SpawnManager"}}}}}}}};
}

json Empty(const std::string& name) { return {{"format", 1}, {"objects", {{{"id", 1}, {"name", name}}}}}; }

struct Drive : test::DriveScene {
    using DriveScene::DriveScene;
    engine::RigidBody* body() const { return gm->player ? gm->player->GetComponent<engine::RigidBody>() : nullptr; }
};

// Writes tiles 1..8 and the templates, builds the driving scene's controller with the
// loading screen, fade, dialog and spawn points (city N at x = 3000·N − 1500, facing east),
// then switches it on for the stored origin: its creation starts the start tile's load.
Drive MakeDrive(test::World& world, LajurTraffic side = LajurTraffic::LajurKiri, bool start = true) {
    world.WriteScene("Menu", Empty("MenuRoot"));
    world.WriteTemplate("Markers/TestBlocker", BlockerTemplate());
    Drive d(world);
    d.gm->lajurTraffic = side;
    d.Tiles(8, TileScene)
        .Spawns(8, [](int city) { return Vec3(West(city) + 1500.0f, 0.5f, 0); }, 90.0f)
        .Vehicles({{"TestCar", CarTemplate()}})
        .Finish()
        .LoadingScreen()
        .TileDialog();
    if (start) d.Start();
    return d;
}

// The drive starts in city `tile`, which lies in that tile.
void StartIn(int tile) { engine::SettingsStore::Instance().SetString("Origin", CityWords::WordOf(tile)); }

// Runs until the start tile is in and the loading screen is gone.
void WaitForStartTile(test::World& world, const Drive& d, int tile) {
    ASSERT_TRUE(world.RunUntil([&] { return engine::SceneManager::IsLoaded(TileName(tile)) && !d.loading->activeSelf(); }, 5.0));
    world.RunFrames(1);
}

void HoldControls() {
    GameInput::accelAmount = 1;
    GameInput::steerAmount = -0.5f;
    GameInput::brakeAmount = 0.25f;
    GameInput::handbrakeAmount = 1;
}

bool ControlsReleased() {
    return GameInput::accelAmount == 0 && GameInput::steerAmount == 0 && GameInput::brakeAmount == 0 &&
           GameInput::handbrakeAmount == 0;
}

GameObject* Named(const std::string& scene, const std::string& name) {
    const engine::Scene* s = engine::SceneManager::GetScene(scene);
    if (!s) return nullptr;
    for (GameObject* root : s->roots()) {
        if (root->name() == name) return root;
        if (engine::Transform* t = root->transform().Find(name)) return &t->gameObject();
    }
    return nullptr;
}

TEST(SceneLoader, NamesTheTileBeyondItsEdge) {
    const struct {
        const char* scene;
        bool before;
        int id, beforeId, nextId;
        const char* next;
    } kCases[] = {
        {"Terrain 4", true, 4, 3, 5, "Terrain 3"},
        {"Terrain 4", false, 4, 3, 5, "Terrain 5"},
        {"Terrain 1", false, 1, 0, 2, "Terrain 2"},
        {"Terrain 8", true, 8, 7, 9, "Terrain 7"},
        {"Play", false, 0, 0, 0, ""},   // not a tile: the sensor leads nowhere
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.scene) + (c.before ? " backward" : " forward"));
        test::World world;
        engine::SceneManager::CreateScene(c.scene);
        auto& loader = world.Add<SceneLoader>("Sensor");
        loader.before = c.before;
        world.RunFrames(1);
        EXPECT_EQ(loader.currentScene, c.scene);
        EXPECT_EQ(loader.currentSceneID, c.id);
        EXPECT_EQ(loader.beforeSceneID, c.beforeId);
        EXPECT_EQ(loader.nextSceneID, c.nextId);
        EXPECT_EQ(loader.nextScene, c.next);
    }
}

TEST(SceneLoader, ReadsOnlyWholeTileNumbers) {
    EXPECT_EQ(SceneLoader::TileNumber("Terrain 12"), 12);
    for (const char* bad : {"Terrain", "Terrain ", "Terrain x", "Terrain 3b", "Terrain -2", "terrain 3", "Terrain 0"}) {
        EXPECT_EQ(SceneLoader::TileNumber(bad), 0) << bad;
    }
}

TEST(SensorManager, OnlyTheFirstAndLastTilesHideTheirOuterSensorAndPutUpTheBarrier) {
    const struct {
        int tile;
        bool backwardShown, forwardShown, barrier;
        Vec3 barrierLocal;
    } kCases[] = {
        {1, false, true, true, {180, 100, 1000}},
        {4, true, true, false, {}},
        {8, true, false, true, {1850, 100, 1000}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("tile " + std::to_string(c.tile));
        test::World world;
        world.WriteScene(TileName(c.tile), TileScene(c.tile));
        world.WriteTemplate("Markers/TestBlocker", BlockerTemplate());
        auto load = engine::SceneManager::LoadSceneAsync(TileName(c.tile));
        ASSERT_TRUE(world.RunUntil([&] { return load->isDone(); }, 5.0));
        world.RunFrames(1);
        GameObject* managerObject = Named(TileName(c.tile), "SensorManager");
        ASSERT_NE(managerObject, nullptr);
        const SensorManager* manager = managerObject->GetComponent<SensorManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->currentScene, TileName(c.tile));
        ASSERT_TRUE(manager->Sensor1 && manager->Sensor2);
        EXPECT_EQ(manager->Sensor1->activeSelf(), c.backwardShown);
        EXPECT_EQ(manager->Sensor2->activeSelf(), c.forwardShown);
        if (!c.barrier) {
            EXPECT_EQ(manager->blocker1, nullptr);
            continue;
        }
        ASSERT_NE(manager->blocker1, nullptr);
        EXPECT_EQ(manager->blocker1->transform().parent(), &managerObject->transform());
        EXPECT_LT(glm::distance(manager->blocker1->transform().localPosition(), c.barrierLocal), 1e-3f);
        // It belongs to the tile, so it goes when the tile goes.
        EXPECT_EQ(manager->blocker1->scene(), managerObject->scene());
    }
}

TEST(TileStreaming, TheSensorNamesTheEntryPointAndTheTrafficSideTheLaneOffset) {
    const struct {
        LajurTraffic side;
        int sensor;
        const char* point;   // null: the vehicle is not moved
        float dz;
    } kCases[] = {
        {LajurTraffic::LajurKanan, 1, "Teleport2", 2},  {LajurTraffic::LajurKanan, 2, "Teleport1", -2},
        {LajurTraffic::LajurKanan, 3, "Teleport4", 3},  {LajurTraffic::LajurKanan, 4, "Teleport3", -3},
        {LajurTraffic::LajurKiri, 1, "Teleport2", -2},  {LajurTraffic::LajurKiri, 2, "Teleport1", 2},
        {LajurTraffic::LajurKiri, 3, "Teleport4", -3},  {LajurTraffic::LajurKiri, 4, "Teleport3", 3},
        {LajurTraffic::LajurKiri, 0, nullptr, 0},       {LajurTraffic::LajurKanan, 5, nullptr, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE((c.side == LajurTraffic::LajurKanan ? "LajurKanan, sensor " : "LajurKiri, sensor ") + std::to_string(c.sensor));
        test::World world;
        StartIn(4);
        Drive d = MakeDrive(world, c.side);
        WaitForStartTile(world, d, 4);
        GameObject& car = *d.gm->player;
        const Vec3 before = car.transform().position();
        const engine::Quat turnBefore = car.transform().rotation();

        d.gm->StartRoutine(d.gm->LoadSceneSpawn(TileName(4), TileName(5), c.sensor));
        ASSERT_TRUE(world.RunUntil([&] { return !d.gm->TileChangeRunning(); }, 5.0));
        world.RunFrames(2);

        EXPECT_TRUE(engine::SceneManager::IsLoaded(TileName(5)));
        EXPECT_FALSE(engine::SceneManager::IsLoaded(TileName(4)));
        EXPECT_EQ(d.gm->Teleport1, Named(TileName(5), "Teleport1"));
        if (!c.point) {
            EXPECT_LT(glm::distance(car.transform().position(), before), 1e-3f);
            EXPECT_GT(std::abs(glm::dot(car.transform().rotation(), turnBefore)), 0.9999f);
            continue;
        }
        const Vec3 expected = PointPosition(5, c.point) + Vec3(0, 0, c.dz);
        EXPECT_LT(glm::distance(car.transform().position(), expected), 1e-2f)
            << car.transform().position().x << ", " << car.transform().position().z;
        const float heading = std::string(c.point) == "Teleport1" || std::string(c.point) == "Teleport3" ? 90.0f : 270.0f;
        EXPECT_NEAR(std::fmod(car.transform().eulerAngles().y + 360.0f, 360.0f), heading, 0.05f);
    }
}

TEST(TileStreaming, TheVehicleIsHeldAtTheOriginUntilTheStartTileAndItsRoadHaveLoaded) {
    // The road comes with the tile: a vehicle left to gravity while the tile loads falls
    // through where the ground will be (on a slow machine, metres).
    test::World world;
    StartIn(2);
    json car = CarTemplate();
    car["objects"][0]["components"][0]["fields"]["useGravity"] = true;
    world.WriteScene("Menu", Empty("MenuRoot"));
    world.WriteTemplate("Markers/TestBlocker", BlockerTemplate());
    Drive d(world);
    d.Tiles(8, TileScene)
        .Spawns(8, [](int city) { return Vec3(West(city) + 1500.0f, 0.5f, 0); }, 90.0f)
        .Vehicles({{"TestCar", car}})
        .Finish()
        .LoadingScreen()
        .TileDialog();
    d.Start();
    ASSERT_NE(d.body(), nullptr);
    const Vec3 origin = d.gm->player->transform().position();
    int loadingFrames = 0;
    while (d.loading->activeSelf() && loadingFrames < 300) {
        ++loadingFrames;
        EXPECT_TRUE(d.body()->isKinematic()) << "frame " << loadingFrames;
        world.RunFrames(1);
    }
    EXPECT_GT(loadingFrames, 0);
    EXPECT_LT(glm::distance(d.gm->player->transform().position(), origin), 1e-4f) << "it moved while the tile loaded";
    EXPECT_FALSE(d.body()->isKinematic()) << "still held once the tile is in";
}

TEST(TileStreaming, AStartTileAlreadyLoadedIsNotLoadedAgainAndTheLoadingScreenGoesAtOnce) {
    test::World world;
    StartIn(3);
    Drive d = MakeDrive(world, LajurTraffic::LajurKiri, /*start=*/false);
    auto preload = engine::SceneManager::LoadSceneAsync(TileName(3));
    ASSERT_TRUE(world.RunUntil([&] { return preload->isDone(); }, 5.0));
    d.gm->loadingBar->fillAmount = 0.4f;

    d.gm->gameObject().SetActive(true);   // creation: LoadSceneAwal runs to its end at once
    EXPECT_FALSE(d.loading->activeSelf());
    EXPECT_EQ(d.gm->async, nullptr);
    EXPECT_EQ(d.gm->loadingBar->fillAmount, 0.0f);
    EXPECT_EQ(d.gm->posisiX, 3.0);
    EXPECT_EQ(d.gm->Crane, Named(TileName(3), "CraneTeleport"));
    EXPECT_EQ(d.gm->Teleport4, Named(TileName(3), "Teleport4"));
    EXPECT_EQ(d.gm->CinematicParent, Named(TileName(3), "CinematicFolder"));
    ASSERT_EQ(engine::SceneManager::LoadedScenes().size(), 2u);   // the test's own and tile 3
}

TEST(TileStreaming, DrivingIntoTheForwardSensorAsksThenBringsTheVehicleIntoTheNextTileAtSpeedWithTheControlsReleased) {
    test::World world;
    StartIn(4);
    Drive d = MakeDrive(world);
    WaitForStartTile(world, d, 4);
    EXPECT_EQ(d.gm->Crane, Named(TileName(4), "CraneTeleport"));
    ASSERT_NE(d.gm->spawnManager, nullptr);
    engine::SceneManager::objectsPerFrame = 2;   // a load over several frames, so the bar moves

    // 20 m short of the forward sensor, eastward at 10 m/s.
    GameObject& car = *d.gm->player;
    car.transform().setPosition({West(5) - 30.0f, 0.5f, 0});
    d.body()->setVelocity({10, 0, 0});
    HoldControls();
    ASSERT_TRUE(world.RunUntil([&] { return d.gm->TileChangeRunning(); }, 4.0)) << "the sensor was not hit";
    EXPECT_EQ(d.gm->spawnManager->Tanda, Named(TileName(4), "Sensor Forward"));
    EXPECT_EQ(d.gm->spawnManager->nextScene, TileName(5));
    EXPECT_FALSE(d.dialog->activeSelf());

    // Fading out, then the go-on question after a second; the controls stay live.
    world.RunSeconds(1.1);
    EXPECT_TRUE(d.dialog->activeSelf());
    EXPECT_GT(d.fade->color.a, 0.4f);
    EXPECT_EQ(d.gm->nextScene, TileName(5));   // the frame tick's copies
    EXPECT_EQ(d.gm->sensorID, 2);
    EXPECT_EQ(GameInput::accelAmount, 1.0f);

    d.gm->TombolNextMap();
    EXPECT_FALSE(d.dialog->activeSelf());
    EXPECT_TRUE(d.loading->activeSelf());
    float mostShown = 0;
    for (int frame = 0; d.gm->TileChangeRunning(); ++frame) {
        ASSERT_LT(frame, 300) << "the neighbour did not load";
        ASSERT_TRUE(engine::SceneManager::IsLoaded(TileName(4))) << "the old tile went before the vehicle left it";
        mostShown = std::max(mostShown, d.gm->loadingBar->fillAmount);
        world.RunFrames(1);
    }
    EXPECT_GT(mostShown, 0.0f);
    EXPECT_LT(mostShown, 1.0f);

    // Arrived: tile 5's east-bound entry point (sensor 2: Teleport1, +2 m with keep-left).
    const Vec3 expected = PointPosition(5, "Teleport1") + Vec3(0, 0, 2);
    EXPECT_LT(std::abs(car.transform().position().z - expected.z), 1e-2f);
    EXPECT_NEAR(car.transform().position().x, expected.x, 0.5f);   // a frame of 10 m/s beyond it at most
    EXPECT_NEAR(glm::length(d.body()->velocity()), 10.0f, 0.05f);
    EXPECT_TRUE(ControlsReleased());
    EXPECT_FALSE(d.loading->activeSelf());
    EXPECT_EQ(d.gm->loadingBar->fillAmount, 0.0f);
    EXPECT_EQ(d.gm->Teleport1, Named(TileName(5), "Teleport1"));
    EXPECT_EQ(d.gm->CinematicParent, Named(TileName(5), "CinematicFolder"));
    ASSERT_TRUE(world.RunUntil([] { return engine::SceneManager::GetScene(TileName(4)) == nullptr ||
                                          engine::SceneManager::GetScene(TileName(4))->roots().empty(); },
                               2.0));
    EXPECT_FALSE(engine::SceneManager::IsLoaded(TileName(4)));
    EXPECT_EQ(engine::FindByName(TileName(4) + " Data"), nullptr);
    world.RunSeconds(2.1);
    EXPECT_LE(d.fade->color.a, 0.0f);
}

TEST(TileStreaming, SensorHitsWhileATileChangeRunsAreIgnored) {
    test::World world;
    StartIn(4);
    Drive d = MakeDrive(world);
    WaitForStartTile(world, d, 4);
    engine::SceneManager::objectsPerFrame = 1;
    GameObject& car = *d.gm->player;
    SpawnManager& detector = *d.gm->spawnManager;
    const auto into = [&](const Vec3& p) {
        car.transform().setPosition(p);
        world.RunFrames(3);
    };
    const Vec3 forward4{West(5) - 8.0f, 0.5f, 0}, backward4{West(4) + 8.0f, 0.5f, 0};

    into(forward4);
    ASSERT_TRUE(d.gm->TileChangeRunning());
    GameObject* first = detector.Tanda;
    into({West(4) + 1500.0f, 0.5f, 0});   // out again
    into(backward4);                      // while the dialog is coming up
    EXPECT_EQ(detector.Tanda, first);
    EXPECT_EQ(detector.nextScene, TileName(5));

    ASSERT_TRUE(world.RunUntil([&] { return d.dialog->activeSelf(); }, 2.0));
    d.gm->TombolNextMap();
    d.gm->TombolNextMap();   // a second press in the same frame starts nothing more
    into({West(4) + 1500.0f, 0.5f, 0});
    into(backward4);         // while the neighbour loads
    EXPECT_EQ(detector.nextScene, TileName(5));
    ASSERT_TRUE(world.RunUntil([&] { return !d.gm->TileChangeRunning(); }, 5.0));
    world.RunFrames(2);
    EXPECT_TRUE(engine::SceneManager::IsLoaded(TileName(5)));
    EXPECT_EQ(engine::SceneManager::GetScene(TileName(3)), nullptr) << "the ignored hit loaded tile 3";
    EXPECT_EQ(engine::SceneManager::LoadedScenes().size(), 2u);
    EXPECT_LT(std::abs(car.transform().position().z - (PointPosition(5, "Teleport1").z + 2.0f)), 1e-2f);

    // Once the vehicle stands in the new tile, its sensors work again.
    into({West(6) - 8.0f, 0.5f, 0});
    EXPECT_TRUE(d.gm->TileChangeRunning());
    EXPECT_EQ(detector.nextScene, TileName(6));
}

// After a finished change the detector still names the tile just entered: a stray go-on
// (the button pressed twice across the change, an automation call) must not load a second
// copy of it, nor one before any sensor has asked.
TEST(TileStreaming, AGoOnThatNoSensorAskedForLoadsNothing) {
    test::World world;
    StartIn(4);
    Drive d = MakeDrive(world);
    WaitForStartTile(world, d, 4);
    d.gm->TombolNextMap();   // nothing asked yet
    world.RunFrames(3);
    EXPECT_EQ(engine::SceneManager::LoadedScenes().size(), 2u);

    d.gm->player->transform().setPosition({West(5) - 8.0f, 0.5f, 0});
    ASSERT_TRUE(world.RunUntil([&] { return d.dialog->activeSelf(); }, 3.0));
    d.gm->TombolNextMap();
    ASSERT_TRUE(world.RunUntil([&] { return !d.gm->TileChangeRunning() && !engine::SceneManager::GetScene(TileName(4)); }, 5.0));
    ASSERT_EQ(d.gm->nextScene, TileName(5));   // what a stray press would load again

    d.gm->TombolNextMap();
    world.RunFrames(10);
    int copies = 0;
    for (const engine::Scene* s : engine::SceneManager::LoadedScenes()) copies += s->name() == TileName(5) ? 1 : 0;
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(engine::SceneManager::LoadedScenes().size(), 2u);
    EXPECT_FALSE(d.gm->TileChangeRunning());
    EXPECT_FALSE(d.loading->activeSelf());
}

TEST(TileStreaming, ANeighbourThatCannotLoadKeepsTheDriveInItsTile) {
    test::World world;
    StartIn(4);
    Drive d = MakeDrive(world);
    WaitForStartTile(world, d, 4);
    GameObject& car = *d.gm->player;
    const Vec3 before = car.transform().position();
    std::filesystem::remove(world.dataDir() / "scenes" / (TileName(5) + ".scene.json"));
    HoldControls();

    d.gm->StartRoutine(d.gm->LoadSceneSpawn(TileName(4), TileName(5), 2));
    ASSERT_TRUE(world.RunUntil([&] { return !d.gm->TileChangeRunning(); }, 2.0));
    world.RunFrames(1);
    EXPECT_TRUE(engine::SceneManager::IsLoaded(TileName(4)));
    EXPECT_LT(glm::distance(car.transform().position(), before), 1e-3f);
    EXPECT_EQ(d.gm->Teleport1, Named(TileName(4), "Teleport1"));
    EXPECT_FALSE(d.loading->activeSelf());
    EXPECT_TRUE(ControlsReleased());
    const std::vector<std::string> errors = test::ErrorLines();
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& e) { return e.find("Terrain 5") != std::string::npos; }));
}

TEST(TileStreaming, KeSceneAwalFadesOutAndThenLoadsTheMenuInPlaceOfEverything) {
    test::World world;
    StartIn(2);
    Drive d = MakeDrive(world);
    WaitForStartTile(world, d, 2);
    d.gm->StartRoutine(d.gm->KeSceneAwal());
    world.RunSeconds(0.5);
    EXPECT_TRUE(engine::SceneManager::IsLoaded(TileName(2)));
    EXPECT_GT(d.fade->color.a, 0.3f);
    world.RunSeconds(0.6);
    EXPECT_FALSE(engine::SceneManager::IsLoaded(TileName(2)));
    EXPECT_NE(engine::FindByName("MenuRoot"), nullptr);
    EXPECT_EQ(engine::FindWithTag("GameController"), nullptr);
}

TEST(TeleportPoint, CleanTeleportClearsOnlyTrafficWithinFortyMetres) {
    test::World world;
    auto& point = world.Add<TeleportPoint>("Teleport1", {100, 0, 0});
    const auto car = [&](const char* name, Vec3 at, const char* tag) {
        GameObject& o = world.Object(name, at);
        o.setTag(tag);
        o.AddComponent<engine::BoxCollider>().setSize({2, 1.5f, 4.5f});
        return &o;
    };
    car("Near", {120, 0, 0}, "Traffic");
    car("Edge", {139, 0, 0}, "Traffic");   // its box reaches into the sphere
    car("Far", {150, 0, 0}, "Traffic");
    car("Player", {110, 0, 0}, "Player");
    world.RunFrames(1);
    EXPECT_EQ(point.cleanTeleport(), 2);
    EXPECT_EQ(engine::FindByName("Near"), nullptr);
    EXPECT_EQ(engine::FindByName("Edge"), nullptr);
    EXPECT_NE(engine::FindByName("Far"), nullptr);
    EXPECT_NE(engine::FindByName("Player"), nullptr);
}

TEST(TeleportData, GenerateTeleportFindsItsOwnTilesPoints) {
    test::World world;
    // Another tile's points come first in creation order: the data object's own must win.
    world.Object("Teleport1", {1, 0, 0});
    GameObject& data = world.Object("Terrain 2 Data");
    std::vector<GameObject*> own;
    for (const Point& p : kPoints) own.push_back(&world.Object(p.name, {West(2) + p.dx, 0, p.z}, &data.transform()));
    own.back()->SetActive(false);   // an inactive folder is found too
    auto& t = data.AddComponent<TeleportData>();
    t.generateTeleport();
    EXPECT_EQ(t.Crane, own[0]);
    EXPECT_EQ(t.Teleport1, own[1]);
    EXPECT_EQ(t.Teleport2, own[2]);
    EXPECT_EQ(t.Teleport3, own[3]);
    EXPECT_EQ(t.Teleport4, own[4]);
    EXPECT_EQ(t.Cinematic, own[5]);
}

}  // namespace
