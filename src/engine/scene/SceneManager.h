// Loading and unloading scenes. A scene is a file "<name>.scene.json" in the data folder's
// "scenes" folder (see docs/scene-format.md).
//
// LoadScene replaces every loaded scene except the objects kept across scene changes; it
// takes effect at the end of the frame. LoadSceneAsync adds a scene beside the loaded
// ones: its file is read and checked on a worker thread, its objects are built on the main
// thread over several frames, and they wake (OnCreate, OnEnable) together in the last one.
// LoadSceneReplacingAsync reads the file on a worker thread while the current scenes run on
// (a loading screen shows its progress), then replaces every loaded scene at the end of the
// frame the read is done in, as LoadScene does; a file that cannot be read leaves the
// loaded scenes as they are.
#pragma once
#include "engine/time/AsyncOperation.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class GameObject;

class SceneManager {
public:
    // Replacing load at the end of this frame. False (and an error line) when no scene file of
    // that name exists; nothing changes then.
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Null (and an error line) when no such scene file exists, or when a replacing load is
    // already under way (a second press of a button that leaves the scene).
    static std::shared_ptr<AsyncOperation> LoadSceneReplacingAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

    static bool IsLoaded(std::string_view name);
    static Scene* GetScene(std::string_view name);
    static std::vector<Scene*> LoadedScenes();  // in load order, without the kept-objects scene
    // Where new objects go: the last scene loaded by a replacing load, or a default one.
    static Scene& ActiveScene();
    static Scene& KeptScene();
    static std::filesystem::path SceneFile(std::string_view name);
    static bool SceneExists(std::string_view name);

    // Makes an empty scene of that name and makes it active (tests and tools).
    static Scene& CreateScene(std::string name);

    // Main loop: advances asynchronous loads (step 4) and completes a replacing load (step 7).
    static void Update();
    static void CompletePendingLoad();
    // Everything gone: every scene and object, the templates too (shutdown, test teardown).
    static void Reset();

    // Objects built per frame by an additive load, and the time budget per frame.
    static inline int objectsPerFrame = 400;
    static inline double frameBudgetSeconds = 0.004;
};

}  // namespace engine
