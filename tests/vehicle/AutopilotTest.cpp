// The testers' driver: it follows the legs of its route through the button-mode driving
// targets, stops at the last point, lets go where the game hides the driving controls, and
// stops behind a car standing on its line.
#include "engine/vehicles/VehicleFixture.h"

#include "support/GameState.h"

#include "engine/physics/BoxCollider.h"
#include "engine/store/SettingsStore.h"
#include "vehicle/Autopilot.h"
#include "vehicle/CarInput.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using engine::Vec3;

class AutopilotTest : public vehicle_test::VehicleTest {
protected:
    AutopilotTest() {
        engine::SettingsStore::Instance().SetString("Setir", "Tombol");
        Ground();
        car = Build(vehicle_test::kCar);
        car.controller->gameObject().setTag("Player");
        car.controller->gameObject().AddComponent<CarInput>();
        controls = &world.Object("PanelKontrol");
        pilot = &world.Object("GameController").AddComponent<Autopilot>();
        pilot->controls = controls;
        pilot->speed = 10;
    }
    Vec3 At() const { return car.controller->gameObject().transform().position(); }

    vehicle_test::Vehicle car;
    engine::GameObject* controls = nullptr;
    Autopilot* pilot = nullptr;
};

TEST_F(AutopilotTest, FollowsEachLegAndStopsAtTheLastPoint) {
    // 80 m north, then a right-angle turn and 60 m east.
    pilot->route = {{0, 0, 80}, {60, 0, 80}};
    pilot->Go();
    float worstOffLine = 0;
    ASSERT_TRUE(world.RunUntil(
        [&] {
            const Vec3 p = At();
            if (p.z < 60) worstOffLine = std::max(worstOffLine, std::abs(p.x));   // the straight first leg
            return pilot->arrived;
        },
        60.0));
    EXPECT_LT(worstOffLine, 0.5f) << "the first leg is straight ahead";
    EXPECT_LT(std::hypot(At().x - 60, At().z - 80), pilot->arriveRadius);
    EXPECT_LT(std::abs(car.speed()), 0.3f);
    EXPECT_FALSE(pilot->driving);
}

TEST_F(AutopilotTest, LetsGoWhileTheGameHidesTheControlsAndGoesOnAfter) {
    pilot->route = {{0, 0, 200}};
    pilot->Go();
    world.RunSeconds(3.0);
    ASSERT_GT(car.speed(), 3.0f);
    // The game's hold (a finish, an empty tank) hides the controls and zeroes the targets.
    controls->SetActive(false);
    GameInput::Release();
    GameInput::brakeAmount = 1;
    world.RunSeconds(4.0);
    EXPECT_LT(std::abs(car.speed()), 0.3f) << "the driver wrote over the game's hold";
    controls->SetActive(true);
    GameInput::brakeAmount = 0;
    world.RunSeconds(3.0);
    EXPECT_GT(car.speed(), 3.0f);
}

TEST_F(AutopilotTest, StopsShortOfACarStandingOnItsLine) {
    engine::GameObject& parked = world.Object("Parked", {0, 1, 70});
    parked.setLayer(15);
    parked.AddComponent<engine::BoxCollider>().setSize({1.8f, 1.5f, 4.4f});
    pilot->route = {{0, 0, 150}};
    pilot->Go();
    world.RunSeconds(20.0);
    EXPECT_LT(std::abs(car.speed()), 0.3f);
    // The car's nose (2.2 m ahead of its middle) a few metres behind the parked car's tail.
    const float gap = (70.0f - 2.2f) - (At().z + 2.2f);
    EXPECT_GT(gap, 2.0f);
    EXPECT_LT(gap, 9.0f);
}

}  // namespace
