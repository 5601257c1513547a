/*
 * Copies, destroys, moves and finds objects in the running world. Instantiate has Cloner build a
 * dormant copy of the hierarchy, fill in its fields and attach it, and only then wakes it through
 * Lifecycle. Destruction is normally handed to Lifecycle as well, either queued or at once. The
 * searches walk the ObjectRegistry and skip its empty slots.
 */
#include "engine/scene/World.h"

#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <unordered_map>

namespace engine {

// Deep copy of a hierarchy: every object, every registered component, every reflected field.
class Cloner {
public:
    // Works in two passes: CopyTree makes the objects and components and notes each pair, then the
    // fields are copied. A reference to something inside the original leads to its copy; one to
    // anything outside, or null, stays as it is.
    GameObject& Clone(const GameObject& original, Transform* parent) {
        Scene* scene = parent ? parent->gameObject().scene() : &SceneManager::ActiveScene();
        GameObject& root = CopyTree(original, scene);
        // Fields after every copy exists, so inner references can be pointed at the copies.
        RefMap remap = [this](Object* p) -> Object* {
            auto it = map_.find(p);
            return it == map_.end() ? p : it->second;
        };
        for (auto& [from, to] : components_) {
            const TypeInfo* type = from->type();
            type->CopyFields(type->Self(to), type->Self(const_cast<Component*>(from)), remap);
        }
        // Passing false keeps the copied local values, so the copy sits under the new parent as
        // its local placement says. Without a parent it stays a root of the active scene.
        if (parent) root.transform().SetParent(parent, false);
        return root;
    }

private:
    // Copies depth first: a child's whole subtree is complete before the child is attached here.
    // Fills map_ and components_ for the field pass in Clone.
    GameObject& CopyTree(const GameObject& from, Scene* scene) {
        auto* to = new GameObject(from.name(), scene);
        to->dormant_ = true;  // no hooks until the whole copy is ready
        to->tag_ = from.tag_;
        to->layer_ = from.layer_;
        to->activeSelf_ = from.activeSelf_;
        to->UpdateActiveInHierarchy();
        Transform& ft = from.transform();
        Transform& tt = to->transform();
        tt.localPosition_ = ft.localPosition();
        tt.localRotation_ = ft.localRotation();
        tt.localScale_ = ft.localScale();
        tt.MarkDirty();
        map_[const_cast<GameObject*>(&from)] = to;
        // The Transform is entered here because the component loop below skips it: the new object
        // already has its own, whose values were copied above.
        map_[&ft] = &tt;
        for (const auto& c : from.components()) {
            if (c.get() == &ft) continue;
            const TypeInfo* type = c->type();
            std::unique_ptr<Component> copy = type ? type->CreateComponent() : nullptr;
            // A skipped component gets no entry in map_, so copied references to it still point at
            // the original.
            if (!copy) {
                Log::Error("{}: a component of an unregistered type cannot be copied; skipped", from.name());
                continue;
            }
            copy->gameObject_ = to;
            map_[c.get()] = copy.get();
            // The raw pointer stays valid when the unique_ptr is moved into the object on the next
            // line.
            components_.emplace_back(c.get(), copy.get());
            to->components_.push_back(std::move(copy));
        }
        for (Transform* child : ft.children()) {
            GameObject& cc = CopyTree(child->gameObject(), scene);
            // Attach without the scene-root bookkeeping of SetParent: the copy is not a root.
            std::erase(scene->roots_, &cc);
            cc.transform().parent_ = &tt;
            tt.children_.push_back(&cc.transform());
            // Once attached, a child drops its own mark; after copying only the root of the whole
            // copy is still dormant.
            cc.dormant_ = false;
            cc.transform().MarkDirty();
        }
        return *to;
    }

    std::unordered_map<Object*, Object*> map_;
    std::vector<std::pair<const Component*, Component*>> components_;
};

GameObject& Instantiate(const GameObject& original, Transform* parent) {
    Cloner cloner;
    GameObject& copy = cloner.Clone(original, parent);
    // Waking comes after the field copy, so hooks run on components that already hold their values
    // and references.
    Lifecycle::Wake(copy);
    return copy;
}

GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    Cloner cloner;
    GameObject& copy = cloner.Clone(original, parent);
    // Position and rotation are world values even under a parent, and are set before waking so
    // that hooks find the object in its final place.
    copy.transform().SetPositionAndRotation(position, rotation);
    Lifecycle::Wake(copy);
    return copy;
}

// With a delay of zero or less the object is queued straight away. So is an object that is neither
// a GameObject nor a Component, whatever the delay, as it has nothing to schedule the call on.
void Destroy(Object* object, float delay) {
    if (!Object::IsAlive(object)) return;
    if (delay > 0.0f) {
        // Scheduled on the object itself (its Transform), so the call goes away with it.
        Component* owner = dynamic_cast<Component*>(object);
        if (auto* o = dynamic_cast<GameObject*>(object)) owner = &o->transform();
        if (owner) {
            owner->CallLater(delay, [object] {
                // Checked again when the call runs, since the object may have been destroyed
                // during the delay.
                if (Object::IsAlive(object)) Lifecycle::QueueDestroy(*object);
            });
            return;
        }
    }
    Lifecycle::QueueDestroy(*object);
}

// Acts before returning, so the caller must not use the pointer afterwards. An object of another
// kind is deleted directly and must therefore have been made with new.
void DestroyNow(Object* object) {
    if (!Object::IsAlive(object)) return;
    if (auto* o = dynamic_cast<GameObject*>(object)) {
        Lifecycle::DestroyObjectNow(*o);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        Lifecycle::DestroyComponentNow(*c);
    } else {
        delete object;
    }
}

void KeepAcrossScenes(GameObject& object) { MoveToScene(object, SceneManager::KeptScene()); }

// Moves the whole hierarchy from its root, even when given a child: passing a car's wheel moves
// the car. Parent links and placement stay as they are; only the root lists and each object's
// scene pointer change.
void MoveToScene(GameObject& object, Scene& scene) {
    Transform& root = object.transform().root();
    GameObject& r = root.gameObject();
    // Only the root's scene is compared, which relies on a hierarchy sharing one scene. SetParent
    // keeps that true by updating the whole subtree.
    if (r.scene() == &scene) return;
    if (Scene* s = r.scene_) std::erase(s->roots_, &r);
    scene.roots_.push_back(&r);
    std::vector<Transform*> stack{&root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject().scene_ = &scene;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

// Inactive objects are included, unlike in the searches below.
std::vector<GameObject*> AllObjects() {
    // The registry keeps holes until the end of the frame, and templates too.
    std::vector<GameObject*> out;
    for (GameObject* o : ObjectRegistry::Objects()) {
        if (o && !o->isTemplate()) out.push_back(o);
    }
    return out;
}

// Returns the first match in registry order, so with several objects of one tag the choice depends
// on that order. Objects inactive themselves or through a parent are passed over.
GameObject* FindWithTag(std::string_view tag) {
    for (GameObject* o : ObjectRegistry::Objects()) {
        if (o && o->activeInHierarchy() && o->CompareTag(tag)) return o;
    }
    return nullptr;
}

std::vector<GameObject*> FindAllWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : ObjectRegistry::Objects()) {
        if (o && o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o);
    }
    return out;
}

// Compares the exact name and, like FindWithTag, sees active objects only; each call walks the
// registry until it finds a match.
GameObject* FindByName(std::string_view name) {
    for (GameObject* o : ObjectRegistry::Objects()) {
        if (o && o->activeInHierarchy() && o->name() == name) return o;
    }
    return nullptr;
}

}  // namespace engine
