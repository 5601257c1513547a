// The GPS route line: its points from the answers, an old route kept through a failed search,
// a vehicle leaving the route, a destination in another tile (the line ends at the tile edge
// and goes on in the next tile), and the line laid on the ground, never in it.
#include "navigation/NavFixture.h"

#include "core/GameManager.h"
#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "navigation/Graphway.h"
#include "navigation/GraphwayGPS.h"
#include "support/DriveScene.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using nav_test::AuthoredConnection;
using nav_test::AuthoredNode;

namespace {

// Nodes along +x every `step` metres from x0 to x1 (inclusive), ids from `firstId`, joined in
// a row.
void Road(float x0, float x1, float step, int firstId, std::vector<AuthoredNode>& nodes,
          std::vector<AuthoredConnection>& links, float z = 0) {
    int id = firstId;
    for (float x = x0; x <= x1 + 0.01f; x += step, ++id) {
        nodes.push_back({id, {x, 0, z}});
        if (id > firstId) links.push_back({id - 1, id});
    }
}

std::size_t LogCount(const std::string& text) {
    const auto& h = engine::Log::History();
    return static_cast<std::size_t>(std::count_if(h.begin(), h.end(), [&](const engine::LogLine& l) { return l.text == text; }));
}

class GpsTest : public ::testing::Test {
protected:
    // The drive controller with the eight cities' spawn points (city 8, the destination, at
    // `finish`; the rest far away), the player at `player`, and the GPS line object.
    void Drive(Vec3 player, Vec3 finish, const std::string& destination = "Delapan") {
        engine::SettingsStore::Instance().SetString(StoreKeys::Destination, destination);
        test::DriveScene drive(world);
        drive.Spawns(8, [&](int city) { return city == 8 ? finish : Vec3(3000.0f * static_cast<float>(city) - 1500.0f, 0, 500); });
        drive.Start();
        gm = drive.gm;
        vehicle = &world.Object("Vehicle", player);
        vehicle->setTag("Player");
        GameObject& line = world.Object("GPS Line");
        lineRenderer = &line.AddComponent<engine::LineRenderer>();
        gps = &line.AddComponent<GraphwayGPS>();
    }

    // Level ground, its top at y = 0, from x0 to x1 in 100 m slabs.
    void Ground(float x0, float x1) {
        for (float x = x0; x < x1; x += 100) {
            GameObject& slab = world.Object("Ground", {x + 50, -1, 0});
            slab.AddComponent<engine::BoxCollider>().setSize({100, 2, 300});
        }
    }

