// The GPS route line on the built world (the build's data folder), as a player first sees it:
// a drive from city 1 toward city 2 (a fresh store's route). The line leads from the vehicle
// east along the main road in the vehicle's own lane, lies on the road a little above it and
// ends at tile 1's east edge, city 2 being in tile 2. Put into a side street, the vehicle
// takes the line with it and the route forms again from there. Over the tile edge (the go-on
// card) the line goes on in tile 2 to city 2's spawn point.
#include "content/common/WorldPlan.h"
#include "core/GameManager.h"
#include "engine/app/Paths.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "navigation/Graphway.h"
#include "navigation/GraphwayGPS.h"
#include "support/BuiltWorld.h"
#include "support/Traffic.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

const fs::path& kData = test::kBuiltData;

using test::TileName;

// Height of the static ground (road, kerb, terrain) under p; vehicles are passed over.
bool GroundUnder(const Vec3& p, float& y) {
    std::vector<engine::RaycastHit> hits;
    const int n = engine::Physics::RaycastAll(p + Vec3(0, 4, 0), {0, -1, 0}, 40, hits, engine::Layers::kDefaultRaycastLayers,
                                              engine::QueryTriggers::Ignore);
    for (int i = 0; i < n; ++i) {
        if (hits[static_cast<std::size_t>(i)].rigidbody) continue;
        y = hits[static_cast<std::size_t>(i)].point.y;
        return true;
    }
    return false;
}

// Every point of the line, and the middle of every piece, a little above the ground: never
// under it, never floating.
void ExpectOnTheGround(const std::vector<Vec3>& line) {
    int bad = 0;
    for (std::size_t i = 0; i < line.size() && bad < 5; ++i) {
        for (const Vec3& p : {line[i], i > 0 ? (line[i - 1] + line[i]) * 0.5f : line[i]}) {
            float ground = 0;
            if (!GroundUnder(p, ground)) {
                ADD_FAILURE() << "no ground under the line at " << p.x << ", " << p.z;
                ++bad;
                continue;
            }
            const float above = p.y - ground;
            if (above < 0.05f || above > 0.6f) {
                ADD_FAILURE() << "the line lies " << above << " m above the ground at " << p.x << ", " << p.z;
                ++bad;
            }
        }
    }
}

