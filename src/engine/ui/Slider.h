// A value between minValue and maxValue picked by dragging along the slider's rectangle:
// a touch that goes down on it sets the value under the finger, and dragging follows the
// finger (also outside the rectangle, clamped to the ends). The fill rectangle's anchors
// span from the start to the value, the handle's anchors sit at the value, so the scene
// lays both out once and the slider moves them.
//
// A change calls the bound operation with the new value (a whole number when wholeNumbers,
// else a number), then the listeners:
//   { "type": "Slider", "fields": { "target": {"ref": 7},
//       "onValueChanged": "MusicPlayer.SetVolume", "minValue": 0, "maxValue": 1 } }
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerTarget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public PointerTarget {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    bool interactable = true;
    UiRect* fillRect = nullptr;     // anchors set from the start to the value
    UiRect* handleRect = nullptr;   // anchors set at the value
    GameObject* target = nullptr;
    // "ComponentType.OperationName" called with the new value; empty: listeners only.
    std::string onValueChanged;
    std::vector<std::function<void(float)>> valueChangedListeners;

    static void Reflect(Reflector<Slider>& r);

    float value() const { return value_; }
    // Clamped (and rounded for whole numbers); a change calls the binding and listeners.
    void SetValue(float v);
    // The same without telling anyone (restoring a stored setting).
    void SetValueWithoutNotify(float v);
    // 0 at the start of the direction, 1 at its end.
    float normalizedValue() const;
    void setNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    bool CanInteract() const;

protected:
    void OnEnable() override { UpdateVisuals(); }
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerDrag(PointerEvent& event) override;

private:
    float Constrain(float v) const;
    void SetFromPointer(Vec2 screenPoint);
    void UpdateVisuals();

    float value_ = 0.0f;
};

}  // namespace engine
