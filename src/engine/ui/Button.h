// A UI button. A press followed by a release over the button is a click; a click calls the
// operation the button is bound to (by name, on the first component of that type on
// `target`) and then the listeners in `onClick`. Touches reach Press, Release and Cancel
// through UiEvents (a touch that goes down on the button and comes up over it clicks; one
// that comes up elsewhere cancels); the automation script's `press` calls them directly.
//
// The button tints its Image (`image`, or the Image on its own object): normalColor,
// pressedColor while held, disabledColor while it cannot be clicked. The tint multiplies the
// Image's own colour, so the scene's colours stay as they are.
//
// The binding comes from the scene file:
//   { "type": "Button", "fields": { "target": {"ref": 7},
//       "operation": "GameManager.TombolLampuUtama", "argument": "" } }
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerTarget.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Image;

class Button : public PointerTarget {
public:
    // False greys the button out: presses and clicks are ignored.
    bool interactable = true;
    // The object whose component gets the call.
    GameObject* target = nullptr;
    // "ComponentType.OperationName"; empty when only the listeners answer the click.
    std::string operation;
    // The operation's argument as a JSON value: "" or "null" for none, "3", "0.5",
    // "\"Satu\"", "true".
    std::string argument;
    // Code's listeners, called after the bound operation.
    std::vector<std::function<void()>> onClick;

    // The tinted Image; null: the Image on the button's own object.
    Image* image = nullptr;
    Color normalColor = Color::White();
    Color pressedColor = Color::Bytes(200, 200, 200);
    Color disabledColor = Color::Bytes(200, 200, 200, 128);

    static void Reflect(Reflector<Button>& r);

    // A finger (or the mouse, or the script) goes down on the button.
    void Press();
    // It comes up over the button: a click when the press was taken.
    void Release();
    // It comes up elsewhere, or the touch was taken away: no click.
    void Cancel();
    // The click itself, also without a press (keyboard shortcuts, tests).
    void Click();

    bool pressed() const { return pressed_; }
    // Interactable, enabled, on an active object, and no PanelGroup above says otherwise.
    bool CanClick() const;

    // The tint for the current state, and putting it on the Image (the canvas does this
    // every frame before it draws the button).
    Color CurrentTint() const;
    void ApplyTint();

protected:
    // A button switched off while held must not click when it comes back.
    void OnDisable() override;
    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event, bool over) override;

private:
    Image* TintedImage() const;

    bool pressed_ = false;
};

}  // namespace engine
