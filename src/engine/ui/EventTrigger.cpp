#include "engine/ui/EventTrigger.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/PanelGroup.h"

namespace engine {

void EventTriggerEntry::Reflect(Reflector<EventTriggerEntry>& r) {
    r.field("event", &EventTriggerEntry::event);
    r.field("target", &EventTriggerEntry::target);
    r.field("operation", &EventTriggerEntry::operation);
    r.field("argument", &EventTriggerEntry::argument);
}

void EventTrigger::Reflect(Reflector<EventTrigger>& r) { r.field("entries", &EventTrigger::entries); }

void EventTrigger::Fire(PointerEventType type, PointerEvent& event) {
    // A greyed-out trigger takes no new press and no drag; the up and the end of drag come
    // only to a trigger that took the down (UiEvents), and must come even if it was greyed
    // out since, so whatever its down started is ended.
    const bool release = type == PointerEventType::Up || type == PointerEventType::EndDrag;
    if (!release && !PanelGroup::AllowsInteraction(gameObject())) return;
    // Calls may destroy this trigger or change its lists: work on copies.
    const std::vector<EventTriggerEntry> bound = entries;
    std::vector<Listener> listeners;
    switch (type) {
        case PointerEventType::Down: listeners = onPointerDown; break;
        case PointerEventType::Drag: listeners = onDrag; break;
        case PointerEventType::EndDrag: listeners = onEndDrag; break;
        case PointerEventType::Up: listeners = onPointerUp; break;
    }
    const std::string who = "trigger " + HierarchyName(gameObject());
    for (const EventTriggerEntry& e : bound) {
        if (e.event != type || e.operation.empty()) continue;
        CallBoundOperation(e.target, e.operation, std::string_view(e.argument), who);
        event.used = true;
    }
    for (const Listener& listener : listeners) {
        if (listener) listener(event);
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::EventTrigger, "EventTrigger")
