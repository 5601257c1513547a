// Keyboard and gamepad driving: keys write the GameInput targets the on-screen controls
// write (the pedal that the gear selector shows, the brake, the buttons-mode steering),
// press the selector's buttons, turn the on-screen wheel in the wheel mode, and leave alone
// every target no key changed.
#include "vehicle/KeyboardDriving.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiRect.h"
#include "support/GameState.h"
#include "support/World.h"
#include "vehicle/GameInput.h"
#include "vehicle/Setir.h"
#include "vehicle/Transmisi.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;

namespace {

class KeyboardDrivingTest : public ::testing::Test {
protected:
    KeyboardDrivingTest() {
        GameObject& hud = world.Object("HUD");
        hud.AddComponent<engine::Canvas>();
        auto child = [&](const char* name) -> GameObject& { return world.Object(name, {}, &hud.transform()); };
        gears = &child("Transmisi").AddComponent<Transmisi>();
        gears->Maju = &child("Maju");
        gears->Mundur = &child("Mundur");
        gears->Netral = &child("Netral");
        gears->warningGear = &child("WarningGear");
        gears->warningGear->SetActive(false);
        gears->handBrake = &child("HandBrake");
        gears->handBrake->AddComponent<engine::Image>();

        GameObject& wheelImage = child("Setir");
        auto& image = wheelImage.AddComponent<engine::Image>();
        wheelImage.GetComponent<engine::UiRect>()->sizeDelta = {300, 300};
        wheelImage.AddComponent<engine::PanelGroup>();
        wheelImage.AddComponent<engine::EventTrigger>();
        wheel = &world.Add<Setir>("Kemudi");
        wheel->setir = &image;

        keys = &world.Add<KeyboardDriving>("Keyboard");
        keys->transmisi = gears;
        keys->setir = wheel;
        world.RunFrames(1);
        gears->buttonD();   // the scene starts in D with the forward pedal shown
    }
    static void Mode(const char* mode) { engine::SettingsStore::Instance().SetString("Setir", mode); }
    void Tap(const std::string& key) {
        engine::Input::SetKey(key, true);
        world.RunFrames(1);
        engine::Input::SetKey(key, false);
        world.RunFrames(1);
    }
    void Hold(const std::string& key) {
        engine::Input::SetKey(key, true);
        world.RunFrames(1);
    }
    void Release(const std::string& key) {
        engine::Input::SetKey(key, false);
        world.RunFrames(1);
    }

    test::World world;
    Transmisi* gears = nullptr;
    Setir* wheel = nullptr;
    KeyboardDriving* keys = nullptr;
};

struct KeyCase {
    const char* name;
    const char* mode;   // "Setir" key of the store
    const char* gear;   // key that selects the gear first: "1" P .. "4" D
    const char* key;    // the key held
    float accel, brake, steer;   // GameInput targets while it is held
};

const KeyCase kKeys[] = {
    {"W in D drives forward", "Setir", "4", "w", 1, 0, 0},
    {"up arrow in D drives forward", "Setir", "4", "up", 1, 0, 0},
    {"W in R drives backward", "Setir", "2", "w", -1, 0, 0},
    {"W in P gives no pedal", "Setir", "1", "w", 0, 0, 0},
    {"W in N gives no pedal", "Setir", "3", "w", 0, 0, 0},
    {"gamepad A in D (gamepad Y)", "Setir", "joystick 1 button 3", "joystick 1 button 0", 1, 0, 0},
    {"gamepad A in R (gamepad Back)", "Setir", "joystick 1 button 6", "joystick 1 button 0", -1, 0, 0},
    {"S brakes", "Setir", "4", "s", 0, 1, 0},
    {"down arrow brakes", "Setir", "4", "down", 0, 1, 0},
    {"gamepad B brakes", "Setir", "4", "joystick 1 button 1", 0, 1, 0},
    {"A steers left in the buttons mode", "Tombol", "4", "a", 0, 0, -1},
    {"D steers right in the buttons mode", "Tombol", "4", "d", 0, 0, 1},
    {"left arrow steers left in the buttons mode", "Tombol", "4", "left", 0, 0, -1},
    {"gamepad RB steers right in the buttons mode", "Tombol", "4", "joystick 1 button 5", 0, 0, 1},
    {"D leaves the buttons' target alone in the wheel mode", "Setir", "4", "d", 0, 0, 0},
    {"D leaves the buttons' target alone in the tilt mode", "Tilt", "4", "d", 0, 0, 0},
};

TEST_F(KeyboardDrivingTest, KeysWriteTheTargetsOfTheVisibleControlsAndZeroThemOnRelease) {
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        Mode(c.mode);
        Tap(c.gear);
        Hold(c.key);
        EXPECT_EQ(GameInput::accelAmount, c.accel);
        EXPECT_EQ(GameInput::brakeAmount, c.brake);
        EXPECT_EQ(GameInput::steerAmount, c.steer);
        Release(c.key);
        EXPECT_EQ(GameInput::accelAmount, 0);
        EXPECT_EQ(GameInput::brakeAmount, 0);
        EXPECT_EQ(GameInput::steerAmount, 0);
        world.RunFrames(60);   // a wheel the keys turned runs back to centre
    }
}

