/*
 * Opens game controllers and plain joysticks through SDL and turns their events into button keys
 * and axis values for Input. Start brings up SDL's subsystem and loads extra mappings; after that
 * HandleEvent takes the events and passes them to Add, Remove, Button or Axis. pads_ is keyed by
 * SDL's instance id, while Input is given the small pad number from FreeNumber. Controllers go
 * through the fixed button and axis tables, and devices without a mapping keep their raw numbers.
 * Remove, which Stop also uses, releases held buttons and resets axes before a device is closed.
 */
#include "engine/input/Gamepads.h"

#include "engine/app/Log.h"
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Gives "joystick 1 button 0", for mapped controllers as well. Press and release must build the
// same text, so a pad's number may not change while it is open.
std::string ButtonName(int number, int button) {
    return "joystick " + std::to_string(number) + " button " + std::to_string(button);
}

bool SamePlatform(std::string_view a, std::string_view b) {
    // The sizes are compared first because this form of std::equal does not check where b ends.
    // The casts are needed since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The value of a line's "platform:" field, empty when it names none.
std::string_view PlatformOf(std::string_view line) {
    constexpr std::string_view kField = "platform:";
    const auto at = line.find(kField);
    if (at == std::string_view::npos) return {};
    std::string_view rest = line.substr(at + kField.size());
    // When no comma follows, find returns npos and the whole rest is taken. "platform:Linux," and
    // "platform:Linux" both give "Linux".
    return rest.substr(0, rest.find(','));
}

// Also removes the carriage return that AddMappings leaves at the end of a line when it splits CR
// LF text at '\n'.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

Gamepads::~Gamepads() { Stop(); }

bool Gamepads::Start(const std::filesystem::path& extraMappings) {
    // A repeated call does not read its extraMappings.
    if (started_) return true;
    // By position: the bottom face button is A on every pad. A player who wants the
    // printed letters can still set the variable in the environment, which wins over this.
    SDL_SetHintWithPriority(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning("no gamepads: SDL's game-controller support does not start: {}", SDL_GetError());
        return false;
    }
    // Set only after SDL has started, so Stop quits the subsystem only when there was a successful
    // init to match.
    started_ = true;
    // Before the first event pump: the pads connected now are opened by their added
    // events, which then already see these mappings.
    const int added = AddMappingsFromFile(extraMappings);
    if (added > 0) Log::Info("gamepads: {} mapping(s) from {}", added, extraMappings.string());
    return true;
}

// Pads are closed before the subsystem that owns their handles is quit. Remove erases its entry,
// so the loop starts from begin() each time. Calling this twice does no harm, as the second call
// finds no pads and started_ false.
void Gamepads::Stop() {
    while (!pads_.empty()) Remove(pads_.begin()->first);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

// Returns how many lines SDL accepted, including those that replace a mapping it already had, for
// which it returns 0 rather than 1. A bad line is logged and does not stop the rest.
int Gamepads::AddMappings(std::string_view text, std::string_view source) {
    const std::string_view platform = SDL_GetPlatform();
    int count = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted before any line is skipped, so the number in a warning matches the line in the
        // file, with blanks and comments included.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        const std::string_view linePlatform = PlatformOf(line);
        // Lines for other platforms are passed over without a warning, as one mapping file
        // commonly covers several. A line that names no platform goes to SDL.
        if (!linePlatform.empty() && !SamePlatform(linePlatform, platform)) continue;
        // SDL needs a terminated string, and a view into the middle of text has no terminator.
        const std::string mapping(line);
        if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) {
            Log::Warning("{} line {}: not a gamepad mapping, skipped ({})", source, lineNumber, SDL_GetError());
            continue;
        }
        ++count;
    }
    return count;
}

int Gamepads::AddMappingsFromFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file is a normal case and gives 0 silently; one that exists but does not open is
    // logged.
    if (file.empty() || !std::filesystem::exists(file, ec)) return 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Warning("cannot read the gamepad mappings in {}", file.string());
        return 0;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return AddMappings(text, file.string());
}

