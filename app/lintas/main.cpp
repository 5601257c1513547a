// The game, in a window, offscreen or headless:
//   lintas [--scene NAME] [--headless] [--frames N] [--dt SECONDS] [--data DIR] [--script FILE]
//          [--screenshot FILE.png] [--developer] [--ads-offline] [--ads-fill-rate R]
//          [--ads-load-delay S] [--ads-watch S] [--ads-close-after S] [--eea-address URL]
// Without a display (no DISPLAY / WAYLAND_DISPLAY / SDL_VIDEODRIVER) and without --headless
// it draws offscreen for ten seconds of frames and writes a screenshot under
// build/screenshots/, so a machine with no screen still shows what the game looks like.
#include "ads/EeaCheck.h"
#include "engine/ads/Ads.h"
#include "menu/DesktopSettings.h"
#include "engine/app/Application.h"
#include "engine/app/Automation.h"
#include "engine/app/Log.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    std::string scene = "Menu";
    bool headless = false;
    bool developer = false;
    int frames = -1;          // -1: until quit
    float dt = engine::MainLoop::kDefaultDelta;
    std::string data;
    std::string script;
    std::string screenshot;
    engine::AdSettings ads;
    EeaCheck::Settings eea;
};

void Usage() {
    std::puts(
        "usage: lintas [--scene NAME] [--headless] [--frames N] [--dt SECONDS] [--data DIR] [--script FILE]\n"
        "              [--screenshot FILE.png] [--developer] [--ads-offline] [--ads-fill-rate R]\n"
        "              [--ads-load-delay S] [--ads-watch S] [--ads-close-after S] [--eea-address URL]\n"
        "  --scene NAME    scene to start with (default: Menu; \"Play\" starts the drive at once)\n"
        "  --headless      no window, no sound: a virtual clock of --dt seconds per frame\n"
        "  --frames N      stop after N frames\n"
        "  --dt SECONDS    frame time of the virtual clock (default 1/60)\n"
        "  --data DIR      data folder (default: the build's data folder)\n"
        "  --script FILE   run an automation script (see docs/automation.md)\n"
        "  --screenshot FILE.png  write the last frame as a picture (with --headless: drawn offscreen)\n"
        "  --developer     developer shortcuts on (R fills the tank; docs/fuel.md)\n"
        "  --ads-offline   the ads service has no network: every ad load fails (see docs/ads.md)\n"
        "  --ads-fill-rate R    chance 0..1 that an ad load gets an ad (default 1)\n"
        "  --ads-load-delay S   seconds an ad takes to load (default 0.5)\n"
        "  --ads-watch S        seconds a rewarded ad must be watched (default 5)\n"
        "  --ads-close-after S  seconds before an interstitial can be closed (default 3)\n"
        "  --eea-address URL    the https:// service the privacy check asks (see docs/network.md)");
}

template <class T> bool ParseNumber(std::string_view text, T& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "lintas: %s needs a value\n", argv[i]);
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--developer") {
            o.developer = true;
        } else if (a == "--ads-offline") {
            o.ads.offline = true;
        } else if (a == "--ads-fill-rate") {
            if (!value(v) || !ParseNumber(v, o.ads.fillRate) || !(o.ads.fillRate >= 0 && o.ads.fillRate <= 1)) {
                std::fprintf(stderr, "lintas: --ads-fill-rate takes a number from 0 to 1\n");
                return false;
            }
        } else if (a == "--ads-load-delay" || a == "--ads-watch" || a == "--ads-close-after") {
            float& out = a == "--ads-load-delay" ? o.ads.loadDelay
                         : a == "--ads-watch"    ? o.ads.rewardedWatchSeconds
                                                 : o.ads.interstitialCloseSeconds;
            if (!value(v) || !ParseNumber(v, out) || !(out >= 0.0f && out <= 3600.0f)) {
                std::fprintf(stderr, "lintas: %s takes seconds from 0 to 3600\n", a.data());
                return false;
            }
        } else if (a == "--eea-address") {
            if (!value(v) || !v.starts_with("https://")) {
                std::fprintf(stderr, "lintas: --eea-address takes an https:// address\n");
                return false;
            }
            o.eea.address = v;
        } else if (a == "--scene") {
            if (!value(v)) return false;
            o.scene = v;
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, o.frames) || o.frames < 0) {
                std::fprintf(stderr, "lintas: --frames takes a whole number of frames\n");
                return false;
            }
        } else if (a == "--dt") {
            if (!value(v) || !ParseNumber(v, o.dt) || !(o.dt > 0.0f && o.dt <= 1.0f)) {
                std::fprintf(stderr, "lintas: --dt takes seconds between 0 and 1\n");
                return false;
            }
        } else if (a == "--data") {
            if (!value(v)) return false;
            o.data = v;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else {
            std::fprintf(stderr, "lintas: unknown option %s\n", argv[i]);
            Usage();
            return false;
        }
    }
    return true;
}

// The build writes the world beside the executables: build/app/lintas reads build/data.
std::filesystem::path DefaultDataDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("data") : exe.parent_path().parent_path() / "data";
}

