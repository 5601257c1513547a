// The device's window and its GL context (OpenGL 3.3 core through SDL2, functions loaded by
// libepoxy), and the events that become engine::Input.
//
// Offscreen mode (tests, benchmarks, machines without a display): SDL's "offscreen" video
// driver gives a GL context through EGL with no window system; the renderer then draws into
// a frame of exactly `width` x `height` pixels that nothing shows, so read-backs are
// deterministic.
//
// Events: the mouse is touch 0 (pixels, origin bottom-left); real touch fingers are touches
// 1, 2, …; keys by lowercase SDL names ("a", "space", "left shift", "f11"); gamepads through
// engine::Gamepads, one layout for every pad ("joystick N button M", N from 1, M from 0;
// a window only: offscreen runs read no pads). F11 toggles fullscreen; closing the window
// asks the main loop to quit.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Lintas";
    int width = 1280;           // pixels
    int height = 720;
    bool offscreen = false;
    bool vsync = true;
    bool resizable = true;
    bool fullscreen = false;
};

class Window {
public:
    // Throws std::runtime_error with a readable reason when SDL cannot start or no GL 3.3
    // context can be made (a start-up error).
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drawable size in pixels (offscreen: the size asked for).
    int width() const { return width_; }
    int height() const { return height_; }
    bool offscreen() const { return offscreen_; }
    bool fullscreen() const { return fullscreen_; }
    // "4.5 (Core Profile) Mesa …" and the renderer's name, for the log.
    std::string glDescription() const;

    // SDL events into engine::Input; window close asks the main loop to quit.
    void PollEvents();
    // Shows the frame (swaps buffers); nothing offscreen.
    void Present();
    void SetFullscreen(bool on);
    // An offscreen window draws into the renderer's own frame of this size from the next
    // frame on (tests that need pictures of several sizes share one context). Ignored for a
    // real window, whose size the window system decides.
    void SetOffscreenSize(int width, int height);

    // Called with the new drawable size after the window changed size.
    std::function<void(int width, int height)> onResize;

    // True when a window system looks reachable: DISPLAY or WAYLAND_DISPLAY is set, or
    // SDL_VIDEODRIVER names a driver.
    static bool DisplayAvailable();

    // Installs PollEvents as the main loop's event hook.
    void Install();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    void RefreshSize();
};

}  // namespace engine
