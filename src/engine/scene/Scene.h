// A loaded scene: a name and its root objects. Scenes come from scene files in the data
// folder ("Play", "Terrain 3") and are loaded and unloaded through SceneManager.
#pragma once
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    // False while an additive load is still building it, and after it started unloading.
    bool isLoaded() const { return loaded_; }
    const std::vector<GameObject*>& roots() const { return roots_; }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class ObjectRegistry;
    friend class SceneReader;
    friend class Cloner;
    friend class Lifecycle;
    friend void KeepAcrossScenes(GameObject&);
    friend void MoveToScene(GameObject&, Scene&);
    explicit Scene(std::string name) : name_(std::move(name)) {}

    std::string name_;
    bool loaded_ = false;
    bool keptAcrossLoads_ = false;   // the scene of objects kept across scene changes
    std::vector<GameObject*> roots_;
};

}  // namespace engine