// Gives the game's own numbering, which differs from SDL's: the left shoulder is 9 in SDL and 4
// here. The result becomes part of the key name sent to Input, so changing a number renames that
// button. Button ignores the -1 for unknown ones.
int Gamepads::ButtonNumber(int sdlButton) {
    switch (sdlButton) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 8;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 9;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 10;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 11;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 14;
    case SDL_CONTROLLER_BUTTON_MISC1: return 15;
    case SDL_CONTROLLER_BUTTON_PADDLE1: return 16;
    case SDL_CONTROLLER_BUTTON_PADDLE2: return 17;
    case SDL_CONTROLLER_BUTTON_PADDLE3: return 18;
    case SDL_CONTROLLER_BUTTON_PADDLE4: return 19;
    case SDL_CONTROLLER_BUTTON_TOUCHPAD: return 20;
    default: return -1;
    }
}

// The triggers sit at 2 and 5, between and after the sticks. Remove tests for these two numbers,
// so both places must change together.
int Gamepads::AxisNumber(int sdlAxis) {
    switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return 0;
    case SDL_CONTROLLER_AXIS_LEFTY: return 1;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return 2;
    case SDL_CONTROLLER_AXIS_RIGHTX: return 3;
    case SDL_CONTROLLER_AXIS_RIGHTY: return 4;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return 5;
    default: return -1;
    }
}

float Gamepads::AxisValue(int sdlAxis, int raw) {
    // The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
    const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    // SDL's triggers run 0..32767; the game's, like a raw Xbox pad's, rest at -1.
    if (sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || sdlAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        // Stretches 0..1 to -1..1: a released trigger gives -1, half travel about 0 and a full
        // pull 1.
        return std::clamp(2.0f * v - 1.0f, -1.0f, 1.0f);
    }
    return v;
}

std::vector<Gamepads::Device> Gamepads::devices() const {
    std::vector<Device> out;
    for (const auto& [id, pad] : pads_) out.push_back({pad.number, pad.controller != nullptr, pad.name});
    // pads_ is keyed by instance id, so its order says nothing about the pad numbers.
    std::sort(out.begin(), out.end(), [](const Device& a, const Device& b) { return a.number < b.number; });
    return out;
}

// Takes the lowest number from 1 up that no open pad has. With pads 1 and 3 open the next one
// becomes 2, so a lone pad that is unplugged and plugged in again is 1 once more.
int Gamepads::FreeNumber() const {
    for (int n = 1;; ++n) {
        if (std::none_of(pads_.begin(), pads_.end(), [n](const auto& p) { return p.second.number == n; })) return n;
    }
}

Gamepads::Pad* Gamepads::Find(int instanceId) {
    auto it = pads_.find(instanceId);
    return it == pads_.end() ? nullptr : &it->second;
}

void Gamepads::Add(int deviceIndex) {
    // SDL announces a mapped pad twice (as a joystick and as a controller): one opening.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // deviceIndex is only a position in SDL's current device list, while the instance id stays
    // with the device as long as it is connected, so the id is the key.
    if (id < 0 || Find(id)) return;
    Pad pad;
    if (SDL_IsGameController(deviceIndex)) {
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        if (!pad.controller) {
            Log::Warning("cannot open gamepad {}: {}", deviceIndex, SDL_GetError());
            return;
        }
        // This handle belongs to the controller and goes away with it, which is why Remove closes
        // one or the other and never both.
        pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
    } else {
        pad.joystick = SDL_JoystickOpen(deviceIndex);
        if (!pad.joystick) {
            Log::Warning("cannot open joystick {}: {}", deviceIndex, SDL_GetError());
            return;
        }
    }
    // The device's own name: two pads of one model share their mapping's name.
    const char* name = SDL_JoystickName(pad.joystick);
    pad.name = name ? name : "gamepad";
    // Picked only after the device has opened, so a failed open uses up no number.
    pad.number = FreeNumber();
    if (pad.controller) {
        Log::Info("gamepad {}: {}", pad.number, pad.name);
    } else {
        // 32 hex digits and the terminator. The GUID is logged because a mapping line starts with
        // it.
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(pad.joystick), guid, sizeof guid);
        Log::Info("joystick {}: {} has no gamepad mapping (GUID {}): its raw button numbers are used", pad.number,
                  pad.name, guid);
    }
    pads_.emplace(id, std::move(pad));
}

