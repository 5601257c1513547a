// Gamepads through SDL's game-controller interface. SDL's mapping database (built in, plus
// the lines of $SDL_GAMECONTROLLERCONFIG, plus gamecontrollerdb.txt in the user folder for
// pads it does not know) turns an Xbox, PlayStation, Switch or other common pad into one
// layout, so every pad answers to the same names in engine::Input, numbered as the Linux
// driver numbers an Xbox 360 pad:
//
//   buttons "joystick N button M", M:  0 A (bottom face button)  1 B (right)  2 X (left)
//            3 Y (top)  4 LB  5 RB  6 Back / Select / Share / −  7 Start / Options / +
//            8 Guide / Home  9 left-stick click  10 right-stick click  11–14 d-pad up, down,
//            left, right  15 Misc (capture, mute)  16–19 paddles  20 touchpad click
//   axes GetAxis(N, a), a:  0 / 1 left stick x / y  2 left trigger  3 / 4 right stick x / y
//            5 right trigger; sticks -1..1 with y down positive, triggers -1 at rest to +1
//            fully pulled
//
// Face buttons go by position, not by the letter printed on them: the bottom button is A on
// every pad (cross on a PlayStation pad, B on a Nintendo one), so the layout under the thumb
// is the same whichever pad is in the hand.
//
// N counts from 1: a pad plugged in takes the lowest number no connected pad has, so a pad
// unplugged and plugged in again is pad 1 again. A pad unplugged releases every button it
// held and its axes go back to rest, so a pedal held at the moment the cable comes out does
// not stay pressed. A joystick SDL has no mapping for still works on its raw numbers.
#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace engine {

class Gamepads {
public:
    // The user's extra mappings, beside the settings store.
    static constexpr std::string_view kMappingFile = "gamecontrollerdb.txt";

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's game-controller subsystem (face buttons by position unless the
    // environment says otherwise) and adds the mappings of `extraMappings` when that file
    // exists. Pads already connected arrive as device-added events of the next event pump.
    // False, with a warning, when SDL cannot start it: the game runs on without pads.
    bool Start(const std::filesystem::path& extraMappings);
    // Closes every pad (releasing what it held) and stops the subsystem.
    void Stop();

    // One SDL event: device added / removed, controller buttons and axes, and the raw
    // buttons and axes of a joystick without a mapping. True when the event was a pad's.
    bool HandleEvent(const SDL_Event& event);

    // Mapping lines as SDL reads them ("GUID,name,a:b0,b:b1,…,platform:Linux,"), one a line.
    // Blank lines and lines starting with '#' are skipped, and so are lines for another
    // platform (the shared database lists every platform). A line SDL refuses gets a
    // warning naming `source`, its line number and SDL's reason; the other lines still
    // count. Returns the number of mappings added or updated.
    static int AddMappings(std::string_view text, std::string_view source);
    // The same from a file; a missing file is no error (0, silently), an unreadable one
    // gets a warning.
    static int AddMappingsFromFile(const std::filesystem::path& file);

    // The game's button number of an SDL controller button, the axis number of an SDL
    // controller axis (-1 for none), and an SDL axis reading in the game's -1..1.
    static int ButtonNumber(int sdlButton);
    static int AxisNumber(int sdlAxis);
    static float AxisValue(int sdlAxis, int raw);

    struct Device {
        int number;        // N of "joystick N"
        bool mapped;       // through SDL's mapping (false: raw joystick numbers)
        std::string name;
    };
    // The pads connected now, by number.
    std::vector<Device> devices() const;

private:
    struct Pad {
        int number = 0;
        _SDL_GameController* controller = nullptr;   // null: a joystick without a mapping
        _SDL_Joystick* joystick = nullptr;
        std::string name;
        std::set<int> held;   // button numbers pressed now
        std::set<int> axes;   // axis numbers reported so far
    };
    std::map<int, Pad> pads_;   // by SDL instance id
    bool started_ = false;

    void Add(int deviceIndex);
    void Remove(int instanceId);
    void Button(Pad& pad, int number, bool down);
    void Axis(Pad& pad, int number, float value);
    int FreeNumber() const;
    Pad* Find(int instanceId);
};

}  // namespace engine
