/*
 * Gives each test its own folder tree and a restarted engine. The constructor shuts down the loop
 * left from before and points the paths at the new folders before it resets the settings store;
 * the destructor shuts the loop down first and deletes the folders last. All stepping uses the
 * frame length fixed at construction, and the write helpers put their files under the data folder.
 */
#include "support/World.h"

#include "support/GameState.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace test {

std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X's in place, so `pattern` holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

World::World(float frameSeconds) : frame_(frameSeconds) {
    // The additive-load budgets are plain settings a test may change; each world starts
    // from the values the engine came with.
    static const int kObjectsPerFrame = engine::SceneManager::objectsPerFrame;
    // A static local is read once, when the first World is made, so a budget changed by a later
    // test cannot become the default.
    static const double kFrameBudget = engine::SceneManager::frameBudgetSeconds;
    root_ = MakeTempDir("lintas-test");
    data_ = root_ / "data";
    user_ = root_ / "user";
    std::filesystem::create_directories(data_ / "scenes");
    std::filesystem::create_directories(data_ / "resources");
    std::filesystem::create_directories(user_);
    engine::MainLoop::Shutdown();
    engine::SceneManager::objectsPerFrame = kObjectsPerFrame;
    engine::SceneManager::frameBudgetSeconds = kFrameBudget;
    engine::Paths::SetDataDir(data_);
    engine::Paths::SetUserDir(user_);
    engine::SettingsStore::ResetInstance();
    engine::Application::setHeadless(true);
    engine::Application::SetUrlOpener({});
    engine::Log::ClearHistory();
    engine::Input::Reset();
    ResetGameState();
}

World::~World() {
    engine::MainLoop::Shutdown();
    engine::MainLoop::hooks() = {};
    engine::SettingsStore::ResetInstance();
    engine::Input::Reset();
    ResetGameState();
    std::error_code ec;
    // The error_code overload reports a failed delete without throwing, as an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(root_, ec);
}

engine::GameObject& World::Object(std::string name, engine::Vec3 position, engine::Transform* parent) {
    engine::GameObject& o = engine::GameObject::Create(std::move(name), parent);
    o.transform().setLocalPosition(position);
    return o;
}

void World::RunFrames(int frames) { engine::MainLoop::RunFrames(frames, frame_); }

void World::RunSeconds(double seconds) {
    // Adding 0.5 rounds to the nearest frame: half a second at 1/60 s is 30 frames, even if the
    // division lands just under 30.
    int frames = static_cast<int>(seconds / frame_ + 0.5);
    RunFrames(frames);
}

bool World::RunUntil(const std::function<bool()>& done, double timeoutSeconds) {
    const int limit = static_cast<int>(timeoutSeconds / frame_ + 0.5);
    // The condition is tested before each frame, so one that already holds steps nothing, and once
    // more after the last frame.
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        engine::MainLoop::RunFrame(frame_);
    }
    return done();
}

std::filesystem::path World::WriteText(const std::filesystem::path& relative, const std::string& text) const {
    std::filesystem::path file = data_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(file) << text;
    return file;
}

std::filesystem::path World::WriteScene(const std::string& name, const nlohmann::json& doc) const {
    return WriteText(std::filesystem::path("scenes") / (name + ".scene.json"), doc.dump(1));
}

std::filesystem::path World::WriteTemplate(const std::string& path, const nlohmann::json& doc) const {
    // The path may contain folders: "Vehicles/TestBus" becomes resources/Vehicles/TestBus.json,
    // and WriteText makes the folder in between.
    return WriteText(std::filesystem::path("resources") / (path + ".json"), doc.dump(1));
}

std::vector<std::string> ErrorLines() {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Error) lines.push_back(line.text);
    }
    return lines;
}

}  // namespace test