TEST_F(KeyboardDrivingTest, ThePadsTriggersAndStickActLikeTheirKeys) {
    Mode("Tombol");
    Tap("4");
    const struct {
        const char* name;
        int axis;
        float value;
        float accel, brake, steer;
    } cases[] = {
        {"right trigger pressed: the pedal", 5, 0.6f, 1, 0, 0},
        {"left trigger pressed: the brake", 2, 1.0f, 0, 1, 0},
        {"stick pushed left: steer left", 0, -0.8f, 0, 0, -1},
        {"stick barely moved: nothing", 0, 0.2f, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Input::SetJoystickAxis(1, c.axis, c.value);
        world.RunFrames(1);
        EXPECT_EQ(GameInput::accelAmount, c.accel);
        EXPECT_EQ(GameInput::brakeAmount, c.brake);
        EXPECT_EQ(GameInput::steerAmount, c.steer);
        engine::Input::SetJoystickAxis(1, c.axis, c.axis == 0 ? 0.0f : -1.0f);   // back at rest
        world.RunFrames(1);
        EXPECT_EQ(GameInput::accelAmount, 0);
        EXPECT_EQ(GameInput::brakeAmount, 0);
        EXPECT_EQ(GameInput::steerAmount, 0);
    }
}

TEST_F(KeyboardDrivingTest, GearKeysPressTheSelectorsButtons) {
    struct {
        const char* key;
        bool maju, mundur, netral;
    } const gearsByKey[] = {{"1", false, false, true}, {"2", false, true, false}, {"3", false, false, true}, {"4", true, false, false}};
    for (const auto& g : gearsByKey) {
        SCOPED_TRACE(g.key);
        Tap(g.key);
        EXPECT_EQ(gears->Maju->activeSelf(), g.maju);
        EXPECT_EQ(gears->Mundur->activeSelf(), g.mundur);
        EXPECT_EQ(gears->Netral->activeSelf(), g.netral);
    }
    // P holds the vehicle, N does not: the selector knows which of the two it is in.
    Tap("1");
    EXPECT_EQ(gears->hold(), Transmisi::kParkHold);
    Tap("3");
    EXPECT_FALSE(gears->hold().has_value());
}

TEST_F(KeyboardDrivingTest, SpaceTogglesTheHandbrakeButton) {
    Tap("space");
    EXPECT_EQ(gears->hold(), Transmisi::kHandbrakeHold);
    EXPECT_EQ(gears->handBrake->GetComponent<engine::Image>()->color, engine::Color::Bytes(255, 0, 0));
    Tap("space");
    EXPECT_FALSE(gears->hold().has_value());
}

TEST_F(KeyboardDrivingTest, ThePedalInPOrNShowsTheGearWarningAsTheNeutralPedalDoes) {
    Tap("3");
    Hold("w");
    EXPECT_TRUE(gears->warningGear->activeSelf());
    Release("w");
    Tap("4");   // a driving gear puts the warning away
    EXPECT_FALSE(gears->warningGear->activeSelf());
}

TEST_F(KeyboardDrivingTest, AHeldPedalFollowsTheGearUnderTheFoot) {
    Hold("w");
    ASSERT_EQ(GameInput::accelAmount, 1);
    Tap("2");
    EXPECT_EQ(GameInput::accelAmount, -1);
    Tap("3");
    EXPECT_EQ(GameInput::accelAmount, 0);
    Tap("4");
    EXPECT_EQ(GameInput::accelAmount, 1);
}

TEST_F(KeyboardDrivingTest, TargetsNoKeyChangedAreLeftToTheTouchControls) {
    Mode("Tombol");
    // A finger on the on-screen pedal and steering button.
    GameInput::accelAmount = 0.7f;
    GameInput::steerAmount = -1;
    world.RunFrames(10);
    EXPECT_EQ(GameInput::accelAmount, 0.7f);
    EXPECT_EQ(GameInput::steerAmount, -1);
    // Braking by key touches the brake alone.
    Hold("s");
    Release("s");
    EXPECT_EQ(GameInput::accelAmount, 0.7f);
    EXPECT_EQ(GameInput::steerAmount, -1);
    EXPECT_EQ(GameInput::brakeAmount, 0);
}

TEST_F(KeyboardDrivingTest, DisablingReleasesWhatTheKeysHold) {
    Mode("Tombol");
    engine::Input::SetKey("w", true);
    engine::Input::SetKey("s", true);
    engine::Input::SetKey("d", true);
    world.RunFrames(1);
    ASSERT_EQ(GameInput::accelAmount, 1);
    keys->setEnabled(false);
    EXPECT_EQ(GameInput::accelAmount, 0);
    EXPECT_EQ(GameInput::brakeAmount, 0);
    EXPECT_EQ(GameInput::steerAmount, 0);
}

TEST_F(KeyboardDrivingTest, SteerKeysTurnTheOnScreenWheelInTheWheelMode) {
    Mode("Setir");
    // Right: the wheel turns clockwise without ever slipping back (the finger crosses the
    // bottom and the top of the rim), up to full lock.
    engine::Input::SetKey("d", true);
    float last = 0;
    for (int frame = 0; frame < 50; ++frame) {
        world.RunFrames(1);
        ASSERT_GE(Setir::GetInput(), last) << "frame " << frame;
        last = Setir::GetInput();
    }
    EXPECT_EQ(Setir::GetInput(), 1.0f);   // 500 degrees at 1000 per second: half a second
    EXPECT_TRUE(wheel->isPressed());
    engine::Input::SetKey("d", false);
    world.RunFrames(1);
    EXPECT_FALSE(wheel->isPressed());
    world.RunFrames(60);   // released, it runs back by itself
    EXPECT_EQ(Setir::GetInput(), 0.0f);

    // Left, for a quarter of a second: about 250 degrees anticlockwise.
    engine::Input::SetKey("a", true);
    world.RunSeconds(0.25);
    EXPECT_NEAR(Setir::GetInput(), -0.47f, 0.06f);
    engine::Input::SetKey("a", false);
    world.RunFrames(60);
    EXPECT_EQ(Setir::GetInput(), 0.0f);
}

}  // namespace

