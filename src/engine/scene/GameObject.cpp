/*
 * Builds scene objects and keeps their switches, layer and component list, while Lifecycle runs
 * the hooks a change calls for. Activity is held twice: the object's own switch, and an effective
 * flag computed from it and the parent. Lifecycle compares that flag before and after a change to
 * decide whether this object's components need their hooks.
 */
#include "engine/scene/GameObject.h"

#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/ObjectRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

#include <algorithm>

namespace engine {

namespace detail {
const std::vector<Transform*>& ChildrenOf(const GameObject& object) { return object.transform().children(); }
const GameObject* ParentObjectOf(const GameObject& object) {
    Transform* p = object.transform().parent();
    return p ? &p->gameObject() : nullptr;
}
GameObject& ObjectOf(Transform* transform) { return transform->gameObject(); }
}  // namespace detail

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
    // The Transform goes straight into the list, not through AddComponent, so no hook runs here
    // and it takes slot 0.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    components_.push_back(std::move(t));
    ObjectRegistry::AddObject(this);
    if (scene_) scene_->roots_.push_back(this);
}

GameObject::~GameObject() { ObjectRegistry::RemoveObject(this); }

GameObject& GameObject::Create(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : &SceneManager::ActiveScene();
    auto* object = new GameObject(std::move(name), scene);
    object->UpdateActiveInHierarchy();
    if (parent) object->transform().SetParent(parent, false);
    return *object;
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Warning("layer {} of {} is outside 0..31; kept {}", layer, name_, layer_);
        return;
    }
    if (layer != layer_) Transform::NotePlacementChange();
    layer_ = layer;
}

void GameObject::UpdateActiveInHierarchy() {
    // Reads the parent's stored flag, so a parent must be updated before its children. Switched on
    // under an inactive parent, an object still gets false.
    const Transform* p = transform_->parent();
    bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    activeInHierarchy_ = activeSelf_ && !dormant_ && !isTemplate_ && parentActive;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Lifecycle::ActivationChanged(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Taken before the move empties the pointer. Owner and list entry must both be set before
    // ComponentActiveChanged, which reads the owner and may run OnCreate and OnEnable at once.
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    Lifecycle::ComponentActiveChanged(c);
    return c;
}

void GameObject::SendMessage(std::string_view operation) {
    // Index loop: an operation may add components to this object.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const TypeInfo* type = c->type();
        if (!type) continue;
        const OperationInfo* op = type->operation(operation);
        // An operation that expects an argument is skipped, not called with an empty one.
        if (!op || op->arg != ArgKind::None) continue;
        op->call(type->Self(c), OpArg{});
    }
}

}  // namespace engine
