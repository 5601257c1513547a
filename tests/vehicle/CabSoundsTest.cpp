// The cab's sounds: the engine loop swapping between its interior and exterior clip with the
// camera view, the plain wiper switch (its blades park at the end of their sweep), and the
// horn sensor that sounds at something within 8 m ahead and then waits before it may sound
// again.
#include "cameras/CameraController.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "support/World.h"
#include "vehicle/EngineSound.h"
#include "vehicle/hornSensor.h"
#include "vehicle/wiper.h"

#include <gtest/gtest.h>

#include <functional>

#include <memory>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using Mode = CameraController::Mode;

namespace {

std::unique_ptr<engine::SoundClip> Tone(const char* name) {
    return engine::SoundClip::FromSamples(std::vector<std::int16_t>(4410, 1000), 1, 44100, name);
}

// ---- engine sound ---------------------------------------------------------------------------

class EngineSoundTest : public ::testing::Test {
protected:
    EngineSoundTest() {
        GameObject& cameraObject = world.Object("MainCamera");
        cameraObject.AddComponent<engine::Camera>();
        rig = &cameraObject.AddComponent<CameraController>();
        GameObject& bus = world.Object("Bus");
        source = &bus.AddComponent<engine::SoundSource>();
        source->loop = true;
        sound = &bus.AddComponent<EngineSound>();
        sound->audioClipInt = interior.get();
        sound->audioClipExt = exterior.get();
        world.RunFrames(1);
    }

    test::World world;
    std::unique_ptr<engine::SoundClip> interior = Tone("Sounds/EngineInterior");
    std::unique_ptr<engine::SoundClip> exterior = Tone("Sounds/EngineExterior");
    CameraController* rig = nullptr;
    engine::SoundSource* source = nullptr;
    EngineSound* sound = nullptr;
};

TEST_F(EngineSoundTest, EachViewChangeSetsTheClipOfThatView) {
    ASSERT_EQ(sound->cameraControl, rig);   // found on "MainCamera"
    EXPECT_EQ(source->clip, exterior.get());

    // Something else put another clip on the source: it stays while the view stays ...
    source->clip = nullptr;
    world.RunFrames(3);
    EXPECT_EQ(source->clip, nullptr);

    // ... and every view change sets its clip again, exterior to exterior too.
    // The buttons as lambdas, not member-function pointers: g++ 12's address sanitizer
    // misreads a table of those.
    CameraController* r = rig;
    const struct {
        std::function<void()> button;
        engine::SoundClip* clip;
    } steps[] = {{[r] { r->CameraOrbit(); }, exterior.get()},
                 {[r] { r->CameraSopir(); }, interior.get()},
                 {[r] { r->CameraFollow(); }, exterior.get()},
                 {[r] { r->NextCameraMode(); }, exterior.get()},   // orbit
                 {[r] { r->NextCameraMode(); }, exterior.get()},   // cinematic
                 {[r] { r->NextCameraMode(); }, interior.get()}};  // driver
    for (const auto& step : steps) {
        source->clip = nullptr;
        step.button();
        world.RunFrames(1);
        EXPECT_EQ(source->clip, step.clip) << "mode " << static_cast<int>(rig->mode);
    }
}

TEST_F(EngineSoundTest, APlayingLoopIsStoppedOnlyWhenItsClipChanges) {
    source->Play();
    rig->CameraOrbit();   // exterior again: the loop plays on
    world.RunFrames(1);
    EXPECT_TRUE(source->isPlaying());
    rig->CameraSopir();   // the cab clip: stopped, for the vehicle audio to restart
    world.RunFrames(1);
    EXPECT_EQ(source->clip, interior.get());
    EXPECT_FALSE(source->isPlaying());
}

// ---- wiper ----------------------------------------------------------------------------------

// A blade's sweep, 1 s a round: parked (no turn), 80 degrees about z at the half, parked.
engine::AnimationClip Sweep() {
    engine::AnimationClip clip;
    clip.name = "Wiper";
    clip.length = 1.0f;
    clip.loop = true;
    engine::TransformTrack swing;
    swing.rotation = {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 80}}, {1.0f, {0, 0, 0}}};
    clip.tracks.push_back(swing);
    return clip;
}

float FromRest(const GameObject& blade) { return engine::Angle(blade.transform().localRotation(), engine::Quat(1, 0, 0, 0)); }

