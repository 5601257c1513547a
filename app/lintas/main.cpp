// The game. Headless or (later) in a window:
//   lintas [--scene NAME] [--headless] [--frames N] [--dt SECONDS] [--data DIR] [--script FILE]
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/scene/SceneManager.h"

#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::string scene = "Sample";
    bool headless = false;
    int frames = -1;          // -1: until quit
    float dt = engine::MainLoop::kDefaultDelta;
    std::string data;
    std::string script;
};

void Usage() {
    std::puts(
        "usage: lintas [--scene NAME] [--headless] [--frames N] [--dt SECONDS] [--data DIR] [--script FILE]\n"
        "  --scene NAME    scene to start with (default: Sample)\n"
        "  --headless      no window, no sound: a virtual clock of --dt seconds per frame\n"
        "  --frames N      stop after N frames\n"
        "  --dt SECONDS    frame time of the virtual clock (default 1/60)\n"
        "  --data DIR      data folder (default: the build's data folder)\n"
        "  --script FILE   run an automation script (see docs/automation.md)");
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
    if (!std::filesystem::is_directory(data / "scenes")) {
        std::fprintf(stderr, "lintas: no data folder at %s (build the world first: make build)\n", data.c_str());
        return 1;
    }
    if (!engine::SceneManager::SceneExists(o.scene)) {
        std::fprintf(stderr, "lintas: unknown scene \"%s\" (no %s)\n", o.scene.c_str(),
                     engine::SceneManager::SceneFile(o.scene).c_str());
        return 1;
    }
    // The window and renderer arrive with the device layer; until then every run is headless.
    engine::Application::setHeadless(true);
    if (!o.headless) engine::Log::Info("no window yet: running headless");

    engine::SceneManager::LoadScene(o.scene);
    engine::MainLoop::RunFrame(0.0f);  // the load completes at the end of this first frame
    int frames = o.frames >= 0 ? o.frames : 600;
    engine::MainLoop::RunFrames(frames, o.dt);
    engine::MainLoop::Shutdown();
    return 0;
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
