// The engine's side of the component hooks: the tick lists and deferred destruction.
// Only the main loop (engine/app/MainLoop) and the scene code call these.
#pragma once
#include <cstddef>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

class Lifecycle {
public:
    static void RunPendingStarts();   // OnStart for every component that has not started
    static void PhysicsStep();        // OnPhysicsStep
    static void Frame();              // OnFrame
    static void LateFrame();          // OnLateFrame
    static void RunScheduledCalls();  // scheduled calls that are due
    static void FlushDestroyed();     // the end-of-frame destruction
    static std::size_t TickingCount();

    // Wakes a dormant hierarchy built by scene loading or cloning: its hooks start running.
    static void Wake(GameObject& root);
    // Hook transitions of one object after its activeInHierarchy changed.
    static void ActivationChanged(GameObject& object);
    static void ComponentActiveChanged(Component& c);
    static void DestroyObjectNow(GameObject& object);
    // Several hierarchies at once: one pass over the references for all of them.
    static void DestroyObjectsNow(const std::vector<GameObject*>& objects);
    static void DestroyComponentNow(Component& c);
    static void QueueDestroy(Object& object);   // for the end of this frame
    static void DestroyEverything();  // shutdown and test teardown

private:
    struct Graveyard;
    struct Internal;
};

}  // namespace engine
