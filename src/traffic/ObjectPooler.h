// The one pool of traffic cars in the driving scene. On creation it makes `amountCar`
// inactive copies of every car template ("Traffic/" and "TrafficSlow/"), children of its own
// object, and keeps them in one first-in-first-out queue per template, tagged "Car1",
// "Car2" … for the fast set and "CarSlow1" … for the slow set (counting from 1, in load
// order). Cars are never made while driving: the spawners take copies out and the AI
// drivers give them back. The pool never grows.
//
// The player's traffic setting decides how many of a template's copies may drive at once:
// `handOutThirds` thirds of them (1 "Low", 2 "Medium", 3 "High"), rounded to the nearest
// whole car and at least one; a spawner asking beyond that gets nothing, as from an empty
// queue. The drive sets it when it starts.
//
// An instance is in exactly one place: its tag's queue (inactive, out of the physics world,
// at the world origin once it has been used) or its tag's active list (handed out).
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}

namespace Kavra {

class IPooledObject;

class ObjectPooler : public engine::Behaviour {
public:
    int amountCar = 0;                                 // copies per template, set by the scene
    std::vector<engine::GameObject*> TrafficCars;      // the fast templates ("Traffic/")
    std::vector<engine::GameObject*> TrafficSlow;      // the slow templates ("TrafficSlow/")
    static ObjectPooler* _instance;                    // the single pooler
    static int handOutThirds;                          // 1..3: the share of each tag's copies handed out
    std::map<std::string, std::deque<engine::GameObject*>, std::less<>> poolDictionary;   // ready, inactive
    std::map<std::string, std::vector<engine::GameObject*>, std::less<>> activeObjects;  // handed out, in order

    // The discard operations of handed-out instances that carry a pooled-object component,
    // called by ResetAllPools. `owner` is the component, so a destroyed one is skipped.
    struct ResetCallback {
        engine::Component* owner = nullptr;
        IPooledObject* pooled = nullptr;
    };
    std::vector<ResetCallback> onResetPools;

    static void Reflect(engine::Reflector<ObjectPooler>& r);

    // The pooler; with none, a new object "ObjectPooler" with an empty pool (amountCar 0).
    static ObjectPooler& Instance();

    // The instance that has waited longest under `tag`, activated and placed, or null when
    // the tag is unknown or its queue is empty.
    engine::GameObject* GetFromPool(std::string_view tag, const engine::Vec3& position, const engine::Quat& rotation);
    // Takes a handed-out instance back: strips its follower and driver, moves it to the
    // origin and queues it last. An instance that is not handed out under `tag` (already
    // returned, or never from this pool) is left alone, with a warning.
    void ReturnToPool(std::string_view tag, engine::GameObject* o);
    // Every handed-out instance of the tag gives itself back.
    void ResetPool(std::string_view tag);
    void ResetAllPools();
    void CreatePools();

    // For a handed-out instance whose pooled-object component was added after the hand-out
    // (the spawner adds the AI driver then): tells the component it was requested and
    // registers its discard for ResetAllPools, once.
    void AttachPooled(engine::GameObject& o);

    // How many copies of `tag` may be handed out at once under the traffic setting.
    int HandOutLimit(std::string_view tag) const;

    // True when `o` is handed out under `tag`.
    bool IsHandedOut(std::string_view tag, const engine::GameObject* o) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void FillPool(const std::vector<engine::GameObject*>& templates, std::string_view prefix);
};

}  // namespace Kavra
