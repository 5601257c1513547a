// Engine-internal bookkeeping of live objects. Game code uses World.h instead.
#pragma once
#include <unordered_set>
#include <vector>

namespace engine {

class Object;
class GameObject;

class ObjectRegistry {
public:
    static void AddObject(GameObject* object);
    static void RemoveObject(GameObject* object);
    static std::vector<GameObject*>& Objects();   // may hold nulls until the next Compact
    static void Compact();
    static std::unordered_set<const Object*>& Alive();
};

}  // namespace engine