// Blades move by a single clip or by a state controller; both are switched the same way.
class WiperSwitchTest : public ::testing::TestWithParam<bool> {
protected:
    WiperSwitchTest() {
        switchBox = &world.Add<wiper>("Dashboard");
        for (int i = 0; i < 2; ++i) {
            blades[i] = &world.Object(i == 0 ? "wiper-kiri" : "wiper-kanan");
            engine::Behaviour* animation = nullptr;
            if (GetParam()) {
                auto& states = blades[i]->AddComponent<engine::AnimationController>();
                states.states.push_back(Sweep());
                states.defaultState = "Wiper";
                animation = &states;
            } else {
                auto& player = blades[i]->AddComponent<engine::ClipPlayer>();
                player.clip = Sweep();
                animation = &player;
            }
            animation->setEnabled(false);
            animations[i] = animation;
        }
        sound = &world.Object("wiper_Suara");
        sound->SetActive(false);
        switchBox->Wiper1 = blades[0];
        switchBox->Wiper2 = blades[1];
        switchBox->Suara = sound;
    }

    test::World world;
    wiper* switchBox = nullptr;
    GameObject* blades[2] = {};
    engine::Behaviour* animations[2] = {};
    GameObject* sound = nullptr;
};

TEST_P(WiperSwitchTest, SwitchedOffMidSweepTheBladesFinishTheirRoundAndRestParked) {
    switchBox->TombolWiper();
    EXPECT_TRUE(switchBox->isWiper);
    EXPECT_TRUE(animations[0]->enabled() && animations[1]->enabled());
    EXPECT_TRUE(sound->activeSelf());
    world.RunSeconds(1.3);   // into the second round
    const float caught = FromRest(*blades[0]);
    EXPECT_GT(caught, 10.0f);

    switchBox->TombolWiper();
    EXPECT_FALSE(switchBox->isWiper);
    EXPECT_FALSE(sound->activeSelf());
    world.RunSeconds(0.1);
    EXPECT_GT(FromRest(*blades[0]), caught + 5.0f) << "the blade froze where the switch caught it";
    world.RunSeconds(0.65);   // past the end of the round
    for (int i = 0; i < 2; ++i) {
        EXPECT_LT(FromRest(*blades[i]), 0.01f) << "blade " << i;
        EXPECT_FALSE(animations[i]->enabled()) << "blade " << i;
    }
    world.RunSeconds(0.5);
    EXPECT_LT(FromRest(*blades[0]), 0.01f);

    // On again: the sweep starts from rest.
    switchBox->TombolWiper();
    world.RunSeconds(0.25);
    EXPECT_NEAR(FromRest(*blades[0]), 40.0f, 3.0f);
}

TEST_P(WiperSwitchTest, SwitchedBackOnWhileParkingTheBladesKeepSweeping) {
    switchBox->TombolWiper();
    world.RunSeconds(0.3);
    switchBox->TombolWiper();
    world.RunSeconds(0.2);
    switchBox->TombolWiper();
    world.RunSeconds(0.6);   // past where the first round would have parked them
    EXPECT_TRUE(animations[0]->enabled());
    EXPECT_GT(FromRest(*blades[0]), 10.0f);
}

INSTANTIATE_TEST_SUITE_P(BladeAnimations, WiperSwitchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "StateController" : "ClipPlayer"; });

TEST(WiperSwitch, WorksWithoutBladesOrSound) {
    test::World world;
    wiper& switchBox = world.Add<wiper>("Dashboard");
    switchBox.TombolWiper();
    switchBox.TombolWiper();
    EXPECT_FALSE(switchBox.isWiper);
}

// ---- horn sensor ----------------------------------------------------------------------------

// A car whose sensor point sits on its front face at z = 2.2, facing +z, with a bull bar of
// its own 0.4 m ahead of the point, across all three rays: the sensor must not honk at it.
struct HornCar {
    explicit HornCar(test::World& world) {
        GameObject& car = world.Object("Angkot", {0, 0, 0});
        car.AddComponent<engine::BoxCollider>().setSize({1.8f, 1.5f, 4.4f});
        world.Object("BullBar", {0, 0.2f, 2.6f}, &car.transform())
            .AddComponent<engine::BoxCollider>()
            .setSize({2.6f, 0.3f, 0.1f});
        GameObject& point = world.Object("RaycastPoint", {0, 0.2f, 2.2f}, &car.transform());
        horn = &car.AddComponent<engine::SoundSource>();
        horn->playOnEnable = false;
        horn->clip = clip.get();
        sensor = &car.AddComponent<hornSensor>();
        sensor->raycastPoint = &point.transform();
        sensor->horn = horn;
    }
    std::unique_ptr<engine::SoundClip> clip = Tone("Sounds/Klakson");
    engine::SoundSource* horn = nullptr;
    hornSensor* sensor = nullptr;
};

