/*
 * Gives each object its id and records which objects exist, and keeps the list of game objects.
 * Object's constructor and destructor maintain the alive set, while GameObject's own enter and
 * leave the list. Leaving only nulls the slot, so the other stored indices stay valid until
 * Compact closes the gaps.
 */
#include "engine/scene/Object.h"

#include "engine/scene/ObjectRegistry.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> nextId{1};
}

Object::Object() : id_(nextId++) { ObjectRegistry::Alive().insert(this); }
Object::~Object() { ObjectRegistry::Alive().erase(this); }

// Looks up the address and reads nothing through it, so a pointer to a deleted object may be
// passed.
bool Object::IsAlive(const Object* object) { return object && ObjectRegistry::Alive().count(object) != 0; }

std::unordered_set<const Object*>& ObjectRegistry::Alive() {
    static std::unordered_set<const Object*> alive;
    return alive;
}

namespace {
struct ObjectList {
    std::vector<GameObject*> objects;
    bool holes = false;
};
ObjectList& list() {
    static ObjectList l;
    return l;
}
}  // namespace

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

void ObjectRegistry::AddObject(GameObject* object) {
    object->registryIndex_ = list().objects.size();
    list().objects.push_back(object);
}

void ObjectRegistry::RemoveObject(GameObject* object) {
    auto& l = list();
    if (object->registryIndex_ < l.objects.size() && l.objects[object->registryIndex_] == object) {
        l.objects[object->registryIndex_] = nullptr;
        l.holes = true;
    }
}

std::vector<GameObject*>& ObjectRegistry::Objects() { return list().objects; }

void ObjectRegistry::Compact() {
    auto& l = list();
    if (!l.holes) return;
    std::size_t w = 0;
    for (GameObject* o : l.objects) {
        if (!o) continue;
        // For A, null, B the write position is 1 at B: it moves from slot 2 to 1, and RemoveObject
        // needs the new index.
        o->registryIndex_ = w;
        l.objects[w++] = o;
    }
    l.objects.resize(w);
    l.holes = false;
}

}  // namespace engine