// The drive takes the keys the player stored in the menu when it starts: a moved key drives,
// the key it replaced no longer does, and the untouched keys keep working.
TEST(KeyboardDrivingBindings, TheDriveUsesTheStoredKeysFromItsStart) {
    test::World world;
    KeyBindings stored;
    ASSERT_EQ(stored.Bind(DriveAction::Rem, BindSlot::Key1, "j").change, KeyBindings::Change::Bound);
    ASSERT_EQ(stored.Bind(DriveAction::Gas, BindSlot::Pad, "joystick 1 button 2").change, KeyBindings::Change::Swapped);
    stored.Save(engine::SettingsStore::Instance());

    auto& keys = world.Add<KeyboardDriving>("Keyboard");
    world.RunFrames(1);
    const struct {
        const char* key;
        float brake;
        bool handbrakeKey;
    } cases[] = {
        {"j", 1, false},                     // the new brake key
        {"s", 0, false},                     // the brake's old key: free now
        {"down", 1, false},                  // the brake's second key, untouched
        {"joystick 1 button 1", 1, false},   // the brake's pad button, untouched
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        engine::Input::SetKey(c.key, true);
        world.RunFrames(1);
        EXPECT_EQ(GameInput::brakeAmount, c.brake);
        engine::Input::SetKey(c.key, false);
        world.RunFrames(1);
    }
    EXPECT_EQ(keys.bindings.Get(DriveAction::Gas, BindSlot::Pad), "joystick 1 button 2");
    EXPECT_EQ(keys.bindings.Get(DriveAction::RemTangan, BindSlot::Pad), "joystick 1 button 0");
}
