// The life along the roads as the tile builder places it, on tile 2 (a town, country road
// and rice fields): built into a temporary data folder, loaded as the drive loads it and
// probed with rays.
#include "ambience/BicycleRun.h"
#include "ambience/CharacterWalk.h"
#include "ambience/IdleAnimal.h"
#include "ambience/SapiWalk.h"
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/tiles/Tiles.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/Paths.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "support/World.h"
#include "tools/PartScript.h"
#include "trips/WaypointMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kTile = 2;

// What is straight below the point: a road piece (true), other ground (false).
std::optional<bool> RoadUnder(Vec3 at, float& groundY) {
    std::vector<engine::RaycastHit> hits = engine::Physics::RaycastAll(at + Vec3(0, 2, 0), {0, -1, 0}, 6.0f,
                                                                       engine::Layers::kDefaultRaycastLayers, engine::QueryTriggers::Ignore);
    if (hits.empty()) return std::nullopt;
    groundY = hits.front().point.y;
    return hits.front().collider->gameObject().GetComponent<PartScript>() != nullptr;
}

TEST(TileAmbience, PeopleOnThePavementsCyclistsOnTheShouldersAnimalsOffTheRoad) {
    const fs::path root = test::MakeTempDir("lintas-ambience");
    {
        test::World builder;
        engine::Paths::SetDataDir(root / "data");
        fs::create_directories(root / "data" / "scenes");
        world::Assets assets(root / "data" / "resources");
        ASSERT_TRUE(world::WriteTile(assets, kTile, root / "data" / "scenes", {}));
    }
    test::World world;
    engine::Paths::SetDataDir(root / "data");
    auto op = engine::SceneManager::LoadSceneAsync("Terrain " + std::to_string(kTile));
    ASSERT_TRUE(op);
    ASSERT_TRUE(world.RunUntil([&] { return op->isDone(); }, 60.0));
    world.RunFrames(2);
    const engine::Scene* scene = engine::SceneManager::GetScene("Terrain " + std::to_string(kTile));
    ASSERT_NE(scene, nullptr);
    GameObject* ambience = nullptr;
    for (GameObject* r : scene->roots()) {
        if (r->name() == "Ambience") ambience = r;
    }
    ASSERT_NE(ambience, nullptr);

    int people = 0, cyclists = 0, grazers = 0, cows = 0;
    for (engine::Transform* c : ambience->transform().children()) {
        GameObject& o = c->gameObject();
        if (o.name().rfind("Jalan ", 0) == 0 || o.name() == "Gerak") continue;
        SCOPED_TRACE(o.name());
        const Vec3 at = o.transform().position();
        float groundY = 0;
        const std::optional<bool> road = RoadUnder(at, groundY);
        ASSERT_TRUE(road.has_value()) << "nothing under it";
        // Its states are its look's, shared: no copy of its own.
        auto* anim = o.GetComponent<engine::AnimationController>();
        ASSERT_NE(anim, nullptr);
        EXPECT_TRUE(anim->states.empty());
        ASSERT_NE(anim->statesFrom, nullptr);
        EXPECT_FALSE(anim->statesFrom->gameObject().activeInHierarchy());
        EXPECT_FALSE(anim->clips().empty());
        auto* mover = o.GetComponent<WaypointMover>();
        if (mover) {
            EXPECT_TRUE(mover->tungguKendaraan);
            ASSERT_EQ(mover->waypoints.size(), 2u);
            for (const engine::Waypoint& w : mover->waypoints) ASSERT_NE(w.point, nullptr) << "a way point lost in the scene file";
        }
        if (o.GetComponent<CharacterWalk>()) {
            ++people;
            // On a road piece, on its pavement: 0.15 m above the asphalt, standing on it.
            EXPECT_TRUE(*road);
            EXPECT_NEAR(at.y, groundY, 0.05f);
            EXPECT_NEAR(at.y - world::RoadSurfaceY(kTile, at.x), 0.15f, 0.05f);
        } else if (o.GetComponent<BicycleRun>()) {
            ++cyclists;
            EXPECT_TRUE(*road);
            EXPECT_NEAR(at.y, groundY, 0.05f);
            // Clear of the lanes: the shoulder starts at the asphalt's edge.
            EXPECT_GT(std::abs(at.z - world::MainRoadZ()), 3.5f + 0.5f);
        } else if (o.GetComponent<SapiWalk>()) {
            ++cows;
            EXPECT_FALSE(*road);
            EXPECT_NEAR(at.y, groundY, 0.3f);
        } else if (o.GetComponent<CattleController>() || o.GetComponent<GoatController>()) {
            ++grazers;
            EXPECT_FALSE(*road);
            EXPECT_NEAR(at.y, groundY, 0.05f);
        } else {
            ADD_FAILURE() << "neither walker nor animal";
        }
    }
    EXPECT_GE(people, 15);
    EXPECT_GE(cyclists, 2);
    EXPECT_GE(grazers + cows, 5);

    // Off they go: walkers walk, cyclists ride, the grazers pick their states.
    world.RunSeconds(2.0);
    int moving = 0, walkers = 0;
    for (engine::Transform* c : ambience->transform().children()) {
        if (auto* mover = c->gameObject().GetComponent<WaypointMover>()) {
            ++walkers;
            moving += mover->inMove() ? 1 : 0;
            // Playing their look's shared states: walking, riding, or standing.
            const std::string& playing = c->gameObject().GetComponent<engine::AnimationController>()->currentStateName();
            if (mover->inMove()) {
                EXPECT_TRUE(playing == "walk" || playing == "Take 001") << c->gameObject().name() << ": " << playing;
            }
        }
    }
    EXPECT_GT(moving, walkers * 3 / 4);
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace
