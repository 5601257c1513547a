/*
 * Turns touches along a rectangle into a clamped value and mirrors that value in the anchors of
 * two other rectangles. A touch becomes a 0..1 fraction along the slider's axis, then a value in
 * the range; if that differs from the stored one, the anchors move first, then the bound operation
 * runs, then the listeners. Reflection writes the value by the silent path, which moves the
 * anchors but calls nobody.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/UiRect.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
int AxisOf(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1; }

}  // namespace

void Slider::Reflect(Reflector<Slider>& r) {
    r.field("minValue", &Slider::minValue);
    r.field("maxValue", &Slider::maxValue);
    r.field("wholeNumbers", &Slider::wholeNumbers);
    r.field("direction", &Slider::direction);
    r.field("interactable", &Slider::interactable);
    r.field("fillRect", &Slider::fillRect);
    r.field("handleRect", &Slider::handleRect);
    r.field("target", &Slider::target);
    r.field("onValueChanged", &Slider::onValueChanged);
    r.property<float>("value", &Slider::value, &Slider::SetValueWithoutNotify);
}

// The bounds are sorted first because std::clamp requires lo <= hi, while minValue may be the
// larger one.
float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Constrain(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float next = Constrain(v);
    // Compared after constraining, so a drag within one whole step stays silent: 5.2 and 5.4 both
    // round to 5.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (!onValueChanged.empty()) {
        const Json arg = wholeNumbers ? Json(static_cast<int>(value_)) : Json(value_);
        CallBoundOperation(target, onValueChanged, arg, "slider " + HierarchyName(gameObject()));
    }
    // A listener may change the list: work on a copy.
    const auto listeners = valueChangedListeners;
    for (const auto& listener : listeners) {
        if (listener) listener(value_);
    }
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. An inverted one works: from 10 to 0, value 2.5 gives
    // -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0.0f;
    return Clamp01((value_ - minValue) / (maxValue - minValue));
}

bool Slider::CanInteract() const {
    return interactable && isActiveAndEnabled() && PanelGroup::AllowsInteraction(gameObject());
}

void Slider::SetFromPointer(Vec2 screenPoint) {
    const UiRect* own = GetComponent<UiRect>();
    if (!own) return;
    const Rect r = own->WorldRect();
    const int axis = AxisOf(direction);
    const float length = r.size()[axis];
    if (length <= 0.0f) return;
    float t = Clamp01((screenPoint[axis] - r.min[axis]) / length);
    // Right to left over x 100..300, a touch at 150 gives 0.25, flipped to 0.75.
    if (Reversed(direction)) t = 1.0f - t;
    setNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEvent& event) {
    // Marked used even when greyed out, so elements below do not get the touch.
    event.used = true;
    if (CanInteract()) SetFromPointer(event.position);
}

void Slider::OnPointerDrag(PointerEvent& event) {
    event.used = true;
    if (CanInteract()) SetFromPointer(event.position);
}

void Slider::UpdateVisuals() {
    const int axis = AxisOf(direction);
    const float t = normalizedValue();
    const bool reversed = Reversed(direction);
    // Only the slider's axis is written; the other keeps the scene's layout. Reversed at 0.3, the
    // fill spans 0.7..1 and the handle sits at 0.7.
    if (fillRect && Object::IsAlive(fillRect)) {
        fillRect->anchorMin[axis] = reversed ? 1.0f - t : 0.0f;
        fillRect->anchorMax[axis] = reversed ? 1.0f : t;
    }
    if (handleRect && Object::IsAlive(handleRect)) {
        const float at = reversed ? 1.0f - t : t;
        handleRect->anchorMin[axis] = at;
        handleRect->anchorMax[axis] = at;
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Slider, "Slider")
