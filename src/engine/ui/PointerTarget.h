// The UI elements that answer touches: Button, Slider, EventTrigger. UiEvents
// (engine/ui/UiEvents.h) finds the raycast target under a touch, walks up from it to the
// first PointerTarget and calls these hooks; they are not called by anything else.
#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

// One touch as the UI sees it. Positions and deltas are screen pixels, origin bottom-left.
struct PointerEvent {
    int touchId = 0;
    Vec2 position{0};
    Vec2 delta{0};       // since the previous frame (drags)
    // Set by a handler that consumes the event: elements below it do not get it.
    bool used = false;
};

class PointerTarget : public Behaviour {
protected:
    friend struct PointerCalls;   // UiEvents' only way in

    // Buttons and sliders take every touch that lands on them, and so block the elements
    // below even while greyed out; an EventTrigger passes a touch on unless it marks it used.
    virtual bool takesEveryTouch() const { return true; }

    virtual void OnPointerDown(PointerEvent&) {}
    // The touch moved while held (also outside the element).
    virtual void OnPointerDrag(PointerEvent&) {}
    // The touch came up; `over` when it came up over this element's rectangle and was not
    // cancelled by the platform.
    virtual void OnPointerUp(PointerEvent&, bool /*over*/) {}
    // After the up of a touch that dragged.
    virtual void OnPointerEndDrag(PointerEvent&) {}

    void OnCreate() override;
    bool ticks() const override { return false; }
};

}  // namespace engine
