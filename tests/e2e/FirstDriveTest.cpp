// A whole first drive on the built world (the build's data folder): the game starts "Play"
// with a fresh store, the start tile loads behind the loading screen and the screen fades
// in; then a finger holds the on-screen gas pedal in D for 20 s and the vehicle must have
// driven east along the main road of tile 1, on the road and upright.
// The world numbers are header-only; this program does not link the world builder.
#include "content/common/WorldPlan.h"
#include "core/GameManager.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/vehicles/VehicleController.h"
#include "support/BuiltWorld.h"
#include "support/Traffic.h"
#include "support/World.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path& kData = test::kBuiltData;

// What the drive needs from the built world; empty when it is all there.
std::string MissingWorld() {
    std::vector<fs::path> needed{kData / "scenes" / "Play.scene.json", kData / "scenes" / "Terrain 1.scene.json"};
    for (std::string_view vehicle : world::kVehicles) needed.push_back(kData / "resources" / (std::string(vehicle) + ".json"));
    std::string missing;
    for (const fs::path& f : needed) {
        if (!fs::exists(f)) missing += (missing.empty() ? "" : ", ") + fs::relative(f, kData).string();
    }
    return missing;
}

TEST(FirstDrive, TheGasPedalInDDrivesTheVehicleEastAlongTheRoadOfTile1) {
    if (const std::string missing = MissingWorld(); !missing.empty()) {
        GTEST_SKIP() << "the built world in " << kData.string() << " lacks " << missing;
    }
    test::World world;   // its own empty store: a first run, "Satu" to "Dua" in vehicle 0
    engine::Paths::SetDataDir(kData);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
    test::EmptyTrafficPool(world);   // empty roads: this is about the drive, not the traffic
    world.RunFrames(1);

    engine::GameObject* controller = engine::FindWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    GameManager* gm = controller->GetComponent<GameManager>();
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(gm->player, nullptr) << "no vehicle was made at the origin";
    ASSERT_NE(gm->screenFade, nullptr);
    ASSERT_NE(gm->CanvasLoading, nullptr);

    // Tile loaded, loading screen gone, fade finished.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            return engine::SceneManager::IsLoaded("Terrain 1") && !gm->CanvasLoading->activeSelf() &&
                   gm->screenFade->color.a <= 0.0f;
        },
        30.0));
    world.RunSeconds(1.0);   // settle on the springs

    engine::GameObject& bus = *gm->player;
    const engine::Vec3 start = bus.transform().position();
    EXPECT_NEAR(start.x, world::SpawnPosition(1).x, 1.0f);

    // A finger on the gas pedal the selector shows in D.
    engine::GameObject* gas = engine::FindByName("Gas");
    ASSERT_NE(gas, nullptr);
    ASSERT_TRUE(gas->activeInHierarchy()) << "the forward pedal is not shown: the drive does not start in D";
    engine::Input::TouchDown(1, gas->GetComponent<engine::UiRect>()->WorldRect().center());
    world.RunSeconds(20.0);
    EXPECT_GT(GameInput::accelAmount, 0.0f);
    engine::Input::TouchUp(1);
    world.RunFrames(2);
    EXPECT_EQ(GameInput::accelAmount, 0.0f);

    const engine::Vec3 end = bus.transform().position();
    const engine::Vec3 up = bus.transform().rotation() * engine::Axis::Up;
    EXPECT_GT(end.x - start.x, 60.0f) << "the vehicle hardly moved east";
    EXPECT_LT(end.x, world::TileEastX(1)) << "left tile 1";
    // On the main road: within its eastbound half and a little, at the road's height.
    EXPECT_NEAR(end.z, world::MainRoadZ() + 3.5f, 6.0f);
    EXPECT_NEAR(end.y, world::RoadSurfaceY(1, end.x), 2.5f);
    EXPECT_GT(up.y, 0.95f) << "the vehicle is not upright";
    if (auto* car = bus.GetComponent<engine::VehicleController>()) {
        EXPECT_GT(car->speed(), 5.0f);
    }
}

}  // namespace
