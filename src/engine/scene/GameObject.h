// A named object of a scene: a Transform, a tag, a layer, an active flag and components.
// Objects are created with GameObject::Create (or by scene loading and Instantiate) and
// removed with Destroy (end of frame) or DestroyNow (at once); never with delete.
#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
    // A new active object at the root of the active scene (or under `parent`, keeping its
    // local placement at the parent's origin).
    static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }   // 0..31
    void setLayer(int layer);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // True for a template held by Resources: never active, never found by the finds.
    bool isTemplate() const { return isTemplate_; }

    // Components ----------------------------------------------------------------------
    template <class T, class... Args> T& AddComponent(Args&&... args);
    // Adds a component made elsewhere (scene loading, cloning); runs its creation hooks when
    // the object is active.
    Component& AddComponent(std::unique_ptr<Component> component);

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the operation of that name (no argument) on every component of this object that
    // has one; a name no component answers to is ignored.
    void SendMessage(std::string_view operation);

private:
    friend class Transform;
    friend class Lifecycle;
    friend class SceneManager;
    friend class ObjectRegistry;
    friend class Cloner;
    friend class SceneReader;
    friend class Resources;
    friend void KeepAcrossScenes(GameObject&);
    friend void MoveToScene(GameObject&, Scene&);

    GameObject(std::string name, Scene* scene);
    ~GameObject() override;

    void UpdateActiveInHierarchy();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool dormant_ = false;     // being built (scene load, clone): no hooks until woken
    bool isTemplate_ = false;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;   // also components_[0]
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t registryIndex_ = 0;
};

// Hierarchy access for the templates below, so this header needs only forward declarations.
namespace detail {
const std::vector<Transform*>& ChildrenOf(const GameObject& object);
const GameObject* ParentObjectOf(const GameObject& object);
GameObject& ObjectOf(Transform* transform);
}  // namespace detail

template <class T, class... Args> T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    AddComponent(std::unique_ptr<Component>(std::move(owned)));
    return ref;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && Object::IsAlive(t)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && Object::IsAlive(t)) out.push_back(t);
    }
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy_) {
        if (T* t = GetComponent<T>()) return t;
    }
    for (Transform* child : detail::ChildrenOf(*this)) {
        if (T* t = detail::ObjectOf(child).template GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (includeInactive || activeInHierarchy_) out = GetComponents<T>();
    for (Transform* child : detail::ChildrenOf(*this)) {
        for (T* t : detail::ObjectOf(child).template GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = detail::ParentObjectOf(*o)) {
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine

// Most users of GameObject reach for its Transform too.
#include "engine/scene/Transform.h"
