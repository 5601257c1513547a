// Settings for a whole subtree of the UI at once: a fade, a switch for the controls in it,
// and whether touches may land in it at all. Groups nest: alphas multiply, and any group
// above that says no wins.
//
//   alpha 0 hides the subtree (nothing of it is drawn) but does not stop touches on it; a
//   hidden dialog also sets blocksPointer = false (or deactivates its object).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class GameObject;

class PanelGroup : public Behaviour {
public:
    float alpha = 1.0f;         // 0..1, multiplies every colour below
    bool interactable = true;   // false: Buttons, Sliders and EventTriggers below act greyed out
    bool blocksPointer = true;  // false: touches pass through everything below

    static void Reflect(Reflector<PanelGroup>& r);

    // Over the enabled groups on `object` and above it.
    static float EffectiveAlpha(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);
    static bool AllowsPointer(const GameObject& object);

protected:
    void OnCreate() override;
    bool ticks() const override { return false; }
};

}  // namespace engine