struct ObstacleCase {
    const char* name;
    Vec3 centre;   // world, metres; the car's sensor point is at (0, 0.2, 2.2)
    Vec3 size;
    bool sounds;
};

class HornObstacle : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(HornObstacle, SoundsForSomethingWithinEightMetresAhead) {
    const ObstacleCase c = GetParam();
    test::World world;
    HornCar car(world);
    world.Object("Obstacle", c.centre).AddComponent<engine::BoxCollider>().setSize(c.size);
    world.RunFrames(2);
    EXPECT_EQ(car.horn->playCount(), c.sounds ? 1 : 0);
}

// The centre ray runs along z from 2.2; the side rays start 1 m out and spread 1 m per 8 m.
INSTANTIATE_TEST_SUITE_P(
    Rays, HornObstacle,
    ::testing::Values(ObstacleCase{"WallAt7_9m", {0, 0.2f, 2.2f + 7.9f + 0.1f}, {0.4f, 1, 0.2f}, true},
                      ObstacleCase{"WallAt8_1m", {0, 0.2f, 2.2f + 8.1f + 0.1f}, {0.4f, 1, 0.2f}, false},
                      ObstacleCase{"PostInTheLeftRayOnly", {-1.75f, 0.2f, 8.2f}, {0.2f, 1, 0.2f}, true},
                      ObstacleCase{"PostInTheRightRayOnly", {1.75f, 0.2f, 8.2f}, {0.2f, 1, 0.2f}, true},
                      ObstacleCase{"BetweenTheRays", {0.6f, 0.2f, 5.2f}, {0.2f, 1, 0.2f}, false},
                      ObstacleCase{"Behind", {0, 0.2f, -4.0f}, {2, 1, 0.5f}, false}),
    [](const ::testing::TestParamInfo<ObstacleCase>& p) { return p.param.name; });

TEST(HornSensor, TriggerZonesAndOtherLayersAreNotObstacles) {
    test::World world;
    HornCar car(world);
    auto& zone = world.Object("Halte", {0, 0.2f, 6}).AddComponent<engine::BoxCollider>();
    zone.setSize({4, 2, 2});
    zone.setIsTrigger(true);
    GameObject& other = world.Object("Rumput", {0, 0.2f, 7});
    other.setLayer(9);
    other.AddComponent<engine::BoxCollider>().setSize({4, 2, 0.5f});
    car.sensor->layerMask = ~engine::Layers::Bit(9);
    world.RunSeconds(1.0);
    EXPECT_EQ(car.horn->playCount(), 0);
}

TEST(HornSensor, WaitsTwoToFiveSecondsBeforeSoundingAgain) {
    test::World world;
    HornCar car(world);
    world.Object("Truk", {0, 0.2f, 8}).AddComponent<engine::BoxCollider>().setSize({2, 2, 1});
    world.RunFrames(1);
    ASSERT_EQ(car.horn->playCount(), 1);
    const float wait = car.sensor->waitingTime();
    EXPECT_GE(wait, 2.0f - world.frameSeconds());
    EXPECT_LE(wait, 5.0f);

    // The truck stays ahead: hits during the wait are ignored, and the next blast comes in
    // the frame after the wait has run out.
    int frames = 0;
    while (car.horn->playCount() == 1 && frames < 600) {
        world.RunFrames(1);
        ++frames;
    }
    ASSERT_EQ(car.horn->playCount(), 2);
    EXPECT_NEAR(static_cast<float>(frames) * world.frameSeconds(), wait + world.frameSeconds(), 1.01f * world.frameSeconds());
    EXPECT_GE(car.sensor->waitingTime(), 2.0f - world.frameSeconds());
}

TEST(HornSensor, WithoutAHornTheHitStillStartsTheWait) {
    test::World world;
    HornCar car(world);
    world.Object("Truk", {0, 0.2f, 6}).AddComponent<engine::BoxCollider>().setSize({2, 2, 1});
    car.sensor->horn = nullptr;
    world.RunFrames(1);
    EXPECT_GT(car.sensor->waitingTime(), 0.0f);
    EXPECT_EQ(car.horn->playCount(), 0);
}

TEST(HornSensor, WithoutARaycastPointItStaysSilent) {
    test::World world;
    HornCar car(world);
    car.sensor->raycastPoint = nullptr;
    world.Object("Truk", {0, 0.2f, 6}).AddComponent<engine::BoxCollider>().setSize({2, 2, 1});
    world.RunFrames(2);
    EXPECT_EQ(car.horn->playCount(), 0);
    EXPECT_EQ(car.sensor->waitingTime(), 0.0f);
}

}  // namespace
