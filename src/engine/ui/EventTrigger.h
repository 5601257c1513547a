// Raw touches on a UI element, for controls that are neither buttons nor sliders: the
// steering wheel (drag), the pedals (down and up), the showroom turntable.
//
// Each entry binds one kind of event to an operation by name on a target, as a Button does;
// code adds listeners that receive the PointerEvent (screen pixels). A touch that lands on a
// trigger goes on to the elements below it unless something marks it used: a bound entry
// does, a listener does by setting `used`. A trigger keeps the touch that went down on it
// until that touch ends, wherever the finger goes, and hears it end (up, end of drag) even
// when it was hidden or greyed out meanwhile: a pedal's up entry always follows its down.
//
//   { "type": "EventTrigger", "fields": { "entries": [
//       { "event": 0, "target": {"ref": 7}, "operation": "GameManager.GasDown", "argument": "" },
//       { "event": 3, "target": {"ref": 7}, "operation": "GameManager.GasUp", "argument": "" } ] } }
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerTarget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class PointerEventType { Down, Drag, EndDrag, Up };

struct EventTriggerEntry {
    PointerEventType event = PointerEventType::Down;
    GameObject* target = nullptr;
    std::string operation;   // "ComponentType.OperationName"
    std::string argument;    // JSON text, as for Button

    static void Reflect(Reflector<EventTriggerEntry>& r);
};

class EventTrigger : public PointerTarget {
public:
    using Listener = std::function<void(PointerEvent&)>;

    std::vector<EventTriggerEntry> entries;
    std::vector<Listener> onPointerDown, onDrag, onEndDrag, onPointerUp;

    static void Reflect(Reflector<EventTrigger>& r);

protected:
    bool takesEveryTouch() const override { return false; }
    void OnPointerDown(PointerEvent& event) override { Fire(PointerEventType::Down, event); }
    void OnPointerDrag(PointerEvent& event) override { Fire(PointerEventType::Drag, event); }
    void OnPointerUp(PointerEvent& event, bool) override { Fire(PointerEventType::Up, event); }
    void OnPointerEndDrag(PointerEvent& event) override { Fire(PointerEventType::EndDrag, event); }

private:
    void Fire(PointerEventType type, PointerEvent& event);
};

}  // namespace engine
