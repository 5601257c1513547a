/*
 * Passes a component's requests on to its object, Routines, ScheduledCalls and Lifecycle. Routines
 * and scheduled calls are started with `this` as their owner, which is also how StopAllRoutines
 * and CancelScheduledCalls pick out the ones to end.
 */
#include "engine/scene/Component.h"

#include "engine/app/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/ScheduledCalls.h"
#include "engine/scene/Transform.h"

#include <typeindex>

namespace engine {

Component::~Component() = default;

// This and the next two dereference gameObject_ unchecked, so they need an attached component.
Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

// typeid on a polymorphic object gives its most derived class, so subclasses need no override.
const TypeInfo* Component::type() const { return TypeRegistry::Find(std::type_index(typeid(*this))); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's state counts here: a disabled Behaviour on an active object can still
    // start routines. On refusal the routine is dropped and a default handle returned.
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("a routine cannot start on {}: the object is not active", gameObject_ ? name() : "?");
        return {};
    }
    return Routines::Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) { Routines::Stop(handle); }
void Component::StopAllRoutines() { Routines::StopAll(this); }

void Component::CallLater(float seconds, std::function<void()> call) {
    // An interval of 0 makes the call run once; CallRepeating passes a real one.
    ScheduledCalls::Add(this, seconds, 0.0f, {}, std::move(call));
}

void Component::CallLater(std::string_view operation, float seconds) {
    ScheduledCalls::Add(this, seconds, 0.0f, std::string(operation), {});
}

void Component::CallRepeating(std::string_view operation, float firstAfter, float interval) {
    ScheduledCalls::Add(this, firstAfter, interval, std::string(operation), {});
}

bool Component::IsScheduled(std::string_view operation) const { return ScheduledCalls::Has(this, operation); }
void Component::CancelScheduledCalls() { ScheduledCalls::Cancel(this, {}); }
void Component::CancelScheduledCalls(std::string_view operation) { ScheduledCalls::Cancel(this, operation); }

void Component::RefreshActive() { Lifecycle::ComponentActiveChanged(*this); }

void Behaviour::setEnabled(bool enabled) {
    // Setting the same value again must not run the enable or disable hooks twice.
    if (enabled_ == enabled) return;
    // Stored before RefreshActive, so enabledSelf() already gives the new value when Lifecycle is
    // told. Before attachment only the flag changes.
    enabled_ = enabled;
    if (attached()) RefreshActive();
}

namespace detail {
void StartReturnedRoutine(Component* owner, Routine routine) { owner->StartRoutine(std::move(routine)); }
}  // namespace detail

}  // namespace engine
