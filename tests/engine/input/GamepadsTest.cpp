// Gamepads through SDL's game-controller interface, on SDL's virtual joysticks: a pad of the
// standard layout, a pad SDL has no mapping for until the user's gamecontrollerdb.txt gives
// it one, plugging in and out while buttons are held.
#include "engine/app/Log.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "support/World.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

using engine::Gamepads;
using engine::Input;

namespace {

// Virtual pads fed through the real SDL event queue into one Gamepads.
class PadRig {
public:
    PadRig() {
        // No window has the focus here; SDL would drop pad events without this.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        started = pads.Start(world.userDir() / std::string(Gamepads::kMappingFile));
        Drain();
    }
    ~PadRig() {
        for (SDL_Joystick* j : std::vector<SDL_Joystick*>(plugged_)) Unplug(j);
        pads.Stop();
    }

    // A pad of SDL's standard layout (buttons and axes in SDL's own order), or a raw one:
    // twelve buttons and six axes SDL knows nothing about.
    SDL_Joystick* Plug(bool standard, const char* name) {
        SDL_VirtualJoystickDesc d;
        SDL_zero(d);
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = standard ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = standard ? SDL_CONTROLLER_AXIS_MAX : 6;
        d.nbuttons = standard ? SDL_CONTROLLER_BUTTON_MAX : 12;
        d.vendor_id = 0x1234;
        d.product_id = standard ? 0x0001 : 0x0002;
        d.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&d);
        if (index < 0) return nullptr;
        SDL_Joystick* j = SDL_JoystickOpen(index);   // the test's own handle, to move its controls
        if (j) plugged_.push_back(j);
        Pump();
        return j;
    }

    void Unplug(SDL_Joystick* j) {
        const SDL_JoystickID id = SDL_JoystickInstanceID(j);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
        Pump();
        SDL_JoystickClose(j);
        std::erase(plugged_, j);
    }

    // SDL's events into the pads, then one frame so Input reads them.
    void Pump() {
        Drain();
        world.RunFrames(1);
    }
    void Press(SDL_Joystick* j, int button, bool down) {
        SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
        Pump();
    }
    void Move(SDL_Joystick* j, int axis, int value) {
        SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(value));
        Pump();
    }

    test::World world;
    Gamepads pads;
    bool started = false;

private:
    std::vector<SDL_Joystick*> plugged_;
    void Drain() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.HandleEvent(e);
    }
};

std::string Name(int pad, int button) { return "joystick " + std::to_string(pad) + " button " + std::to_string(button); }

TEST(Gamepads, EveryControlOfAStandardPadReachesTheGameUnderItsName) {
    PadRig rig;
    ASSERT_TRUE(rig.started);
    SDL_Joystick* pad = rig.Plug(true, "Lintas test pad");
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    ASSERT_EQ(rig.pads.devices().size(), 1u);
    EXPECT_TRUE(rig.pads.devices()[0].mapped);

    const struct {
        SDL_GameControllerButton button;
        int number;
    } buttons[] = {
        // (Not Guide: SDL holds its release back until it has been down a quarter second.)
        {SDL_CONTROLLER_BUTTON_A, 0},          {SDL_CONTROLLER_BUTTON_B, 1},
        {SDL_CONTROLLER_BUTTON_X, 2},          {SDL_CONTROLLER_BUTTON_Y, 3},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 4}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 5},
        {SDL_CONTROLLER_BUTTON_BACK, 6},       {SDL_CONTROLLER_BUTTON_START, 7},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 9},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 10}, {SDL_CONTROLLER_BUTTON_DPAD_UP, 11},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 14},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(b.button));
        rig.Press(pad, b.button, true);
        EXPECT_TRUE(Input::GetKeyDown(Name(1, b.number)));
        // One name per button: the raw event of the same press reaches nothing else.
        for (int other = 0; other <= 20; ++other) {
            if (other == b.number) continue;
            EXPECT_FALSE(Input::GetKey(Name(1, other))) << other;
        }
        rig.Press(pad, b.button, false);
        EXPECT_FALSE(Input::GetKey(Name(1, b.number)));
    }

    const struct {
        SDL_GameControllerAxis axis;
        int raw;
        int number;
        float value;
    } axes[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, 0, -1.0f},   {SDL_CONTROLLER_AXIS_LEFTX, 16384, 0, 0.5f},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, 1, 1.0f},     {SDL_CONTROLLER_AXIS_RIGHTX, -16384, 3, -0.5f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, 4, 1.0f},
        // Triggers as the game reads them: -1 at rest, +1 pulled all the way.
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, 2, 1.0f}, {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, 2, -1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 5, 1.0f}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768, 5, -1.0f},
    };
    for (const auto& a : axes) {
        SCOPED_TRACE(std::string(SDL_GameControllerGetStringForAxis(a.axis)) + " " + std::to_string(a.raw));
        rig.Move(pad, a.axis, a.raw);
        EXPECT_NEAR(Input::GetAxis(1, a.number), a.value, 0.01f);
    }
    // The left stick is also the desktop's tilt.
    rig.Move(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    EXPECT_NEAR(Input::acceleration().x, 1.0f, 0.01f);
}

