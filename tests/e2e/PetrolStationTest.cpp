// Refuelling at tile 1's petrol station on the built world: the bus, put on the eastbound
// lane in front of the forecourt and facing it, drives in on the W key until the "Isi BBM"
// key comes up, stops under the canopy, and the refuel button fills the tank for the
// missing units, rounded up; the station's marker then sinks out of reach.
#include "content/common/WorldPlan.h"
#include "core/GameManager.h"
#include "core/Keuangan.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Show.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/vehicles/VehicleController.h"
#include "support/BuiltWorld.h"
#include "support/Traffic.h"
#include "support/World.h"
#include "trips/FuelSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(PetrolStation, DriveInUnderTheCanopyRefuelAndPayForTheMissingUnits) {
    const fs::path scene = test::kBuiltData / "scenes" / "Play.scene.json";
    if (!fs::exists(scene) || !fs::exists(test::kBuiltData / "scenes" / "Terrain 1.scene.json")) {
        GTEST_SKIP() << "no built world in " << test::kBuiltData.string();
    }
    test::World world;
    engine::Paths::SetDataDir(test::kBuiltData);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
    test::EmptyTrafficPool(world);
    world.RunFrames(1);
    GameManager* gm = engine::FindWithTag("GameController")->GetComponent<GameManager>();
    ASSERT_NE(gm->player, nullptr);
    ASSERT_NE(gm->fuelSystem, nullptr) << "the scene does not give the controller its fuel gauge";
    ASSERT_TRUE(world.RunUntil(
        [&] { return engine::SceneManager::IsLoaded("Terrain 1") && !gm->CanvasLoading->activeSelf(); }, 30.0));
    world.RunSeconds(1.0);

    engine::GameObject* marker = engine::FindByName("POM");
    ASSERT_NE(marker, nullptr) << "tile 1 has no petrol station";
    engine::GameObject& bus = *gm->player;
    const engine::Vec3 lane = bus.transform().position();
    const engine::Vec3 pumps = marker->transform().position();
    ASSERT_LT(std::abs(pumps.z - lane.z), 30.0f) << "the station is not beside the road";
    // On the lane at the station, nose toward the pumps.
    const engine::Vec3 start{pumps.x, lane.y + 0.3f, lane.z};
    const engine::Vec3 toPumps{0, 0, pumps.z > lane.z ? 1.0f : -1.0f};
    bus.GetComponent<engine::RigidBody>()->Teleport(start, engine::LookRotation(toPumps));
    world.RunSeconds(1.5);

    // Forty units left; the fuel-limit card this brings up is closed as a player would.
    FuelSystem& fuel = *gm->fuelSystem;
    fuel.current = 40;
    world.RunFrames(1);
    engine::Show(gm->PanelFuelLimit, false);

    engine::Input::SetKey("w", true);
    const bool reached = world.RunUntil([&] { return gm->FuelPump; }, 20.0);
    engine::Input::SetKey("w", false);
    ASSERT_TRUE(reached) << "the bus never came in reach of the pumps; it stands at "
                         << bus.transform().position().z;
    engine::Input::SetKey("s", true);
    auto* car = bus.GetComponent<engine::VehicleController>();
    ASSERT_TRUE(world.RunUntil([&] { return std::abs(car->speed()) < 0.1f; }, 10.0));
    engine::Input::SetKey("s", false);
    world.RunFrames(2);
    ASSERT_TRUE(gm->FuelPump) << "the bus rolled out of reach while stopping";
    ASSERT_TRUE(gm->ButtonFuel->activeInHierarchy());
    EXPECT_LT(std::abs(bus.transform().position().x - pumps.x), 3.0f) << "not between the pump islands";

    Keuangan::LoadCurrency();
    const int before = Keuangan::currency;
    const float level = fuel.current;
    const engine::Vec3 markerBefore = marker->transform().position();
    gm->TombolIsiBBM();
    world.RunFrames(3);
    EXPECT_EQ(Keuangan::currency, before - static_cast<int>(std::ceil(150.0f - level)));
    EXPECT_GT(fuel.current, 149.9f);
    EXPECT_NEAR(marker->transform().position().y, markerBefore.y - 10.0f, 1e-3f);
    EXPECT_FALSE(gm->FuelPump) << "the station still serves after filling the tank";
    EXPECT_FALSE(gm->ButtonFuel->activeInHierarchy());
}

}  // namespace
