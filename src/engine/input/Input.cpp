/*
 * Collects key, touch, wheel, tilt and gamepad-axis input and serves it to the game as a per-frame
 * picture. Key and touch events are queued as they are fed; BeginFrame drains the queues into the
 * held, down and up sets and the touch list that the getters read. An event that would hide
 * another of the same frame goes back into the queue for the next one. Tilt and axis readings skip
 * the queue and show at once. The state is one function-local static without a lock, so feeding,
 * BeginFrame and reading have to happen on one thread.
 */
#include "engine/input/Input.h"

#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace engine {
namespace {

struct KeyEvent {
    std::string name;
    bool down;
};

struct TouchEvent {
    int id;
    TouchPhase phase;
    Vec2 position;
};

struct State {
    // std::less<> lets In look up a string_view without building a std::string. After BeginFrame
    // each name in downNow is also in held, and no name is in both downNow and upNow.
    std::set<std::string, std::less<>> held, downNow, upNow;
    std::vector<KeyEvent> keyEvents;
    std::vector<Touch> touches;
    std::vector<TouchEvent> touchEvents;
    Vec3 acceleration{0, -1, 0};
    bool hasSensor = false;
    float stickX = 0;     // first gamepad's left stick, -1..1
    std::map<std::pair<int, int>, float> axes;   // (joystick, axis) -> -1..1
    float scrollFed = 0;  // wheel notches fed since the last frame began
    float scroll = 0;     // this frame's
};

State& state() {
    static State s;
    return s;
}

bool In(const std::set<std::string, std::less<>>& set, std::string_view name) { return set.count(name) != 0; }

// Named buttons and the keys that answer to them.
const std::vector<std::string>& KeysOf(std::string_view button) {
    static const std::vector<std::string> fire1{"left ctrl", "joystick 1 button 0"};
    static const std::vector<std::string> fire2{"left alt", "joystick 1 button 1"};
    static const std::vector<std::string> jump{"space", "joystick 1 button 3"};
    // An unknown button name gets this empty list, so GetButton and GetButtonDown answer false for
    // it.
    static const std::vector<std::string> none;
    if (button == "Fire1") return fire1;
    if (button == "Fire2") return fire2;
    if (button == "Jump") return jump;
    return none;
}

}  // namespace

bool Input::GetKey(std::string_view name) { return In(state().held, name); }
bool Input::GetKeyDown(std::string_view name) { return In(state().downNow, name); }
bool Input::GetKeyUp(std::string_view name) { return In(state().upNow, name); }
std::vector<std::string> Input::KeysDown() { return {state().downNow.begin(), state().downNow.end()}; }

bool Input::GetButton(std::string_view name) {
    for (const std::string& k : KeysOf(name)) {
        if (GetKey(k)) return true;
    }
    return false;
}

bool Input::GetButtonDown(std::string_view name) {
    for (const std::string& k : KeysOf(name)) {
        if (GetKeyDown(k)) return true;
    }
    return false;
}

const std::vector<Touch>& Input::touches() { return state().touches; }

