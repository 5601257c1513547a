// The on-screen steering wheel: a round UI image the player grabs with one finger and turns.
// The pointer's motion around the wheel's centre becomes a wheel angle in degrees (positive
// clockwise), limited to +-maxAngle (500: almost one and a half turns each way). The image
// spins to match, a released wheel runs back to centre by wheelFreeSpeed degrees per frame,
// and GetInput publishes the angle as a steering value in -1..1 with three decimals.
//
// The angle is class-wide: one wheel exists at a time, CarInput reads it without a
// reference, and it survives the component being recreated.
//
// The pointer angle is measured from the screen's up direction on either side of the
// vertical line through the centre (0..180), so its change is added while the finger is
// right of the centre and subtracted while left: a clockwise circle turns the wheel
// clockwise on both sides.
//
// The finger lifting lets the wheel go, with or without a drag, and the centre is taken
// anew at each finger down, so a wheel moved by a window resize turns about where it is.
// The image's rectangle should have its pivot at its centre: the image turns about it.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class EventTrigger;
class Image;
class PanelGroup;
class UiRect;
struct PointerEvent;
}

class Setir : public engine::Behaviour {
public:
    engine::Image* setir = nullptr;   // the wheel; its object carries an EventTrigger and a PanelGroup
    static inline float maxAngle = 500;   // degrees each side; class-wide, not set per scene
    float wheelFreeSpeed = 10;            // degrees per frame a released wheel returns by
    float centerDeadZoneRadius = 5;       // screen pixels around the centre that do not turn it
    float defaultAlpha = 0.5f;            // opacity when not held
    float activeAlpha = 1;                // opacity while held
    bool Interactable = true;             // false: a held wheel does not turn

    static void Reflect(engine::Reflector<Setir>& r);

    // wheelAngle / maxAngle rounded to three decimals (ties to even): -1..1, > 0 steers right.
    static float GetInput();
    // The wheel angle rounded down to a whole degree.
    int GetAngle() const;
    bool isPressed() const { return isHold; }

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    friend struct SetirTestAccess;

    // Degrees 0..180 between the screen's up and the direction from the centre to `point`.
    float PointerAngle(engine::Vec2 point) const;
    void PointerDown(engine::PointerEvent& event);
    void Drag(engine::PointerEvent& event);
    void EndDrag(engine::PointerEvent& event);
    void PointerUp(engine::PointerEvent& event);

    engine::UiRect* wheelRect = nullptr;
    engine::PanelGroup* canvasGroup = nullptr;
    static inline float wheelAngle = 0;   // degrees, positive clockwise
    float wheelTempAngle = 0;             // pointer angle of the previous frame, degrees
    float wheelNewAngle = 0;              // pointer angle of this frame, degrees
    bool isHold = false;
    engine::Vec2 wheelCenter{0};          // screen pixels, taken on start and at every finger down
    engine::Vec2 touchPos{0};             // latest pointer position, screen pixels
    engine::EventTrigger* eventTrigger = nullptr;
};
