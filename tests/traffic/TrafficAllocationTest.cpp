// Traffic between spawn passes allocates nothing: cars driving, scanning, steering and
// waiting at a red lamp make no heap allocation in a frame without a spawn or a discard.
#include "traffic/TrafficFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "support/AllocationCount.h"
#include "traffic/CarAIController.h"
#include "traffic/Perempatan.h"
#include "traffic/TrafficManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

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

// A signal switches its lamps on and off; each red lamp carries its stop marker as a child
// (as on the tiles), so every switch walks a child list.
TEST_F(TrafficAllocation, SignalsSwitchingLampsWithChildrenAllocateNothing) {
    if (!test::kAllocationsCounted) GTEST_SKIP() << "allocations are not counted under the address sanitizer";
    GameObject& junction = world.Object("Simpang");
    auto& signal = junction.AddComponent<Perempatan>();
    std::array<GameObject*, 4> red{}, green{};
    for (std::size_t i = 0; i < 4; ++i) {
        red[i] = &world.Object("Merah " + std::to_string(i + 1), {}, &junction.transform());
        green[i] = &world.Object("Hijau " + std::to_string(i + 1), {}, &junction.transform());
        GameObject& marker = world.Object("LampuMerah", {0, 1.5f, 0}, &red[i]->transform());
        marker.setTag("LampuMerah");
        auto& box = marker.AddComponent<engine::BoxCollider>();
        box.setIsTrigger(true);
        box.setSize({3, 3, 0.5f});
    }
    signal.Merah1 = red[0], signal.Merah2 = red[1], signal.Merah3 = red[2], signal.Merah4 = red[3];
    signal.Hijau1 = green[0], signal.Hijau2 = green[1], signal.Hijau3 = green[2], signal.Hijau4 = green[3];
    world.RunSeconds(Perempatan::kCycle);   // every lamp has been switched once

    test::StartCountingAllocations();
    world.RunSeconds(Perempatan::kCycle);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}

}  // namespace
