// The on-screen driving controls of the built "Play" scene (the build's data folder), worked
// by a finger as a player does: the gas pedal held while the gear changes under it, and the
// wheel turned a quarter and tapped.
#include "content/common/WorldPlan.h"
#include "core/GameManager.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/vehicles/VehicleController.h"
#include "support/BuiltWorld.h"
#include "support/World.h"
#include "vehicle/GameInput.h"
#include "vehicle/Setir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec2;

namespace {

const fs::path& kData = test::kBuiltData;

engine::Rect RectOf(const GameObject& o) { return o.GetComponent<engine::UiRect>()->WorldRect(); }

TEST(DrivingControls, AFingerLiftedAfterTheGearChangedUnderItAndTheWheelTurnedAndTapped) {
    for (const fs::path& f : {kData / "scenes" / "Play.scene.json", kData / "scenes" / "Terrain 1.scene.json"}) {
        if (!fs::exists(f)) GTEST_SKIP() << "the built world lacks " << f.string();
    }
    test::World world;
    engine::Paths::SetDataDir(kData);
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
    world.RunFrames(1);
    GameManager* gm = engine::FindWithTag("GameController")->GetComponent<GameManager>();
    ASSERT_NE(gm->player, nullptr);
    ASSERT_TRUE(world.RunUntil(
        [&] { return engine::SceneManager::IsLoaded("Terrain 1") && !gm->CanvasLoading->activeSelf() && gm->screenFade->color.a <= 0.0f; },
        30.0));
    auto* bus = gm->player->GetComponent<engine::VehicleController>();
    ASSERT_NE(bus, nullptr);

    // Gas held in D, then R under the finger: the forward pedal is hidden, the finger lifts.
    GameObject* gas = engine::FindByName("Gas");
    GameObject* gearR = engine::FindByName("PersnelingR");
    ASSERT_TRUE(gas && gearR);
    engine::Input::TouchDown(1, RectOf(*gas).center());
    world.RunSeconds(2.0);
    ASSERT_EQ(GameInput::accelAmount, 1.0f);
    engine::Button& r = *gearR->GetComponent<engine::Button>();
    r.Press();
    r.Release();
    EXPECT_FALSE(gas->activeInHierarchy());
    engine::Input::TouchUp(1);
    world.RunFrames(1);
    EXPECT_EQ(GameInput::accelAmount, 0.0f) << "the hidden pedal never heard the finger lift";
    world.RunSeconds(1.5);
    EXPECT_EQ(bus->throttleInput(), 0.0f);

    // The wheel turns about its centre: a quarter turn of the finger round it is a quarter
    // turn of the wheel, and the image stays where it was.
    ASSERT_NE(gm->KontrolSetir, nullptr);
    engine::Transform* wheelTransform = gm->KontrolSetir->transform().Find("Setir");
    ASSERT_NE(wheelTransform, nullptr);
    GameObject* wheelImage = &wheelTransform->gameObject();
    const engine::Rect wheel = RectOf(*wheelImage);
    const engine::UiRect& wheelRect = *wheelImage->GetComponent<engine::UiRect>();
    const Vec2 turnsAbout = wheel.min + wheel.size() * wheelRect.pivot;
    EXPECT_NEAR(turnsAbout.x, wheel.center().x, 0.5f);
    EXPECT_NEAR(turnsAbout.y, wheel.center().y, 0.5f);
    const float radius = 0.4f * wheel.size().x;
    const auto around = [&](float degrees) {
        const float a = degrees * engine::kDegToRad;
        return wheel.center() + radius * Vec2(std::sin(a), std::cos(a));
    };
    engine::Input::TouchDown(2, around(0.5f));
    world.RunFrames(1);
    for (float a = 15.5f; a <= 90.6f; a += 15.0f) {
        engine::Input::TouchMove(2, around(a));
        world.RunFrames(1);
    }
    EXPECT_NEAR(Setir::GetInput(), 90.0f / Setir::maxAngle, 2e-3f);
    engine::Input::TouchUp(2);
    world.RunFrames(3);   // running back: 60 degrees left

    // Tapped on its way back: let go again, it goes on to centre instead of staying turned.
    engine::Input::TouchDown(3, around(90));
    world.RunFrames(1);
    engine::Input::TouchUp(3);
    world.RunFrames(30);
    EXPECT_EQ(Setir::GetInput(), 0.0f);
}

}  // namespace