int Run(const Options& o) {
    if (!o.data.empty()) {
        engine::Paths::SetDataDir(o.data);
    } else if (!std::getenv("LINTAS_DATA_DIR")) {
        engine::Paths::SetDataDir(DefaultDataDir());
    }
    const auto& data = engine::Paths::DataDir();
    if (!engine::Paths::IsFolder(data / "scenes")) {
        std::fprintf(stderr, "lintas: no data folder at %s (build the world first: make build)\n", data.c_str());
        return 1;
    }
    if (!engine::SceneManager::SceneExists(o.scene)) {
        std::fprintf(stderr, "lintas: unknown scene \"%s\" (no %s)\n", o.scene.c_str(),
                     engine::SceneManager::SceneFile(o.scene).c_str());
        return 1;
    }
    // Headless without a picture to write: no GPU at all; the null renderer still culls so
    // isVisible() answers as it would on screen. Offscreen: drawn on the virtual clock into
    // a frame nothing shows (headless with --screenshot, or no display to open a window on).
    enum class Mode { Headless, Offscreen, Window };
    Mode mode = Mode::Window;
    std::string screenshot = o.screenshot;
    if (o.headless) {
        mode = o.screenshot.empty() ? Mode::Headless : Mode::Offscreen;
    } else if (!engine::Window::DisplayAvailable()) {
        mode = Mode::Offscreen;
        if (screenshot.empty()) {
            screenshot = (DefaultDataDir().parent_path() / "screenshots" / ("lintas-" + o.scene + ".png")).string();
        }
        std::printf("lintas: no display: drawing offscreen, the picture goes to %s\n", screenshot.c_str());
        std::fflush(stdout);  // before the log lines on stderr
    }
    engine::Application::setHeadless(mode != Mode::Window);
    engine::Application::setDeveloperMode(o.developer);

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    if (mode == Mode::Headless) {
        renderer = std::make_unique<engine::NullRenderer>();
    } else {
        engine::WindowSettings settings;
        settings.offscreen = mode == Mode::Offscreen;
        window = std::make_unique<engine::Window>(settings);   // throws when no GL context can be made
        engine::Log::Info("graphics: {}", window->glDescription());
        renderer = std::make_unique<engine::GlRenderer>(*window);
        window->Install();
        engine::UiSystem::SetScreenSize(window->width(), window->height());
        window->onResize = [](int w, int h) { engine::UiSystem::SetScreenSize(w, h); };
        renderer->overlaySource = [](std::vector<engine::DrawList2D>& lists) { engine::UiSystem::BuildAll(lists); };
    }
    renderer->Install();

    engine::Font::LoadDefaults();  // a missing font stops the start with a readable message
    DesktopSettings::ApplyStored();  // the player's UI size, window and volumes

    engine::Ads::Configure(o.ads);
    EeaCheck::Configure(o.eea);
    engine::SceneManager::LoadScene(o.scene);
    engine::MainLoop::RunFrame(0.0f);  // the load completes at the end of this first frame
    if (!engine::SceneManager::IsLoaded(o.scene)) {
        // The file is there but was refused (its error line is above): nothing would be drawn,
        // and a script or a check must not read a black screen as a start.
        std::fprintf(stderr, "lintas: the start scene \"%s\" cannot be loaded (%s)\n", o.scene.c_str(),
                     engine::SceneManager::SceneFile(o.scene).c_str());
        engine::MainLoop::Shutdown();
        renderer.reset();
        window.reset();
        return 1;
    }
    int code = 0;
    if (!o.script.empty()) {
        // The script steps the frames itself: on the virtual clock, or between real frames.
        if (mode == Mode::Window) {
            if (!engine::Automation::Start(o.script)) {
                code = engine::Automation::kError;
            } else {
                engine::MainLoop::RunRealTime();
                code = engine::Automation::Finish();
            }
        } else {
            code = engine::Automation::Run(o.script, o.dt);
        }
    } else if (mode == Mode::Window) {
        if (o.frames < 0) {
            engine::MainLoop::RunRealTime();
        } else {
            using clock = std::chrono::steady_clock;
            auto last = clock::now();
            for (int i = 0; i < o.frames && !engine::MainLoop::quitRequested(); ++i) {
                auto now = clock::now();
                engine::MainLoop::RunFrame(std::min(std::chrono::duration<float>(now - last).count(), 1.0f / 3.0f));
                last = now;
            }
        }
    } else {
        engine::MainLoop::RunFrames(o.frames >= 0 ? o.frames : 600, o.dt);
    }
    if (!screenshot.empty()) {
        std::string error;
        if (renderer->Screenshot(screenshot, &error)) {
            std::printf("lintas: screenshot written to %s\n", screenshot.c_str());
        } else {
            std::fprintf(stderr, "lintas: %s\n", error.c_str());
            code = 1;
        }
    }
    engine::MainLoop::Shutdown();
    renderer.reset();
    window.reset();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return 1;
    try {
        return Run(o);
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "lintas: %s\n", ex.what());
        return 1;
    }
}
