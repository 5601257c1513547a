/*
 * Opens an SDL window with an OpenGL context and turns SDL's events into engine input. The
 * constructor starts video, then sensors, window and context; a failure after video has started
 * shuts video down again before throwing, because the destructor does not run in that case.
 * Install hooks PollEvents into the main loop, and from there events reach Input, the gamepads,
 * the size and the quit request. Fullscreen changes from F11 and from the Screen handler both pass
 * through SetFullscreen, which keeps the flag and the size in step. Offscreen, the size is simply
 * a stored number and the window itself stays hidden.
 */
#include "engine/render/Window.h"

#include "engine/app/Log.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/input/Gamepads.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>
#include <stdexcept>

namespace engine {

// Keeps SDL's types out of the header, so code that includes it does not need SDL.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set by a left press and cleared by its release; moves and releases without it are ignored,
    // so hovering never reaches touch 0.
    bool mouseDown = false;
    std::map<SDL_FingerID, int> fingers;          // SDL finger -> touch id (1, 2, …)
    Gamepads gamepads;                             // window mode only: tests and offscreen runs read no real pads
    std::vector<SDL_Sensor*> sensors;              // accelerometers (phones); none on desktops
};

namespace {

std::string Lower(std::string s) {
    // The unsigned char matters: std::tolower is undefined for negative values, which bytes of
    // non-ASCII key names would be where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string KeyName(SDL_Keycode key) {
    const char* name = SDL_GetKeyName(key);
    return name ? Lower(name) : std::string();
}

}  // namespace