// An unknown id is ignored, which covers the second removal event a mapped pad sends. The button
// loop runs over a copy of held because Button erases from the original.
void Gamepads::Remove(int instanceId) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    Pad& pad = it->second;
    // No button-up events come from a pad that is gone.
    for (int button : std::set<int>(pad.held)) Button(pad, button, false);
    // Only axes that have reported a value are reset. On a controller 2 and 5 are triggers, which
    // rest at -1; on a raw joystick those numbers can be anything and go to 0.
    for (int axis : pad.axes) {
        const bool trigger = pad.controller && (axis == 2 || axis == 5);
        Input::SetJoystickAxis(pad.number, axis, trigger ? -1.0f : 0.0f);
    }
    Log::Info("{} {} disconnected", pad.controller ? "gamepad" : "joystick", pad.number);
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    else SDL_JoystickClose(pad.joystick);
    // pad refers into this entry and must not be used from here on.
    pads_.erase(it);
}

void Gamepads::Button(Pad& pad, int number, bool down) {
    if (number < 0) return;
    // insert and erase tell whether the state really changed, so a repeated down, or an up without
    // a down, is not sent to Input.
    if (down ? !pad.held.insert(number).second : pad.held.erase(number) == 0) return;
    Input::SetKey(ButtonName(pad.number, number), down);
}

void Gamepads::Axis(Pad& pad, int number, float value) {
    if (number < 0) return;
    // Remembered so that Remove knows which axes to reset.
    pad.axes.insert(number);
    Input::SetJoystickAxis(pad.number, number, value);
}

// True means the event was of a gamepad or joystick kind, even if no open pad took it; false
// leaves it to the caller.
bool Gamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
    case SDL_CONTROLLERDEVICEADDED:
        // In added events which is a device index; in the other events handled here it is an
        // instance id.
        Add(e.type == SDL_JOYDEVICEADDED ? e.jdevice.which : e.cdevice.which);
        return true;
    case SDL_JOYDEVICEREMOVED:
    case SDL_CONTROLLERDEVICEREMOVED:
        Remove(e.type == SDL_JOYDEVICEREMOVED ? e.jdevice.which : e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (Pad* pad = Find(e.cbutton.which); pad && pad->controller) {
            Button(*pad, ButtonNumber(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (Pad* pad = Find(e.caxis.which); pad && pad->controller) {
            Axis(*pad, AxisNumber(e.caxis.axis), AxisValue(e.caxis.axis, e.caxis.value));
        }
        return true;
    // A mapped pad sends its raw events too; only a pad without a mapping is read by them.
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        if (Pad* pad = Find(e.jbutton.which); pad && !pad->controller) {
            Button(*pad, e.jbutton.button, e.type == SDL_JOYBUTTONDOWN);
        }
        return true;
    case SDL_JOYAXISMOTION:
        if (Pad* pad = Find(e.jaxis.which); pad && !pad->controller) {
            Axis(*pad, e.jaxis.axis, static_cast<float>(e.jaxis.value) / 32767.0f);
        }
        return true;
    // Nothing from these is passed to Input, yet they count as handled.
    case SDL_JOYHATMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYBATTERYUPDATED:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
        return true;
    default:
        return false;
    }
}

}  // namespace engine
