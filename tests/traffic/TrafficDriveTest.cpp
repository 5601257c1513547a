// A whole stretch of traffic on flat ground: a straight two-lane road, one car template in
// the pool, the path's own spawner placing the cars, the cars driving their lanes, queuing
// at a red lamp's stop marker and going on when it hides.
#include "traffic/TrafficFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "traffic/CarAIController.h"
#include "traffic/MovePath.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vec3;

namespace {

using TrafficDrive = traffic_test::TrafficTest;

TEST_F(TrafficDrive, CarsDriveTheirLanesStopAtARedLampAndGoOnWhenItHides) {
    Ground();
    WriteCar("Traffic/Sedan");
    Kavra::ObjectPooler& pool = Pool(6);
    Player({30, 0, 0});   // beside the road
    // Lane 0 (x = −2) runs +z under keep-left. The fill puts a car every 40 m on it (the
    // 30 m clearance), which also keeps lane 1, 4 m beside it, empty.
    TrafficManager& road = Path({traffic_test::Line({0, 0, 0}, 21, 20), 2, 2, false});
    // The stop marker across lane 0 only, 200 m along the road.
    GameObject& lamp = world.Object("StopMarker", {-2, 0, 200});
    lamp.setTag("LampuMerah");
    auto& box = lamp.AddComponent<engine::BoxCollider>();
    box.setIsTrigger(true);
    box.setSize({3, 3, 0.5f});
    box.setCenter({0, 1.5f, 0});

    world.RunFrames(1);   // the initial fill
    ASSERT_FALSE(road.cars().empty());
    EXPECT_LE(road.cars().size(), 6u);

    world.RunSeconds(25);
    // Every lane-0 car is at the lamp or queued behind it, on its lane, standing.
    std::vector<CarAIController*> lane0;
    for (CarAIController* d : road.cars())
        if (d->movePath->w == 0) lane0.push_back(d);
    ASSERT_FALSE(lane0.empty());
    float lead = -1e9f;
    for (CarAIController* d : lane0) {
        const Vec3 p = d->transform().position();
        EXPECT_NEAR(p.x, -2, 0.6f);
        EXPECT_LT(p.z, 200);
        EXPECT_LT(glm::length(d->rigbody->velocity()), 0.5f);
        EXPECT_TRUE(d->TEMP_STOP());
        lead = std::max(lead, p.z);
    }
    EXPECT_GT(lead, 200 - 2 - 15);   // the first one stopped within ray reach of the marker
    // The one placed past the marker drove on and left at the end of the road.
    EXPECT_LT(lane0.size(), 6u);

    lamp.SetActive(false);
    world.RunSeconds(6);
    float passed = 0;
    for (CarAIController* d : road.cars()) passed += d->transform().position().z > 205 ? 1.0f : 0.0f;
    EXPECT_GE(passed, 1.0f);
    // Nothing left the pool for good: handed out plus waiting is every copy.
    EXPECT_EQ(pool.activeObjects["Car1"].size() + pool.poolDictionary["Car1"].size(), 6u);
}

}  // namespace
