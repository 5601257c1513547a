// Creating, finding and destroying objects across every loaded scene.
#pragma once
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform;

// Deep copy of `original` (a template or any object) with every component and field.
// References that point inside the copied hierarchy point at the copies; others are kept.
// The copy goes under `parent`, or to the root of the active scene, and its creation hooks
// run before this returns.
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
template <class T> T& Instantiate(const T& component, const Vec3& position, const Quat& rotation,
                                  Transform* parent = nullptr);

// Destroys an object (with its children) or a single component at the end of this frame,
// or after `delay` seconds.
void Destroy(Object* object, float delay = 0.0f);
// Destroys it now. Do not use it on the object whose hook is running.
void DestroyNow(Object* object);
// Moves the object's root to the scene of objects that survive replacing scene loads.
void KeepAcrossScenes(GameObject& object);
// Moves the object's whole hierarchy (from its root) into `scene`: it goes when that scene
// unloads, not with the scene it came from. An object let go by a parent from another scene
// (a vehicle off a tile's ferry) stays in that scene until moved.
void MoveToScene(GameObject& object, Scene& scene);

// The first active object with this tag (creation order), or null.
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindAllWithTag(std::string_view tag);
// The first active object with this name, or null.
GameObject* FindByName(std::string_view name);
// Every live component of type T (active ones only unless asked), in creation order.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);
// All live, non-template objects in creation order (a fresh list: destroying objects while
// walking it is safe).
std::vector<GameObject*> AllObjects();

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* o : AllObjects()) {
        if (!o || o->isTemplate() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (T* c : o->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    for (GameObject* o : AllObjects()) {
        if (!o || o->isTemplate() || (!includeInactive && !o->activeInHierarchy())) continue;
        if (T* c = o->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> T& Instantiate(const T& component, const Vec3& position, const Quat& rotation, Transform* parent) {
    GameObject& copy = Instantiate(component.gameObject(), position, rotation, parent);
    // The same component on the copy: same index among the object's components.
    const auto& from = component.gameObject().components();
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i].get() == &component) return *static_cast<T*>(copy.components()[i].get());
    }
    return *copy.GetComponent<T>();
}

}  // namespace engine
