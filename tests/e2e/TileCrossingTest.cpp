// Crossing tile edges. First the streaming parts of a tile as the world builder attaches
// them (AttachStreaming on the objects TileEdges makes for tiles 1, 4 and 8, written and
// loaded back as the drive loads a tile). Then a drive on the built world (the build's data
// folder): from city 1 the vehicle rolls into tile 1's east sensor, the player confirms the
// dialog, and the vehicle goes on in tile 2 on its road heading east with tile 1 gone; then
// it rolls back west into tile 1.
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/props/Props.h"
#include "content/roads/RoadMap.h"
#include "content/tiles/Streaming.h"
#include "content/tiles/TileEdges.h"
#include "content/tiles/TilePlan.h"
#include "cameras/CameraController.h"
#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "core/SensorManager.h"
#include "core/SpawnManager.h"
#include "core/TeleportData.h"
#include "core/TeleportPoint.h"
#include "engine/app/Paths.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "support/World.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

const fs::path kData = fs::path(LINTAS_BINARY_DIR) / "data";

std::string TileName(int tile) { return "Terrain " + std::to_string(tile); }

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
    } kCases[] = {{1, false, true, 180.0f}, {4, true, true, 0.0f}, {8, true, false, 22850.0f}};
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
    const float lane = (world::kMainLanes[tile - 1] == 4 ? 1.5f : 0.5f) * world::kLaneWidth;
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
    ZeroTargets();
    engine::Paths::SetDataDir(kData);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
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
    ZeroTargets();
}

}  // namespace
