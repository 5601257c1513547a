// The railway of the built tile 2 running on its own: the line's train leaves its north end,
// and as it passes the main road the crossing is closed — barriers down, bell ringing, the
// stop markers across the lanes where an AI car's 15 m ray meets them — and open again once
// the train is past. Where an offscreen GL context can be made, a picture of the closed
// crossing with the train on it is written to build/screenshots/crossing-train.png.
#include "content/common/WorldPlan.h"
#include "content/tiles/TilePlan.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/Paths.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "support/BuiltWorld.h"
#include "support/Offscreen.h"
#include "support/World.h"
#include "traffic/KAManager.h"
#include "traffic/KeretaApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;

namespace {

const fs::path& kData = test::kBuiltData;
constexpr float kStopMarkers = 7.0f;   // the road traffic's stop markers, m from the track

GameObject* CrossingOf(const GameObject& line) {
    for (engine::Transform* c : line.transform().children()) {
        if (c->gameObject().name().rfind("Perlintasan (", 0) == 0) return &c->gameObject();
    }
    return nullptr;
}

void Shoot(test::World& world, const Vec3& road) {
    test::OffscreenGl gl(960, 540);
    if (!gl) {
        std::printf("no picture of the crossing: %s\n", gl.whyNot.c_str());
        return;
    }
    engine::RenderSettings::ambientColor = {0.45f, 0.47f, 0.5f, 1};
    GameObject& sun = world.Object("Matahari");
    sun.transform().setEulerAngles({45, 60, 0});
    auto& light = sun.AddComponent<engine::Light>();
    light.type = engine::LightType::Directional;
    // From the eastbound lane's side of the road, 30 m back and up, looking at the track.
    GameObject& eye = world.Object("Camera", road + Vec3(-32, 7, 16));
    eye.transform().LookAt(road + Vec3(0, 2, 0));
    auto& cam = eye.AddComponent<engine::Camera>();
    cam.clearMode = engine::CameraClear::Color;
    cam.backgroundColor = {0.62f, 0.76f, 0.9f, 1};
    world.RunFrames(1);
    std::string error;
    EXPECT_TRUE(gl.renderer->Screenshot(fs::path(LINTAS_BINARY_DIR) / "screenshots" / "crossing-train.png", &error)) << error;
    engine::DestroyNow(&eye);
    engine::DestroyNow(&sun);
}

}  // namespace

TEST(RailwayCrossing, InTile2TheTrainPassesTheRoadBehindLoweredBarriersAndTheRoadOpensAfter) {
    if (!fs::exists(kData / "scenes" / "Terrain 2.scene.json")) GTEST_SKIP() << "the built world lacks tile 2";
    test::World world;
    engine::Paths::SetDataDir(kData);
    auto op = engine::SceneManager::LoadSceneAsync("Terrain 2");
    ASSERT_TRUE(op);
    ASSERT_TRUE(world.RunUntil([&] { return op->isDone(); }, 60.0));

    auto* run = engine::FindObjectOfType<KeretaApi>();
    ASSERT_NE(run, nullptr);
    GameObject& train = run->gameObject();
    auto* ka = train.GetComponent<KAManager>();
    ASSERT_NE(ka, nullptr);
    GameObject* crossing = CrossingOf(train.transform().parent()->gameObject());
    ASSERT_NE(crossing, nullptr);
    GameObject& sensor = crossing->transform().GetChild(3)->gameObject();
    auto* arm1 = crossing->transform().GetChild(1)->gameObject().GetComponent<engine::AnimationController>();
    auto* arm2 = crossing->transform().GetChild(2)->gameObject().GetComponent<engine::AnimationController>();
    auto* bell = crossing->transform().GetChild(1)->gameObject().GetComponent<engine::SoundSource>();
    ASSERT_TRUE(arm1 && arm2 && bell);
    ASSERT_NE(bell->clip, nullptr) << "the bell has its sound";
    const Vec3 road = crossing->transform().position();
    const float half = train.GetComponent<engine::Collider>()->bounds().extents.z;
    EXPECT_NEAR(half * 2, 78.0f, 0.5f);

    const auto z = [&] { return train.transform().position().z - road.z; };
    const auto armsDown = [&] {
        for (auto* a : {arm1, arm2}) {
            if (a->currentStateName() != "KAclose" || a->normalizedTime() < 1.0f) return false;
        }
        return true;
    };
    EXPECT_FALSE(sensor.activeSelf());
    bool passed = false, shot = false, closedEver = false;
    float closedAtFront = 0;   // m from the track the train's front was when the crossing closed
    for (int frame = 0; frame < 60 * 120 && !passed; ++frame) {
        world.RunFrames(1);
        if (sensor.activeSelf() && !closedEver) {
            closedEver = true;
            closedAtFront = z() - half;
        }
        const bool onRoad = std::abs(z()) < half + kStopMarkers;
        if (onRoad) {
            ASSERT_TRUE(sensor.activeSelf()) << "the road is open with the train " << z() << " m from it";
            ASSERT_TRUE(armsDown()) << "the barriers are not down with the train " << z() << " m from the road";
            ASSERT_TRUE(bell->isPlaying());
            // An eastbound car 15 m short of the track sees the stop marker on its lane.
            engine::RaycastHit hit;
            ASSERT_TRUE(engine::Physics::Raycast(road + Vec3(-20, 1, 1.75f), {1, 0, 0}, 15, hit));
            EXPECT_TRUE(hit.collider->gameObject().CompareTag("LampuMerah"));
            if (!shot && std::abs(z()) < 10) {
                shot = true;
                Shoot(world, road);
            }
        }
        // Past the open marker with its whole length: the road is free again.
        passed = z() < -(world::kCrossingMarkerDistance + half + 5);
    }
    ASSERT_TRUE(passed) << "the train did not pass in two minutes";
    EXPECT_TRUE(closedEver);
    EXPECT_NEAR(closedAtFront, world::kCrossingMarkerDistance, 5.0f) << "closed at the close marker";
    EXPECT_FALSE(sensor.activeSelf());
    EXPECT_FALSE(bell->isPlaying());
    EXPECT_EQ(arm1->currentStateName(), "KAopen");
    EXPECT_FALSE(ka->Maju) << "it left the open marker: the way back is a backward run";
}
