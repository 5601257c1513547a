/*
 * Turns a press and a release into a click, and keeps the Image's tint in step with the button's
 * state. Press only records the hold; Release clears it, retints, then calls Click, which asks
 * CanClick again, so a button greyed out while held does not fire. The tint is worked out afresh
 * from pressed_ and CanClick at each ApplyTint.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/PanelGroup.h"

namespace engine {

void Button::Reflect(Reflector<Button>& r) {
    r.field("interactable", &Button::interactable);
    r.field("target", &Button::target);
    r.field("operation", &Button::operation);
    r.field("argument", &Button::argument);
    r.field("image", &Button::image);
    r.field("normalColor", &Button::normalColor);
    r.field("pressedColor", &Button::pressedColor);
    r.field("disabledColor", &Button::disabledColor);
    r.operation("Click", &Button::Click);
}

bool Button::CanClick() const {
    return interactable && isActiveAndEnabled() && PanelGroup::AllowsInteraction(gameObject());
}

void Button::Press() {
    if (CanClick()) pressed_ = true;
    ApplyTint();
}

void Button::Release() {
    if (!pressed_) return;
    pressed_ = false;
    ApplyTint();
    // Last on purpose: the click may destroy this button, so no member may be touched after it.
    Click();
}

void Button::Cancel() {
    pressed_ = false;
    ApplyTint();
}

void Button::Click() {
    if (!CanClick()) return;
    // The call may destroy this button (DestroyNow) or change the listeners: work on a copy.
    std::vector<std::function<void()>> listeners = onClick;
    // With no operation bound, control goes straight to the listeners; a bound call that returns
    // false skips them.
    if (!operation.empty() && !CallBoundOperation(target, operation, std::string_view(argument),
                                                  "button " + HierarchyName(gameObject()))) {
        return;
    }
    for (const auto& listener : listeners) {
        if (listener) listener();
    }
}

// A dead `image` falls back like a null one. The result can still be null, so callers test it.
Image* Button::TintedImage() const {
    if (image && Object::IsAlive(image)) return image;
    return GetComponent<Image>();
}

Color Button::CurrentTint() const {
    if (!CanClick()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void Button::ApplyTint() {
    if (Image* img = TintedImage()) img->tint = CurrentTint();
}

void Button::OnDisable() {
    pressed_ = false;
    // Switched off, the button no longer owns the look of its Image.
    if (Image* img = TintedImage()) img->tint = Color::White();
}

void Button::OnPointerDown(PointerEvent& event) {
    Press();
    // Set even when Press refused the touch.
    event.used = true;
}

void Button::OnPointerUp(PointerEvent& event, bool over) {
    event.used = true;
    // Switched off while held: OnDisable already let it go and gave its Image back.
    if (!isActiveAndEnabled()) return;
    if (over) {
        Release();
    } else {
        Cancel();
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Button, "Button")