bool Window::DisplayAvailable() {
    // A variable that is set but empty counts as not set.
    auto set = [](const char* v) { const char* s = std::getenv(v); return s && *s; };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

Window::Window(const WindowSettings& s) : impl_(std::make_unique<Impl>()), offscreen_(s.offscreen) {
    // Has to come before video starts, since that is when SDL picks its driver. The override
    // priority also beats a driver named in the environment.
    if (s.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    }
    // The tilt control reads the accelerometer where the device has one; without one the
    // input module emulates it from the gamepad stick or two keys.
    if (!s.offscreen && SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            if (SDL_Sensor* sensor = SDL_SensorOpen(i)) impl_->sensors.push_back(sensor);
        }
    }
    // SDL reads these attributes when it creates the window and the context, so they are set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // Offscreen, the window only carries the context: the renderer draws into its own frame.
    if (s.offscreen) flags |= SDL_WINDOW_HIDDEN;
    else if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (!s.offscreen && s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = std::max(1, s.width), h = std::max(1, s.height);
    // The 16 x 16 offscreen window is never drawn to; the size asked for goes into width_ and
    // height_ further down.
    impl_->window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     s.offscreen ? 16 : w, s.offscreen ? 16 : h, flags);
    if (!impl_->window) {
        // Copied before the clean-up, whose own SDL calls may replace the error text.
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot open a window: " + why);
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        std::string why = SDL_GetError();
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("cannot create an OpenGL 3.3 core context: " + why);
    }
    // The version query below and the swap interval both work on the current context.
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // libepoxy gives the version as ten times the major number plus the minor: 3.3 is 33, and a
    // driver offering 2.1 returns 21, which the message splits back into 2 and 1.
    if (epoxy_gl_version() < 33) {
        int version = epoxy_gl_version();
        SDL_GL_DeleteContext(impl_->context);
        SDL_DestroyWindow(impl_->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("OpenGL 3.3 is needed, the driver offers " + std::to_string(version / 10) + "." +
                                 std::to_string(version % 10));
    }
    if (!s.offscreen) SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
    // Pads work once there is a window to hold their events; the user's extra mappings sit
    // beside the settings store.
    if (!s.offscreen) impl_->gamepads.Start(Paths::UserDir() / Gamepads::kMappingFile);
    fullscreen_ = !s.offscreen && s.fullscreen;
    if (s.offscreen) {
        width_ = w;
        height_ = h;
    } else {
        // onResize is still empty during construction, so this first reading only stores the size.
        RefreshSize();
    }
}

Window::~Window() {
    // The handler captures this window, so it is removed before anything it uses goes away.
    if (!offscreen_) Screen::SetFullScreenHandler({});
    impl_->gamepads.Stop();
    // What was opened is closed before its subsystem quits, and the context goes before the window
    // it was made for.
    for (SDL_Sensor* sensor : impl_->sensors) SDL_SensorClose(sensor);
    if (!offscreen_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::glDescription() const {
    auto str = [](GLenum e) {
        // glGetString gives null when it fails, and a std::string must not be built from null.
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    return str(GL_VERSION) + ", " + str(GL_RENDERER);
}

// Keeps both sides at 1 or more, so a window with no area cannot lead to a zero size. An unchanged
// size returns early: after SetFullscreen has refreshed it, SDL's own size event does not call
// onResize a second time.
void Window::RefreshSize() {
    if (offscreen_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    w = std::max(1, w);
    h = std::max(1, h);
    if (w == width_ && h == height_) return;
    width_ = w;
    height_ = h;
    if (onResize) onResize(w, h);
}

void Window::SetFullscreen(bool on) {
    if (offscreen_) return;
    // On failure fullscreen_ keeps its old value, and callers read it afterwards to learn what
    // really happened.
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("cannot switch fullscreen: {}", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    RefreshSize();
}

// Takes effect without calling onResize; sizes below 1 are raised to 1.
void Window::SetOffscreenSize(int width, int height) {
    if (!offscreen_) return;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Window::PollEvents() {
    SDL_Event e;
    // Window pixels count from the top; the game's from the bottom.
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(impl_->window, &windowW, &windowH);
    auto toPixels = [&](int x, int y) {
        // Mouse events come in window units; the drawable can be larger (high-DPI).
        float sx = static_cast<float>(width_) / static_cast<float>(std::max(1, windowW));
        float sy = static_cast<float>(height_) / static_cast<float>(std::max(1, windowH));
        // With a 1280 x 720 window and a 2560 x 1440 drawable, the mouse at (100, 50) becomes
        // (200, 1440 - 100) = (200, 1340).
        return Vec2(static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy);
    };
    while (SDL_PollEvent(&e)) {
        // Gamepads see each event first, and one they claim goes no further.
        if (impl_->gamepads.HandleEvent(e)) continue;
        switch (e.type) {
        case SDL_QUIT:
            MainLoop::RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) RefreshSize();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // Repeats are left out, or holding F11 down would keep flipping the mode.
            if (down && !e.key.repeat && e.key.keysym.sym == SDLK_F11) {
                SetFullscreen(!fullscreen_);
                // Passes on the state reached, which after a failed switch is still the old one.
                Screen::NoteFullScreen(fullscreen_);
            }
            if (!e.key.repeat) Input::SetKey(KeyName(e.key.keysym.sym), down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            impl_->mouseDown = true;
            Input::TouchDown(0, toPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
            Input::TouchMove(0, toPixels(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !impl_->mouseDown) break;
            impl_->mouseDown = false;
            Input::TouchUp(0);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL reports reversed amounts when the system flips the wheel; negating them gives
            // one direction on all set-ups.
            Input::AddScroll(static_cast<float>(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 of the window, from the top.
            Vec2 p{e.tfinger.x * static_cast<float>(width_), (1.0f - e.tfinger.y) * static_cast<float>(height_)};
            auto it = impl_->fingers.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Looks for the lowest free id from 1. The map is ordered by SDL's finger, not by
                // id, so the scan restarts after each clash: with ids stored as 2, 1, the
                // candidate 1 clashes and becomes 2, and the next pass moves it to 3.
                int id = 1;
                for (bool taken = true; taken; ) {
                    taken = false;
                    for (auto& [f, used] : impl_->fingers) {
                        if (used == id) { taken = true; ++id; break; }
                    }
                }
                impl_->fingers[e.tfinger.fingerId] = id;
                Input::TouchDown(id, p);
            } else if (it != impl_->fingers.end()) {
                // Reached only for a finger whose press was recorded; other moves and releases are
                // dropped.
                if (e.type == SDL_FINGERMOTION) {
                    Input::TouchMove(it->second, p);
                } else {
                    Input::TouchUp(it->second);
                    // Frees the id for the next finger that comes down.
                    impl_->fingers.erase(it);
                }
            }
            break;
        }
        case SDL_SENSORUPDATE: {
            // m/s² in the device frame; the game reads units of gravity.
            SDL_Sensor* sensor = SDL_SensorFromInstanceID(e.sensor.which);
            if (sensor && SDL_SensorGetType(sensor) == SDL_SENSOR_ACCEL) {
                // A device at rest measures about 9.81 along the vertical, which becomes about 1.
                Input::SetAcceleration(Vec3(e.sensor.data[0], e.sensor.data[1], e.sensor.data[2]) /
                                       static_cast<float>(SDL_STANDARD_GRAVITY));
            }
            break;
        }
        default:
            break;
        }
    }
}

void Window::Present() {
    if (!offscreen_) SDL_GL_SwapWindow(impl_->window);
}

void Window::Install() {
    // The hook holds a bare pointer to this window, which must therefore live as long as the main
    // loop polls.
    MainLoop::hooks().pollEvents = [this] { PollEvents(); };
    // The game's fullscreen setting reaches a real window; an offscreen one stays as it is.
    if (!offscreen_) {
        Screen::SetFullScreen(fullscreen_);   // the state it opened in, without telling the listener
        Screen::SetFullScreenHandler([this](bool on) {
            SetFullscreen(on);
            // Returns the state after the attempt, so a refused switch is reported as such.
            return fullscreen_;
        });
    }
}

}  // namespace engine