TEST(Gamepads, PlugInTakesTheLowestFreeNumberAndUnplugReleasesWhatWasHeld) {
    PadRig rig;
    ASSERT_TRUE(rig.started);
    SDL_Joystick* first = rig.Plug(true, "first pad");
    SDL_Joystick* second = rig.Plug(true, "second pad");
    ASSERT_TRUE(first && second) << SDL_GetError();
    ASSERT_EQ(rig.pads.devices().size(), 2u);
    EXPECT_EQ(rig.pads.devices()[0].name, "first pad");
    EXPECT_EQ(rig.pads.devices()[1].name, "second pad");
    EXPECT_EQ(rig.pads.devices()[1].number, 2);

    // The pedal and the right trigger held on pad 1 when its cable comes out.
    rig.Press(first, SDL_CONTROLLER_BUTTON_A, true);
    rig.Move(first, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    rig.Move(first, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    ASSERT_TRUE(Input::GetKey(Name(1, 0)));
    rig.Unplug(first);
    EXPECT_FALSE(Input::GetKey(Name(1, 0)));
    EXPECT_TRUE(Input::GetKeyUp(Name(1, 0)));
    EXPECT_FLOAT_EQ(Input::GetAxis(1, 5), -1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis(1, 0), 0.0f);
    ASSERT_EQ(rig.pads.devices().size(), 1u);
    EXPECT_EQ(rig.pads.devices()[0].number, 2);

    // Pad 2 keeps its number and still drives; a pad plugged in now is pad 1 again.
    rig.Press(second, SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Input::GetKey(Name(2, 1)));
    EXPECT_FALSE(Input::GetKey(Name(1, 1)));
    SDL_Joystick* again = rig.Plug(true, "first pad");
    ASSERT_NE(again, nullptr);
    rig.Press(again, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_TRUE(Input::GetKey(Name(1, 0)));
    EXPECT_TRUE(Input::GetKey(Name(2, 1)));
}

TEST(Gamepads, TheUsersMappingFileGivesAnUnknownPadTheLayout) {
    PadRig rig;
    ASSERT_TRUE(rig.started);
    engine::Log::SetEcho(false);

    // Without a mapping the pad still works, on its raw numbers.
    SDL_Joystick* pad = rig.Plug(false, "Lintas raw pad");
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    ASSERT_EQ(rig.pads.devices().size(), 1u);
    EXPECT_FALSE(rig.pads.devices()[0].mapped);
    rig.Press(pad, 1, true);
    EXPECT_TRUE(Input::GetKey(Name(1, 1)));
    rig.Press(pad, 1, false);
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(pad), guid, sizeof guid);
    rig.Unplug(pad);

    // Its bottom face button is raw 1, the right one raw 2, the left one raw 0 (as on many
    // PlayStation-style pads). A broken line, and a line for another platform that would
    // put A elsewhere, change nothing.
    const std::string g = guid;
    const std::string text = "# my pads\n"
                             "\n"
                             "this line is no mapping\n" +
                             g + ",Lintas raw pad,a:b1,b:b2,x:b0,y:b3,leftshoulder:b4,rightshoulder:b5,back:b8,"
                                 "start:b9,leftx:a0,lefty:a1,lefttrigger:a2,righttrigger:a5,platform:Linux,\n" +
                             g + ",Lintas raw pad,a:b7,b:b6,platform:Windows,\n";
    const auto file = rig.world.userDir() / std::string(Gamepads::kMappingFile);
    std::ofstream(file) << text;
    engine::Log::TakeNew();
    EXPECT_EQ(Gamepads::AddMappingsFromFile(file), 1);
    const auto log = engine::Log::TakeNew();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].level, engine::LogLevel::Warning);
    EXPECT_NE(log[0].text.find(std::string(Gamepads::kMappingFile) + " line 3:"), std::string::npos) << log[0].text;

    pad = rig.Plug(false, "Lintas raw pad");
    ASSERT_NE(pad, nullptr);
    ASSERT_EQ(rig.pads.devices().size(), 1u);
    EXPECT_TRUE(rig.pads.devices()[0].mapped);
    rig.Press(pad, 1, true);
    EXPECT_TRUE(Input::GetKey(Name(1, 0)));   // the pedal
    EXPECT_FALSE(Input::GetKey(Name(1, 1)));
    rig.Press(pad, 0, true);
    EXPECT_TRUE(Input::GetKey(Name(1, 2)));   // the handbrake
    rig.Move(pad, 5, 32767);
    EXPECT_NEAR(Input::GetAxis(1, 5), 1.0f, 0.01f);

    // A file that is not there is no error.
    engine::Log::TakeNew();
    EXPECT_EQ(Gamepads::AddMappingsFromFile(rig.world.userDir() / "none.txt"), 0);
    EXPECT_TRUE(engine::Log::TakeNew().empty());
    engine::Log::SetEcho(true);
}

}  // namespace