void Place(GameObject& vehicle, const Vec3& at, float heading) {
    vehicle.transform().SetPositionAndRotation(at, engine::Euler(0, heading, 0));
    if (auto* body = vehicle.GetComponent<engine::RigidBody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

TEST(GpsDrive, TheLineLeadsTowardCity2FollowsTheVehicleOffTheRouteAndGoesOnInTile2) {
    for (const char* scene : {"Play", "Terrain 1", "Terrain 2"}) {
        if (!fs::exists(kData / "scenes" / (std::string(scene) + ".scene.json"))) {
            GTEST_SKIP() << "the built world in " << kData.string() << " lacks " << scene;
        }
    }
    test::World world;   // a fresh store: from city 1 to city 2
    engine::Paths::SetDataDir(kData);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
    test::EmptyTrafficPool(world);   // the line is laid past vehicles; here the road is empty
    world.RunFrames(1);
    GameManager* gm = engine::FindWithTag("GameController")->GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->player, nullptr);
    GameObject& vehicle = *gm->player;
    ASSERT_TRUE(world.RunUntil([&] { return engine::SceneManager::IsLoaded(TileName(1)) && !gm->CanvasLoading->activeSelf(); }, 30.0));
    GameObject* route = engine::FindByName("GPS Route");
    ASSERT_NE(route, nullptr);
    const GraphwayGPS* gps = route->GetComponent<GraphwayGPS>();
    const engine::LineRenderer* line = route->GetComponent<engine::LineRenderer>();
    ASSERT_TRUE(gps && line);
    ASSERT_NE(gps->finishPoint, nullptr);
    const Vec3 finish = gps->finishPoint->transform().position();
    EXPECT_EQ(GraphwayGPS::TileOf(finish.x), 2) << "city 2 lies in tile 2";
    ASSERT_TRUE(world.RunUntil([&] { return line->positions.size() > 10; }, 10.0)) << "no line";

    // East along the main road, in the vehicle's own lane (the keep-left side), to tile 1's
    // east edge node.
    {
        const Vec3 at = vehicle.transform().position();
        const std::vector<Vec3>& p = line->positions;
        EXPECT_NEAR(p.front().x, at.x, 0.01f);
        EXPECT_NEAR(p.front().z, at.z, 0.01f);
        EXPECT_NEAR(gps->routePoints().back().x, world::TileEastX(1), 30.0f) << "not at the east edge";
        EXPECT_NEAR(gps->routePoints().back().z, world::MainRoadZ(), 1.0f);
        EXPECT_NEAR(p.back().x, world::TileEastX(1), 30.0f);
        const float laneFromCentre = at.z - world::MainRoadZ();
        EXPECT_GT(laneFromCentre, 0.0f) << "the vehicle starts on the eastbound (keep-left) side";
        float westmost = p.front().x;
        for (std::size_t i = 1; i < p.size(); ++i) {
            westmost = std::min(westmost, p[i].x);
            if (p[i].x < at.x + 30 || p[i].x > world::TileEastX(1) - 30) continue;
            EXPECT_NEAR(p[i].z, at.z, 1.0f) << "off the vehicle's lane at x " << p[i].x;
            EXPECT_NEAR(p[i].y, world::RoadSurfaceY(1, p[i].x) + gps->lineHeight, 0.1f) << "off the road at x " << p[i].x;
        }
        EXPECT_GT(westmost, at.x - 30.0f) << "the line doubles back west";
        ExpectOnTheGround(p);
    }

    // Off the route: into a side street that leaves the main road northward, 40 m up it.
    const Graphway* graph = Graphway::instance;
    ASSERT_NE(graph, nullptr);
    const GwNode* street = nullptr;
    for (const GwNode& n : graph->nodes) {
        const float north = n.position.z - world::MainRoadZ();
        if (n.position.x > 1200 && n.position.x < 2500 && north > 30 && north < 60 &&
            (!street || n.position.x < street->position.x)) {
            street = &n;
        }
    }
    ASSERT_NE(street, nullptr) << "no side street north of tile 1's main road";
    const Vec3 side = street->position + Vec3(-1.75f, 0.6f, 0);   // southbound, keep-left: west of its centre
    Place(vehicle, side, 180.0f);
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const auto& r = gps->routePoints();
            // The next node down the street (links reach 50 m on a straight), not one on
            // the main road ahead of where the vehicle was.
            return r.size() > 2 && std::abs(r[1].x - street->position.x) < 8.0f && glm::distance(r[1], street->position) <= 51.0f;
        },
        5.0))
        << "the route did not form again from the side street at " << street->position.x << ", " << street->position.z
        << "; route from " << gps->routePoints().at(1).x << ", " << gps->routePoints().at(1).z;
    {
        const Vec3 at = vehicle.transform().position();
        const std::vector<Vec3>& p = line->positions;
        EXPECT_NEAR(p.front().x, at.x, 0.01f);
        EXPECT_NEAR(p.front().z, at.z, 0.01f);
        EXPECT_NEAR(gps->routePoints().back().x, world::TileEastX(1), 30.0f);
        // Down the street to the main road, then east on it.
        bool reachedMainRoad = false;
        for (const Vec3& q : p) reachedMainRoad = reachedMainRoad || std::abs(q.z - world::MainRoadZ()) < 8.0f;
        EXPECT_TRUE(reachedMainRoad);
        ExpectOnTheGround(p);
    }

    // Over the edge into tile 2: the go-on card confirmed, the line goes on to city 2.
    const float lane = 1.5f * world::kLaneWidth;   // tile 1 has four lanes: the kerb lane
    const float x = world::TileEastX(1) - 40.0f;
    Place(vehicle, {x, world::RoadSurfaceY(1, x) + 0.6f, world::MainRoadZ() + lane}, 90.0f);
    vehicle.GetComponent<engine::RigidBody>()->setVelocity({12, 0, 0});
    ASSERT_TRUE(world.RunUntil([&] { return gm->PanelLoadingMap && gm->PanelLoadingMap->activeSelf(); }, 10.0))
        << "no go-on card at tile 1's east edge";
    gm->TombolNextMap();
    ASSERT_TRUE(world.RunUntil([&] { return !gm->TileChangeRunning(); }, 60.0)) << "tile 2 did not come in";
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const auto& r = gps->routePoints();
            return engine::SceneManager::IsLoaded(TileName(2)) && !engine::SceneManager::IsLoaded(TileName(1)) && !r.empty() &&
                   glm::distance(r.back(), finish) < 0.01f;
        },
        10.0))
        << "the line does not lead on to city 2 in tile 2";
    world.RunFrames(2);
    const Vec3 at = vehicle.transform().position();
    EXPECT_GT(at.x, world::TileWestX(2));
    const std::vector<Vec3>& p = line->positions;
    ASSERT_GT(p.size(), 2u);
    EXPECT_NEAR(p.front().x, at.x, 0.01f);
    EXPECT_NEAR(p.front().z, at.z, 0.01f);
    EXPECT_LT(glm::distance(Vec3(p.back().x, 0, p.back().z), Vec3(finish.x, 0, finish.z)), 0.5f);
    for (const Vec3& q : p) EXPECT_EQ(GraphwayGPS::TileOf(q.x), 2) << "a point outside tile 2 at x " << q.x;
    ExpectOnTheGround(p);
}

}  // namespace