    test::World world;
    GameManager* gm = nullptr;
    GameObject* vehicle = nullptr;
    engine::LineRenderer* lineRenderer = nullptr;
    GraphwayGPS* gps = nullptr;
};

TEST_F(GpsTest, TwoWaypointsDrawPlayerFinishFinishAndAFailedSearchKeepsTheRoute) {
    Drive({12, 0, 3}, {200, 0, 0});
    std::vector<AuthoredNode> nodes{{1, {10, 0, 0}}};
    Graphway& g = nav_test::AuthoredGraph(world, nodes, {});
    world.RunFrames(2);
    EXPECT_EQ(gps->finishPoint, gm->Spawn8);
    EXPECT_EQ(gps->Spawn8, gm->Spawn8);
    ASSERT_TRUE(gps->waypoints.has_value());
    EXPECT_EQ(gps->waypoints->size(), 2u);
    EXPECT_EQ(gps->routePoints(), (std::vector<Vec3>{{12, 0, 3}, {200, 0, 0}, {200, 0, 0}}));

    // The destination now lies past a one-way stretch: every search fails, the route stays
    // and only the vehicle's point moves.
    g.AddNode(2, {100, 0, 0});
    g.AddNode(3, {210, 0, 0});
    g.Node(1)->AddConnection(2, false);
    g.Node(3)->AddConnection(2, false);
    const std::size_t before = LogCount("Path to target position not found!");
    vehicle->transform().setPosition({20, 0, 3});
    world.RunFrames(3);
    EXPECT_GE(LogCount("Path to target position not found!"), before + 2);
    EXPECT_EQ(gps->routePoints(), (std::vector<Vec3>{{20, 0, 3}, {200, 0, 0}, {200, 0, 0}}));
    EXPECT_EQ(lineRenderer->positions.front().x, 20);
}

TEST_F(GpsTest, NoLineForADestinationThatIsNoCity) {
    Drive({12, 0, 3}, {200, 0, 0}, "Sembilan");
    Graphway& g = nav_test::AuthoredGraph(world, {{1, {10, 0, 0}}}, {});
    world.RunFrames(3);
    EXPECT_EQ(gps->finishPoint, nullptr);
    EXPECT_TRUE(g.jobs.empty());
    EXPECT_FALSE(gps->waypoints.has_value());
    EXPECT_TRUE(lineRenderer->positions.empty());
}

TEST_F(GpsTest, TheLineFollowsAVehicleLeavingTheRoute) {
    Ground(-100, 400);
    Drive({20, 0, 0}, {280, 0, 0});
    // A main road along x and a side road north from x = 100.
    std::vector<AuthoredNode> nodes;
    std::vector<AuthoredConnection> links;
    Road(0, 280, 20, 0, nodes, links);
    for (int k = 1; k <= 5; ++k) {
        nodes.push_back({100 + k, {100, 0, 20.0f * static_cast<float>(k)}});
        links.push_back({k == 1 ? 5 : 100 + k - 1, 100 + k});
    }
    nav_test::AuthoredGraph(world, nodes, links);
    world.RunFrames(2);
    // Along the main road, then up the side road and back: the line always starts at the
    // vehicle, its next point is a node close by, and it ends at the destination.
    std::vector<Vec3> drive;
    for (float x = 20; x <= 100; x += 4) drive.push_back({x, 0, 0});
    for (float z = 0; z <= 100; z += 4) drive.push_back({100, 0, z});
    for (const Vec3& at : drive) {
        vehicle->transform().setPosition(at);
        world.RunFrames(1);
        SCOPED_TRACE("vehicle at x " + std::to_string(at.x) + " z " + std::to_string(at.z));
        const auto& route = gps->routePoints();
        ASSERT_GE(route.size(), 3u);
        EXPECT_EQ(route.front(), at);
        EXPECT_LT(glm::distance(route[1], at), 45.0f);
        EXPECT_EQ(route.back(), Vec3(280, 0, 0));
        ASSERT_FALSE(lineRenderer->positions.empty());
        EXPECT_NEAR(lineRenderer->positions.front().x, at.x, 1e-4);
        EXPECT_NEAR(lineRenderer->positions.front().z, at.z, 1e-4);
    }
    // Far up the side road, the route leads back down it: no main-road node east of the
    // junction comes before the junction itself.
    const auto& route = gps->routePoints();
    const auto junction = std::find(route.begin(), route.end(), Vec3(100, 0, 0));
    ASSERT_NE(junction, route.end());
    EXPECT_TRUE(std::all_of(route.begin() + 1, junction, [](const Vec3& p) { return p.x == 100; }));
}

// The graph's nodes lie on the centre line; the line runs in the lane of the traffic's side:
// east along x, then north round a corner. Driving in the kerb lane of a wide road, the line
// keeps to that lane up to the turn.
struct LaneCase {
    LajurTraffic side;
    float vehicleZ;   // the vehicle's lane, metres north of the centre line
    float eastZ;      // the line's z along the eastward stretch
    float northX;     // the line's x up the northward road (centre line x = 100)
};

class GpsLaneTest : public GpsTest, public ::testing::WithParamInterface<LaneCase> {};

INSTANTIATE_TEST_SUITE_P(Sides, GpsLaneTest,
                         ::testing::Values(LaneCase{LajurTraffic::LajurKiri, 1.75f, 1.75f, 98.25f},
                                           LaneCase{LajurTraffic::LajurKiri, 5.25f, 5.25f, 98.25f},   // the kerb lane of four
                                           LaneCase{LajurTraffic::LajurKiri, 0.5f, 1.75f, 98.25f},    // by the centre line: the inner lane
                                           LaneCase{LajurTraffic::LajurKanan, -1.75f, -1.75f, 101.75f},
                                           LaneCase{LajurTraffic::LajurKanan, -5.25f, -5.25f, 101.75f}));

TEST_P(GpsLaneTest, TheLineRunsInTheDriversLaneOnTheTrafficsSide) {
    const LaneCase& c = GetParam();
    {
        Drive({10, 0, c.vehicleZ}, {100, 0, 100});
        gm->lajurTraffic = c.side;
        std::vector<AuthoredNode> nodes;
        std::vector<AuthoredConnection> links;
        Road(0, 100, 20, 1, nodes, links);
        for (int k = 1; k <= 5; ++k) {
            nodes.push_back({100 + k, {100, 0, 20.0f * static_cast<float>(k)}});
            links.push_back({k == 1 ? 6 : 100 + k - 1, 100 + k});
        }
        nav_test::AuthoredGraph(world, nodes, links);
        world.RunFrames(2);
        const std::vector<Vec3>& line = lineRenderer->positions;
        ASSERT_GT(line.size(), 10u);
        EXPECT_NEAR(line.front().z, c.vehicleZ, 1e-4) << "the line starts at the vehicle";
        int east = 0, north = 0;
        for (const Vec3& q : line) {
            if (q.x > 25 && q.x < 75) {
                EXPECT_NEAR(q.z, c.eastZ, 1e-3) << "at x " << q.x;
                ++east;
            }
            if (q.z > 15 && q.z < 85) {
                EXPECT_NEAR(q.x, c.northX, 1e-3) << "at z " << q.z;
                ++north;
            }
        }
        EXPECT_GT(east, 3);
        EXPECT_GT(north, 3);
        // The corner mitred: the same distance from both roads' centre lines.
        const float cornerZ = std::abs(c.eastZ) > 2 ? c.eastZ / 3 : c.eastZ;   // the lane by the centre line after the turn
        const Vec3 corner{c.northX, 0, cornerZ};
        EXPECT_TRUE(std::any_of(line.begin(), line.end(), [&](const Vec3& q) {
            return std::abs(q.x - corner.x) < 1e-3f && std::abs(q.z - corner.z) < 1e-3f;
        })) << "no corner point at " << corner.x << ", " << corner.z;
        // The route itself stays on the nodes.
        EXPECT_EQ(gps->routePoints()[1], Vec3(20, 0, 0));
    }
}

TEST_F(GpsTest, ToAnotherTileTheLineEndsAtTheEdgeNodeAndGoesOnInTheNextTile) {
    Drive({20, 0, 0}, {8000, 0, 0});   // city 8 in tile 3
    std::vector<AuthoredNode> nodes;
    std::vector<AuthoredConnection> links;
    Road(10, 2990, 40, 0, nodes, links);
    Graphway& tile1 = nav_test::AuthoredGraph(world, nodes, links);
    world.RunFrames(2);
    ASSERT_FALSE(gps->routePoints().empty());
    EXPECT_EQ(gps->routePoints().back(), nodes.back().position);
    for (const Vec3& p : lineRenderer->positions) EXPECT_LE(p.x, 2990.0f + 1e-3f);

    // A tile change: the next tile's graph registers while a long search still runs on the
    // old one, which then goes. The GPS asks the new graph and the line goes on from there.
    tile1.pathfindFrameLimit = 5;
    world.RunFrames(1);
    std::vector<AuthoredNode> next;
    std::vector<AuthoredConnection> nextLinks;
    Road(3010, 5990, 40, 1000, next, nextLinks);
    nav_test::AuthoredGraph(world, next, nextLinks);
    engine::Destroy(&tile1.gameObject());
    vehicle->transform().setPosition({3015, 0, 0});
    world.RunFrames(3);
    ASSERT_GE(gps->routePoints().size(), 3u);
    EXPECT_EQ(gps->routePoints().front(), Vec3(3015, 0, 0));
    EXPECT_EQ(gps->routePoints().back(), next.back().position);
    EXPECT_GT(gps->routePoints()[1].x, 3000);
}

TEST_F(GpsTest, TheLineLiesOnTheGroundAndIsNeverBuriedInIt) {
    Ground(-100, 300);
    // A smooth hill the straight route between two nodes runs through: a sphere 3 m high
    // above the ground at x = 100.
    GameObject& hill = world.Object("Hill", {100, -57, 0});
    hill.AddComponent<engine::SphereCollider>().setRadius(60);
    Drive({20, 0.8f, 0}, {145, 0, 0});
    // The vehicle's own body is no ground.
    vehicle->AddComponent<engine::BoxCollider>().setSize({2, 1.6f, 4});
    vehicle->AddComponent<engine::RigidBody>().setIsKinematic(true);
    nav_test::AuthoredGraph(world, {{1, {20, 0, 0}}, {2, {60, 0, 0}}, {3, {140, 0, 0}}}, {{1, 2}, {2, 3}});
    world.RunFrames(2);
    const std::vector<Vec3>& line = lineRenderer->positions;
    ASSERT_GT(line.size(), 10u);

    auto groundAt = [](float x, float z) {
        engine::RaycastHit hit;
        EXPECT_TRUE(engine::Physics::Raycast({x, 100, z}, {0, -1, 0}, 200, hit));
        return hit.point.y;
    };
    const float lift = gps->lineHeight;
    float highest = 0;
    for (const Vec3& p : line) {
        const float ground = p.x > 18 && p.x < 22 ? 0.0f : groundAt(p.x, p.z);   // under the vehicle
        EXPECT_NEAR(p.y, ground + lift, 0.01f) << "at x " << p.x;
        highest = std::max(highest, p.y);
    }
    EXPECT_GT(highest, 2.9f);   // it went over the hill
    // Between its points too: nowhere under the surface.
    for (std::size_t i = 1; i < line.size(); ++i) {
        for (float t = 0; t <= 1.0f; t += 0.1f) {
            const Vec3 p = line[i - 1] + (line[i] - line[i - 1]) * t;
            if (p.x > 17 && p.x < 23) continue;
            EXPECT_GT(p.y, groundAt(p.x, p.z) + 0.1f) << "between points at x " << p.x;
        }
    }
}

}  // namespace
