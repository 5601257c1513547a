// The built game drawn in a window of its own for a benchmark: the built world's data, a fresh
// store under a temporary user folder of the benchmark's name, the virtual clock, a window
// (offscreen unless asked) with the renderer, the fonts and the UI overlay installed; all of it
// taken down again, the folder removed, when it goes.
#pragma once
#include "engine/app/Application.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bench {

struct DrawnGame {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GlRenderer> renderer;
    std::string error;   // why there is no game to draw; empty when there is
    std::filesystem::path user;

    // `userFolder` names the benchmark's own store folder under the temporary folder.
    DrawnGame(const std::string& userFolder, bool offscreen = true) {
        engine::MainLoop::Shutdown();
        engine::Application::setHeadless(true);   // the virtual clock: every run plays the same frames
        engine::Paths::SetDataDir(LINTAS_DATA_DIR);
        user = std::filesystem::temp_directory_path() / userFolder;
        std::filesystem::remove_all(user);
        std::filesystem::create_directories(user);
        engine::Paths::SetUserDir(user);
        engine::SettingsStore::ResetInstance();
        if (!engine::SceneManager::SceneExists("Play")) {
            error = "no Play scene in " LINTAS_DATA_DIR " (build the world first)";
            return;
        }
        try {
            engine::WindowSettings s;
            s.offscreen = offscreen;
            s.vsync = false;
            s.resizable = false;
            window = std::make_unique<engine::Window>(s);
            renderer = std::make_unique<engine::GlRenderer>(*window);
            engine::Font::LoadDefaults();
        } catch (const std::exception& e) {
            error = std::string("no GL: ") + e.what();
            window.reset();
            renderer.reset();
            return;
        }
        window->Install();
        renderer->Install();
        engine::UiSystem::SetScreenSize(window->width(), window->height());
        renderer->overlaySource = [](std::vector<engine::DrawList2D>& lists) { engine::UiSystem::BuildAll(lists); };
    }

    // The scenes go before the renderer and the window they drew with; the store and its folder last.
    ~DrawnGame() {
        engine::MainLoop::Shutdown();
        engine::Input::Reset();
        renderer.reset();
        window.reset();
        engine::SettingsStore::ResetInstance();
        std::filesystem::remove_all(user);
    }
    DrawnGame(const DrawnGame&) = delete;
    DrawnGame& operator=(const DrawnGame&) = delete;
};

}  // namespace bench
