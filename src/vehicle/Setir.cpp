#include "vehicle/Setir.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/PointerTarget.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Below this product of lengths the direction is undefined and the angle reads 0.
constexpr double kTinyLengths = 1e-15;

// True when `v` is zero within float tolerance; next to zero that is a few of the smallest
// denormals, so any angle a frame can leave counts as turned.
bool ApproximatelyZero(float v) {
    return std::fabs(v) < 8.0f * std::numeric_limits<float>::denorm_min();
}

// Nearest integer, ties to the even one (1.25 degrees of 500 is 2.5 thousandths -> 2).
double RoundHalfEven(double v) {
    const double down = std::floor(v);
    const double frac = v - down;
    if (frac > 0.5) return down + 1;
    if (frac < 0.5) return down;
    return std::fmod(down, 2.0) == 0.0 ? down : down + 1;
}

}  // namespace

void Setir::Reflect(engine::Reflector<Setir>& r) {
    r.field("setir", &Setir::setir);
    r.field("wheelFreeSpeed", &Setir::wheelFreeSpeed);
    r.field("centerDeadZoneRadius", &Setir::centerDeadZoneRadius);
    r.field("defaultAlpha", &Setir::defaultAlpha);
    r.field("activeAlpha", &Setir::activeAlpha);
    r.field("Interactable", &Setir::Interactable);
}

float Setir::GetInput() {
    const double thousandths = static_cast<double>(wheelAngle / maxAngle) * 1000.0;
    return static_cast<float>(RoundHalfEven(thousandths) / 1000.0);
}

int Setir::GetAngle() const { return static_cast<int>(std::floor(wheelAngle)); }

float Setir::PointerAngle(engine::Vec2 point) const {
    const engine::Vec2 up{0, 1};
    const engine::Vec2 to = point - wheelCenter;
    const double lengths = static_cast<double>(glm::length(to)) * glm::length(up);
    if (lengths < kTinyLengths) return 0;
    const double cosine = std::clamp(static_cast<double>(glm::dot(up, to)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine)) * 57.29578f;
}

void Setir::OnStart() {
    if (!setir) return;
    wheelRect = setir->GetComponent<engine::UiRect>();
    canvasGroup = setir->GetComponent<engine::PanelGroup>();
    if (wheelRect) wheelCenter = wheelRect->WorldRect().center();
    if (canvasGroup) canvasGroup->alpha = defaultAlpha;
    eventTrigger = setir->GetComponent<engine::EventTrigger>();
    if (!eventTrigger) return;
    eventTrigger->onPointerDown.push_back([this](engine::PointerEvent& e) { PointerDown(e); });
    eventTrigger->onDrag.push_back([this](engine::PointerEvent& e) { Drag(e); });
    eventTrigger->onEndDrag.push_back([this](engine::PointerEvent& e) { EndDrag(e); });
    // A touch that dragged ends with an up and then an end of drag, a tap with the up alone.
    eventTrigger->onPointerUp.push_back([this](engine::PointerEvent& e) { PointerUp(e); });
}

void Setir::PointerDown(engine::PointerEvent& event) {
    event.used = true;
    isHold = true;
    // The rectangle moves with the screen (a resized window, full screen): the centre of
    // the start is stale by then, and the finger's angle must be taken about where the
    // wheel is now.
    if (wheelRect && engine::Object::IsAlive(wheelRect)) wheelCenter = wheelRect->WorldRect().center();
    touchPos = event.position;
    wheelTempAngle = PointerAngle(touchPos);
}

void Setir::Drag(engine::PointerEvent& event) {
    event.used = true;
    touchPos = event.position;
}

void Setir::EndDrag(engine::PointerEvent&) { isHold = false; }

// A tap sends no end of drag: without this the wheel would stay held, keep its angle and
// keep the vehicle steering with no finger on it.
void Setir::PointerUp(engine::PointerEvent&) { isHold = false; }

void Setir::OnFrame() {
    if (!isHold) {
        if (canvasGroup) canvasGroup->alpha = defaultAlpha;
        if (!ApproximatelyZero(wheelAngle)) {
            if (std::fabs(wheelFreeSpeed) > std::fabs(wheelAngle)) {
                // Snaps to centre; the image catches up on the next frame.
                wheelAngle = 0;
                return;
            }
            wheelAngle += wheelAngle > 0 ? -wheelFreeSpeed : wheelFreeSpeed;
        }
    } else if (Interactable) {
        if (canvasGroup) canvasGroup->alpha = activeAlpha;
        wheelNewAngle = PointerAngle(touchPos);
        if (glm::distance(touchPos, wheelCenter) > centerDeadZoneRadius) {
            const float change = wheelNewAngle - wheelTempAngle;
            if (touchPos.x > wheelCenter.x) wheelAngle += change;
            else wheelAngle -= change;
        }
        wheelAngle = std::clamp(wheelAngle, -maxAngle, maxAngle);
        // Also inside the dead zone, so leaving it does not jump the wheel.
        wheelTempAngle = wheelNewAngle;
    }
    // Negative about z shows a positive (clockwise) angle as a clockwise turn on screen.
    if (setir) setir->transform().setLocalEulerAngles({0, 0, -wheelAngle});
}

ENGINE_REGISTER_TYPE(Setir)
