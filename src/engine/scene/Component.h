// A piece of behaviour or data attached to a GameObject. Derive from Component (always on
// while its object is active) or from Behaviour (adds `enabled`) and override the hooks you
// need. The engine calls each hook from one place in the frame (engine/app/MainLoop.h):
//
//   OnCreate       once, when the object is first active (at once when added to an active
//                  object, also in the middle of a frame)
//   OnEnable       each time the component becomes active and enabled
//   OnStart        once, before the component's first physics step or frame tick
//   OnPhysicsStep  every fixed physics step (0.02 s) while active and enabled; within a
//                  step by the type's physicsStepOrder (lower first), equal orders in
//                  the order they were enabled
//   OnFrame        every frame while active and enabled
//   OnLateFrame    every frame after all OnFrame calls and routines
//   OnDisable      each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy      once, when the component or its object is destroyed (if it was created)
//   OnZoneEnter/Stay/Exit, OnCollision   physics events
#pragma once
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class TypeInfo;

// Where a component type's OnPhysicsStep runs within a physics step (see
// Component::physicsStepOrder). Components that feed others in the same step (the player's
// input stage writing the vehicle-dynamics inputs) run before those that consume them, so
// an input acts in the step it was read, whichever of the two was enabled first.
namespace PhysicsStepOrder {
inline constexpr int kInput = -100;   // writes the inputs other components read this step
inline constexpr int kDefault = 0;    // everything else: simulation, controllers
}  // namespace PhysicsStepOrder

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    // Reflection table of this component's type (null for an unregistered type).
    const TypeInfo* type() const;

    // True when the component's object is active in the hierarchy and, for a Behaviour, it
    // is enabled.
    bool isActiveAndEnabled() const { return active_; }
    virtual bool enabledSelf() const { return true; }

    // Convenience lookups on the same object and its hierarchy.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    bool CompareTag(std::string_view tag) const;

    // Routines: run at once up to the first wait, then resume at step 4 of later frames.
    // They stop when this component is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Scheduled calls: run `call` once after `seconds` of game time (or, for the named form,
    // this component's operation of that name). Cancelled with the component.
    void CallLater(float seconds, std::function<void()> call);
    void CallLater(std::string_view operation, float seconds);
    void CallRepeating(std::string_view operation, float firstAfter, float interval);
    bool IsScheduled(std::string_view operation) const;
    void CancelScheduledCalls();
    void CancelScheduledCalls(std::string_view operation);

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Physics events; public so the physics module can deliver them.
    virtual void OnZoneEnter(Collider&) {}
    virtual void OnZoneStay(Collider&) {}
    virtual void OnZoneExit(Collider&) {}
    virtual void OnCollision(Collision&) {}

protected:
    // Components that never tick (Transform, plain data) skip the per-frame lists.
    virtual bool ticks() const { return true; }
    // Its place within each physics step: lower runs first (PhysicsStepOrder). One value per
    // type; read when the component is enabled.
    virtual int physicsStepOrder() const { return PhysicsStepOrder::kDefault; }

    // A Behaviour calls this when its `enabled` flag changes.
    void RefreshActive();
    bool attached() const { return gameObject_ != nullptr; }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Cloner;
    friend class SceneReader;

    GameObject* gameObject_ = nullptr;
    bool created_ = false;
    bool started_ = false;
    bool active_ = false;          // active in hierarchy and enabled: hooks are being called
    int tickIndex_ = -1;           // slot in the tick list, -1 when not ticking
    int physicsOrder_ = PhysicsStepOrder::kDefault;   // physicsStepOrder(), taken when enabled
    bool startQueued_ = false;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {
// Defined here, after GameObject, so that including either header is enough.
template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
}  // namespace engine