// The pointer leads into the touch list, which BeginFrame erases from and appends to, so it must
// not be kept across frames.
const Touch* Input::touch(int id) {
    for (const Touch& t : state().touches) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

Vec3 Input::acceleration() {
    const State& s = state();
    if (s.hasSensor) return s.acceleration;
    // Emulated tilt: the stick when it is off centre, otherwise the two keys.
    constexpr float kDeadZone = 0.15f;
    // The keys count only while the stick is within the dead zone: a stick at 0.2 gives x = 0.2
    // unscaled, one at 0.1 leaves x to the keys, and q and e held together cancel to 0.
    float x = std::fabs(s.stickX) > kDeadZone ? s.stickX : 0.0f;
    if (x == 0.0f) x = (In(s.held, "e") ? 1.0f : 0.0f) - (In(s.held, "q") ? 1.0f : 0.0f);
    return {x, -1.0f, 0.0f};
}

void Input::SetKey(std::string_view name, bool down) { state().keyEvents.push_back({std::string(name), down}); }
void Input::TouchDown(int id, Vec2 position) { state().touchEvents.push_back({id, TouchPhase::Began, position}); }
void Input::TouchMove(int id, Vec2 position) { state().touchEvents.push_back({id, TouchPhase::Moved, position}); }
// A lift carries no position. BeginFrame does not read the empty one, so the ended touch keeps its
// last position.
void Input::TouchUp(int id) { state().touchEvents.push_back({id, TouchPhase::Ended, {}}); }
void Input::SetAcceleration(Vec3 g) {
    state().acceleration = g;
    state().hasSensor = true;
}

void Input::SetJoystickAxis(int joystick, int axis, float value) {
    // A NaN fails both comparisons of a clamp and would pass through it, so non-finite readings
    // become 0 first; an infinity therefore reads 0, not 1.
    value = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    if (joystick == 1 && axis == 0) state().stickX = value;
    state().axes[{joystick, axis}] = value;
}

float Input::GetAxis(int joystick, int axis) {
    const auto& axes = state().axes;
    auto it = axes.find({joystick, axis});
    return it == axes.end() ? 0.0f : it->second;
}

void Input::AddScroll(float notches) {
    // A single NaN or infinity would swallow the other notches summed for the same frame.
    if (std::isfinite(notches)) state().scrollFed += notches;
}

float Input::scrollDelta() { return state().scroll; }

void Input::BeginFrame() {
    State& s = state();
    s.scroll = s.scrollFed;
    s.scrollFed = 0;
    s.downNow.clear();
    s.upNow.clear();
    // A key pressed and released between two frames still counts as down for one frame; its
    // release then lands in the next frame. Once one event of a key waits, the key's later
    // events wait behind it, so a double tap is two presses in order.
    std::vector<KeyEvent> later;
    // For down, up, down, up of an idle key fed in one gap, frame 1 takes the first down and puts
    // three events back, frame 2 takes the up, frame 3 the second down and frame 4 the last up.
    std::set<std::string, std::less<>> waiting;
    for (KeyEvent& e : s.keyEvents) {
        if (In(waiting, e.name)) {
            later.push_back(e);
            continue;
        }
        if (e.down) {
            if (In(s.upNow, e.name)) {
                later.push_back(e);
                waiting.insert(e.name);
                continue;
            }
            // insert tells whether the key was new to the set, so a repeated down of a key already
            // held is not another press.
            if (s.held.insert(e.name).second) s.downNow.insert(e.name);
        } else {
            if (In(s.downNow, e.name)) {
                later.push_back(e);
                waiting.insert(e.name);
                continue;
            }
            if (s.held.erase(e.name)) s.upNow.insert(e.name);
        }
    }
    s.keyEvents = std::move(later);

    // Touches that ended last frame are gone; the rest are stationary until they move.
    std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    std::vector<TouchEvent> laterTouches;
    for (const TouchEvent& e : s.touchEvents) {
        // A move or lift whose id has no touch in the list matches neither branch below and is
        // dropped.
        auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](const Touch& t) { return t.id == e.id; });
        if (e.phase == TouchPhase::Began) {
            if (it != s.touches.end()) {
                laterTouches.push_back(e);  // ended and began again: next frame
                continue;
            }
            Touch t;
            t.id = e.id;
            t.phase = TouchPhase::Began;
            t.position = e.position;
            s.touches.push_back(t);
        } else if (it != s.touches.end()) {
            if (it->phase == TouchPhase::Began && e.phase == TouchPhase::Ended) {
                laterTouches.push_back(e);  // a tap: began this frame, ends the next
                continue;
            }
            if (e.phase == TouchPhase::Moved) {
                // Several moves in one frame add up: x going from 10 to 14 and then to 17 gives a
                // delta of 4 + 3 = 7.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A touch that began in this frame stays Began even if it moved too, so its start
                // is not missed.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            } else {
                it->phase = TouchPhase::Ended;
            }
        }
    }
    for (Touch& t : s.touches) t.deltaTime = Time::unscaledDelta();
    s.touchEvents = std::move(laterTouches);
}

// Queued events and the sensor flag go as well, so the tilt is emulated again until the next real
// reading.
void Input::Reset() { state() = State{}; }

}  // namespace engine
