// The headless engine for tests: a fresh data folder and user folder (so the settings store
// is the test's own), objects built in code, frames stepped on the virtual clock (1/60 s),
// input fed through engine::Input. Made and destroyed, it resets the input state and the
// game's class-wide state (support/GameState.h), so a test starts clean and leaves clean.
//
//   test::World world;
//   auto& chime = world.Add<DoorChime>("Chime");
//   world.RunFrames(10);
#pragma once
#include "engine/app/MainLoop.h"
#include "engine/input/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {

class World {
public:
    explicit World(float frameSeconds = engine::MainLoop::kDefaultDelta);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    engine::GameObject& Object(std::string name, engine::Vec3 position = {}, engine::Transform* parent = nullptr);
    template <class T> T& Add(std::string name, engine::Vec3 position = {}) {
        return Object(std::move(name), position).AddComponent<T>();
    }

    void RunFrames(int frames);
    void RunSeconds(double seconds);
    // Steps frames until `done` holds or `timeoutSeconds` of game time pass; true if it held.
    bool RunUntil(const std::function<bool()>& done, double timeoutSeconds);

    const std::filesystem::path& dataDir() const { return data_; }
    const std::filesystem::path& userDir() const { return user_; }
    float frameSeconds() const { return frame_; }

    // Writes data/scenes/<name>.scene.json or data/resources/<path>.json.
    std::filesystem::path WriteScene(const std::string& name, const nlohmann::json& doc) const;
    std::filesystem::path WriteTemplate(const std::string& path, const nlohmann::json& doc) const;
    std::filesystem::path WriteText(const std::filesystem::path& relative, const std::string& text) const;

private:
    float frame_;
    std::filesystem::path root_, data_, user_;
};

// A unique empty folder under the system's temporary folder, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& prefix);

// The error lines in the log history (a World clears the history when it is made).
std::vector<std::string> ErrorLines();

}  // namespace test
