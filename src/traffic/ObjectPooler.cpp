#include "traffic/ObjectPooler.h"

#include "engine/app/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "traffic/CarAIController.h"
#include "traffic/IPooledObject.h"
#include "traffic/MovePath.h"

#include <algorithm>
#include <string>

namespace Kavra {

ObjectPooler* ObjectPooler::_instance = nullptr;
int ObjectPooler::handOutThirds = 3;

namespace {
IPooledObject* PooledOf(const engine::GameObject& o) {
    for (const auto& c : o.components()) {
        if (auto* p = dynamic_cast<IPooledObject*>(c.get()); p && engine::Object::IsAlive(c.get())) return p;
    }
    return nullptr;
}

engine::Component* ComponentOf(const engine::GameObject& o, const IPooledObject* pooled) {
    for (const auto& c : o.components()) {
        if (dynamic_cast<IPooledObject*>(c.get()) == pooled) return c.get();
    }
    return nullptr;
}
}  // namespace

void ObjectPooler::Reflect(engine::Reflector<ObjectPooler>& r) { r.field("amountCar", &ObjectPooler::amountCar); }

ObjectPooler& ObjectPooler::Instance() {
    if (!engine::Object::IsAlive(_instance)) {
        _instance = nullptr;
        // Its creation step sets _instance; with amountCar 0 every queue stays empty.
        engine::GameObject::Create("ObjectPooler").AddComponent<ObjectPooler>();
    }
    return *_instance;
}

void ObjectPooler::OnCreate() {
    TrafficCars = engine::Resources::LoadAllTemplates("Traffic/");
    TrafficSlow = engine::Resources::LoadAllTemplates("TrafficSlow/");
    _instance = this;
    CreatePools();
}

void ObjectPooler::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void ObjectPooler::CreatePools() {
    poolDictionary.clear();
    activeObjects.clear();
    onResetPools.clear();
    FillPool(TrafficCars, "Car");
    FillPool(TrafficSlow, "CarSlow");
}

void ObjectPooler::FillPool(const std::vector<engine::GameObject*>& templates, std::string_view prefix) {
    int n = 0;
    for (engine::GameObject* templ : templates) {
        const std::string tag = std::string(prefix) + std::to_string(++n);
        activeObjects[tag];
        std::deque<engine::GameObject*> queue;
        if (templ) {
            for (int i = 0; i < amountCar; ++i) {
                engine::GameObject& copy = engine::Instantiate(*templ, &transform());
                // Inactive, its body and colliders leave the physics world (their components
                // are switched off with the object), so a waiting car is never hit or seen.
                copy.SetActive(false);
                queue.push_back(&copy);
            }
        }
        poolDictionary[tag] = std::move(queue);
    }
}

engine::GameObject* ObjectPooler::GetFromPool(std::string_view tag, const engine::Vec3& position,
                                              const engine::Quat& rotation) {
    auto pool = poolDictionary.find(tag);
    if (pool == poolDictionary.end()) return nullptr;
    std::deque<engine::GameObject*>& queue = pool->second;
    // A copy destroyed from outside the pool cannot be handed out again.
    while (!queue.empty() && !engine::Object::IsAlive(queue.front())) queue.pop_front();
    if (queue.empty()) return nullptr;
    if (static_cast<int>(activeObjects[std::string(tag)].size()) >= HandOutLimit(tag)) return nullptr;
    engine::GameObject* o = queue.front();
    queue.pop_front();

    // A car given back earlier in this frame still carries the follower and driver it
    // discarded (their removal waits for the end of the frame): they go now, before
    // activation would wake them.
    while (auto* old = o->GetComponent<MovePath>()) engine::DestroyNow(old);
    while (auto* old = o->GetComponent<CarAIController>()) engine::DestroyNow(old);

    o->SetActive(true);
    if (auto* body = o->GetComponent<engine::RigidBody>()) {
        // Placed at once and at rest: it must not carry the speed it was given back with.
        body->Teleport(position, rotation, false);
    } else {
        o->transform().SetPositionAndRotation(position, rotation);
    }
    activeObjects[std::string(tag)].push_back(o);
    AttachPooled(*o);
    return o;
}

void ObjectPooler::AttachPooled(engine::GameObject& o) {
    IPooledObject* pooled = PooledOf(o);
    if (!pooled) return;
    for (const ResetCallback& cb : onResetPools) {
        if (cb.pooled == pooled) return;
    }
    pooled->OnRequestedFromPool();
    onResetPools.push_back({ComponentOf(o, pooled), pooled});
}

int ObjectPooler::HandOutLimit(std::string_view tag) const {
    auto pool = poolDictionary.find(tag);
    if (pool == poolDictionary.end()) return 0;
    auto list = activeObjects.find(tag);
    const std::size_t out = list == activeObjects.end() ? 0 : list->second.size();
    const auto copies = static_cast<int>(pool->second.size() + out);
    if (copies == 0) return 0;
    const int thirds = std::clamp(handOutThirds, 1, 3);
    return std::max(1, (copies * thirds + 1) / 3);   // the nearest whole car (a share of thirds never ends in a half)
}

bool ObjectPooler::IsHandedOut(std::string_view tag, const engine::GameObject* o) const {
    auto list = activeObjects.find(tag);
    return list != activeObjects.end() && std::find(list->second.begin(), list->second.end(), o) != list->second.end();
}

void ObjectPooler::ReturnToPool(std::string_view tag, engine::GameObject* o) {
    auto pool = poolDictionary.find(tag);
    if (pool == poolDictionary.end() || !engine::Object::IsAlive(o)) return;
    auto list = activeObjects.find(tag);
    if (list == activeObjects.end() || std::find(list->second.begin(), list->second.end(), o) == list->second.end()) {
        // Queuing it again would hand one car out twice.
        engine::Log::Warning("pool: '{}' is not handed out as {}; not taken back", o->name(), tag);
        return;
    }
    for (const auto& c : o->components()) {
        if (dynamic_cast<MovePath*>(c.get()) || dynamic_cast<CarAIController*>(c.get())) engine::Destroy(c.get());
    }
    for (std::size_t i = 0; i < onResetPools.size(); ++i) {
        if (engine::Object::IsAlive(onResetPools[i].owner) && &onResetPools[i].owner->gameObject() == o) {
            onResetPools.erase(onResetPools.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    o->transform().SetPositionAndRotation(engine::Vec3(0), engine::Quat(1, 0, 0, 0));
    std::erase(list->second, o);
    pool->second.push_back(o);
    o->SetActive(false);
}

void ObjectPooler::ResetPool(std::string_view tag) {
    auto list = activeObjects.find(tag);
    if (list == activeObjects.end()) return;
    const std::vector<engine::GameObject*> copy = list->second;
    for (engine::GameObject* o : copy) {
        if (!engine::Object::IsAlive(o)) continue;
        if (IPooledObject* pooled = PooledOf(*o)) pooled->DiscardToPool();
    }
}

void ObjectPooler::ResetAllPools() {
    // Each discard takes its own entry out of the list: walk a copy.
    const std::vector<ResetCallback> copy = onResetPools;
    for (const ResetCallback& cb : copy) {
        if (engine::Object::IsAlive(cb.owner)) cb.pooled->DiscardToPool();
    }
}

}  // namespace Kavra

ENGINE_REGISTER_TYPE_AS(Kavra::ObjectPooler, "ObjectPooler")
