// Traffic between spawn passes allocates nothing: cars driving, scanning, steering and
// waiting at a red lamp make no heap allocation in a frame without a spawn or a discard.
#include "traffic/TrafficFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "support/AllocationCount.h"
#include "traffic/CarAIController.h"
#include "traffic/TrafficManager.h"

#include <gtest/gtest.h>

using engine::GameObject;

namespace {

using TrafficAllocation = traffic_test::TrafficTest;

TEST_F(TrafficAllocation, FramesBetweenSpawnPassesAllocateNothing) {
    if (!test::kAllocationsCounted) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    Ground();
    WriteCar("Traffic/Sedan");
    Pool(3);   // cars at 0, 40 and 80 m, all short of the lamp
    Player({30, 0, 0});
    TrafficManager& road = Path({traffic_test::Line({0, 0, 0}, 21, 20), 2, 2, false});
    road.spawnPeriod = 1000;   // one fill and one pass, then none within the test
    GameObject& lamp = world.Object("StopMarker", {-2, 0, 100});
    lamp.setTag("LampuMerah");
    auto& box = lamp.AddComponent<engine::BoxCollider>();
    box.setIsTrigger(true);
    box.setSize({3, 3, 0.5f});
    box.setCenter({0, 1.5f, 0});
    world.RunSeconds(1);   // placed, started, rolling
    ASSERT_EQ(road.cars().size(), 3u);

    test::StartCountingAllocations();
    world.RunSeconds(8);   // driving, then queuing at the lamp
    EXPECT_EQ(test::StopCountingAllocations(), 0);
    EXPECT_EQ(road.cars().size(), 3u);   // no discard happened in between
    int held = 0;
    for (CarAIController* d : road.cars()) held += d->TEMP_STOP() ? 1 : 0;
    EXPECT_GE(held, 1);
}

}  // namespace
