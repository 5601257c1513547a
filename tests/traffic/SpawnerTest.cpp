// The spawner of a path: the initial fill (every free lane point nearer than 500 m to the
// player), the periodic pass (strictly between 400 and 500 m), the clearance test that sees
// cars placed earlier in the same pass and the player's vehicle, the lane directions of both
// lane sides, and the cars of a path going back to the pool with it.
#include "traffic/TrafficFixture.h"

#include "core/GameManager.h"
#include "core/LajurTraffic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "traffic/CarAIController.h"
#include "traffic/MovePath.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using traffic_test::Line;

namespace {

class SpawnerTest : public traffic_test::TrafficTest {
protected:
    SpawnerTest() {
        Ground();
        WriteCar("Traffic/Sedan");
        WriteCar("TrafficSlow/Truck");
    }

    // The z of every handed-out car, sorted.
    std::vector<float> CarsAlongZ() const {
        std::vector<float> out;
        for (CarAIController* d : Drivers()) out.push_back(d->transform().position().z);
        std::sort(out.begin(), out.end());
        return out;
    }
};

// One lane along +z, the player at the origin: which points each pass uses.
struct RingCase {
    const char* name;
    std::vector<float> z;   // centre points, m from the player
    bool loop;
    bool periodic;          // the periodic pass, else the initial fill
    std::vector<float> cars;
};

std::vector<RingCase> RingCases() {
    // Far enough apart that the clearance radius of either pass never decides here.
    const std::vector<float> ring{360, 400, 450, 500, 540};
    const std::vector<float> inside{405, 445, 485, 499};
    return {
        {"InitialFillUsesEverythingNearerThan500", ring, false, false, {360, 400, 450}},
        {"PeriodicPassUsesOnlyStrictlyBetween400And500", ring, false, true, {450}},
        {"PeriodicPassSkipsTheLastPointOfAnOpenPath", inside, false, true, {405, 445, 485}},
        {"PeriodicPassUsesTheLastPointOfAClosedPath", inside, true, true, {405, 445, 485, 499}},
        {"InitialFillSkipsTheLastPointOfAClosedPathToo", inside, true, false, {405, 445, 485}},
    };
}

class SpawnRing : public SpawnerTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(SpawnRing, PlacesCarsOnThePointsOfItsRing) {
    const RingCase& c = GetParam();
    Pool(8);
    Player({0, 0, 0});
    std::vector<Vec3> points;
    for (float z : c.z) points.push_back({0, 0, z});
    TrafficManager& path = Path({points, 1, 2, c.loop});
    if (c.periodic) {
        path.SpawnTraffic();
    } else {
        path.SpawnAwal();
    }
    const std::vector<float> got = CarsAlongZ();
    ASSERT_EQ(got.size(), c.cars.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.cars[i], 1e-3f);
}

std::string RingName(const ::testing::TestParamInfo<RingCase>& param) { return param.param.name; }
INSTANTIATE_TEST_SUITE_P(Passes, SpawnRing, ::testing::ValuesIn(RingCases()), RingName);

TEST_F(SpawnerTest, ClearanceSeesCarsOfTheSamePassAndThePlayer) {
    Pool(40);
    // Lane 0 of a path along +z lies 2 m to its left (x = −2); the player stands on it.
    GameObject& player = Player({-2, 0, 150});
    TrafficManager& path = Path({Line({0, 0, 0}, 31, 10), 2, 2, false});
    path.SpawnAwal();

    std::vector<Vec3> cars;
    for (CarAIController* d : Drivers()) cars.push_back(d->transform().position());
    ASSERT_GE(cars.size(), 3u);
    // Points are 10 m apart; the 30 m radius must keep every new car off the ones before it.
    for (std::size_t i = 0; i < cars.size(); ++i) {
        for (std::size_t j = i + 1; j < cars.size(); ++j) EXPECT_GT(glm::length(cars[i] - cars[j]), 30.0f);
        EXPECT_GT(glm::length(cars[i] - player.transform().position()), 30.0f);
    }
}

TEST_F(SpawnerTest, FastCarsOnInnerLanesSlowOnesOutsideWithTheirSpeeds) {
    Pool(10);
    Player({0, 0, 0});
    // Lanes 20 and 50 m either side: no lane's clearance reaches another's cars.
    TrafficManager& path = Path({Line({0, 0, 420}, 2, 40), 4, 20, false});
    path.SpawnTraffic();
    std::vector<CarAIController*> drivers = Drivers();
    ASSERT_EQ(drivers.size(), 4u);
    for (CarAIController* d : drivers) {
        const int lane = d->GetComponent<MovePath>()->w;
        EXPECT_EQ(d->poolTag, lane < 2 ? "Car1" : "CarSlow1") << lane;
        EXPECT_EQ(d->moveSpeed, lane < 2 ? 24.0f : 14.0f) << lane;
    }

    TrafficManager& twoLanes = Path({Line({200, 0, 420}, 2, 40), 2, 5, false});
    twoLanes.SpawnTraffic();
    int mid = 0;
    for (CarAIController* d : Drivers()) mid += d->GetComponent<MovePath>()->trafficManager == &twoLanes && d->moveSpeed == 15.0f;
    EXPECT_EQ(mid, 2);
}

// Which lanes of a two-lane path along +z run forward (+z) under each lane side, with no
// drive controller counting as keep-left.
struct SideCase {
    const char* name;
    int side;   // −1: no drive controller
    bool lane0Forward;
};

class LaneSide : public SpawnerTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(LaneSide, DecidesWhichLanesRunForward) {
    const SideCase& c = GetParam();
    Pool(4);
    Player({0, 0, 0});
    // Lanes 10 m apart: the clearance of one lane does not reach the other's cars.
    TrafficManager& path = Path({Line({0, 0, 420}, 3, 30), 2, 5, false});
    if (c.side >= 0) {
        GameObject& controller = world.Object("GameController");
        controller.SetActive(false);
        auto& gm = controller.AddComponent<GameManager>();
        gm.lajurTraffic = static_cast<LajurTraffic>(c.side);
        path.gameManager = &gm;
    }
    path.SpawnTraffic();
    int checked = 0;
    for (CarAIController* d : Drivers()) {
        const MovePath& m = *d->GetComponent<MovePath>();
        const bool expected = m.w == 0 ? c.lane0Forward : !c.lane0Forward;
        EXPECT_EQ(m.forward, expected) << "lane " << m.w;
        // Placed at column 2 (z = 450): it faces the next point ahead in its direction.
        if (std::abs(d->transform().position().z - 450) > 1e-3f) continue;
        const float facing = d->transform().forward().z;
        EXPECT_NEAR(facing, expected ? 1.0f : -1.0f, 1e-4f) << "lane " << m.w;
        ++checked;
    }
    EXPECT_EQ(checked, 2);
}

std::string SideName(const ::testing::TestParamInfo<SideCase>& param) { return param.param.name; }
INSTANTIATE_TEST_SUITE_P(Sides, LaneSide,
                         ::testing::Values(SideCase{"KeepLeftRunsEvenLanesForward", 0, true},
                                           SideCase{"KeepRightRunsOddLanesForward", 1, false},
                                           SideCase{"NoDriveControllerKeepsLeft", -1, true}),
                         SideName);

TEST_F(SpawnerTest, ABackwardCarAtTheFirstPointKeepsItsRotation) {
    Pool(2);
    Player({0, 0, 0});
    // Lane 1 runs backward under keep-left; its first point is the only one in the ring.
    TrafficManager& path = Path({{{10, 0, 450}, {10, 0, 550}}, 2, 5, false});
    path.SpawnTraffic();
    std::vector<CarAIController*> drivers = Drivers();
    ASSERT_EQ(drivers.size(), 2u);
    for (CarAIController* d : drivers) {
        const MovePath& m = *d->GetComponent<MovePath>();
        if (m.forward) continue;
        EXPECT_EQ(m.targetPoint, 1);   // its own point first
        EXPECT_EQ(d->transform().rotation(), engine::Quat(1, 0, 0, 0));
    }
}

TEST_F(SpawnerTest, TheStartRoutineFillsOnceThenPassesEverySpawnPeriod) {
    Pool(4);
    GameObject& player = Player({0, 0, -100});
    TrafficManager& path = Path({{{0, 0, 450}, {0, 0, 900}}, 1, 2, false});
    path.spawnPeriod = 2;
    world.RunFrames(1);   // the fill and the first pass: the point is 550 m away
    EXPECT_TRUE(Drivers().empty());
    player.transform().setPosition({0, 0, 0});   // now 450 m: in the ring of the next pass
    world.RunSeconds(1.8);
    EXPECT_TRUE(Drivers().empty());
    world.RunSeconds(0.4);
    EXPECT_EQ(Drivers().size(), 1u);
}

TEST_F(SpawnerTest, APathThatGoesWithItsTileGivesItsCarsBack) {
    Kavra::ObjectPooler& pool = Pool(6);
    Player({0, 0, 0});
    TrafficManager& leaving = Path({Line({0, 0, 420}, 3, 30), 1, 2, false});
    TrafficManager& staying = Path({Line({50, 0, 420}, 3, 30), 1, 2, false});
    leaving.SpawnTraffic();
    staying.SpawnTraffic();
    ASSERT_EQ(leaving.cars().size(), 2u);
    ASSERT_EQ(staying.cars().size(), 2u);

    engine::Destroy(&leaving.gameObject());
    world.RunFrames(1);
    std::vector<CarAIController*> drivers = Drivers();
    ASSERT_EQ(drivers.size(), 2u);
    for (CarAIController* d : drivers) EXPECT_EQ(d->GetComponent<MovePath>()->trafficManager, &staying);
    EXPECT_EQ(pool.poolDictionary["Car1"].size(), 4u);
}

}  // namespace
