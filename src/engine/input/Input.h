// Player input as the game reads it: touches, keys, joystick buttons, named buttons and the
// accelerometer. The platform (SDL window) and tests feed events between frames; each frame
// begins by turning them into this frame's state, so "down this frame" holds for exactly
// one frame. Positions are in screen pixels, origin bottom-left, y up.
#pragma once
#include "engine/math/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0};
    Vec2 deltaPosition{0};   // since the previous frame
    float deltaTime = 0;     // seconds since the previous change
};

class Input {
public:
    // Keys by name: "a", "w", "space", "up", "left shift", "escape", "f11", "1" …
    // Gamepad buttons as "joystick 1 button 10", in the one layout of engine/input/Gamepads.h.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    // Every key and joystick button that went down this frame, by name, sorted: how a
    // settings screen learns the key the player wants for a control.
    static std::vector<std::string> KeysDown();
    // Named buttons: "Fire1" (left ctrl, mouse-free), "Fire2" (left alt), "Jump" (space),
    // or any joystick button mapped to them.
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);

    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    static const Touch* touch(int id);
    // Gravity-relative tilt in g, device frame (x right, y up the screen, z out of it).
    // Where the device has no accelerometer (desktops) the tilt is emulated: the x reading
    // follows the first gamepad's left stick (-1..1), or the keys "q" (tilt left, -1) and
    // "e" (tilt right, +1) while held; y reads -1 (held upright), z 0.
    static Vec3 acceleration();
    // A gamepad axis as last reported, -1..1; 0 for one that never moved. Joysticks count
    // from 1; axes of every mapped pad (engine/input/Gamepads.h): 0, 1 left stick x, y; 2 left
    // trigger; 3, 4 right stick; 5 right trigger — triggers rest at -1 once reported.
    static float GetAxis(int joystick, int axis);
    // Mouse-wheel notches turned this frame: positive away from the player (scroll up),
    // negative toward; 0 when the wheel did not move. Fractions come from fine-scrolling touchpads.
    static float scrollDelta();

    // ---- feeding (platform, automation, tests) ----
    static void SetKey(std::string_view name, bool down);
    static void TouchDown(int id, Vec2 position);
    static void TouchMove(int id, Vec2 position);
    static void TouchUp(int id);
    // A real accelerometer reading (the platform calls this; it ends the emulation).
    static void SetAcceleration(Vec3 g);
    // Gamepad axis in -1..1 (joystick 1.., axis 0 = left stick x).
    static void SetJoystickAxis(int joystick, int axis, float value);
    // Wheel notches (positive: away from the player); they add up until the next frame.
    static void AddScroll(float notches);
    // Start of a frame: events fed since the previous one become this frame's state.
    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
