// What the UI elements that draw (Image, RawImage, Text) share: a colour, whether touches
// can land on them, and the Draw call the canvas makes while it walks its tree.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

class DrawList2D;

// What a canvas hands each element while it builds its draw list.
struct UiDrawContext {
    DrawList2D& list;
    float alpha = 1.0f;   // product of the PanelGroups above, 0..1
    float scale = 1.0f;   // screen pixels per reference pixel
    Vec4 clip{0};         // screen pixels (min x, min y, max x, max y); zero: none
};

class UiGraphic : public Behaviour {
public:
    Color color = Color::White();
    // A touch on a raycast target goes to it (and up its parents to the first Button,
    // Slider or EventTrigger); a touch passes through a graphic that is not one.
    bool raycastTarget = true;
    // Set by a Button that tints this graphic; multiplies `color`. Not saved.
    Color tint = Color::White();

    static void Reflect(Reflector<UiGraphic>& r);

    UiRect* rect() const { return GetComponent<UiRect>(); }
    // The colour the vertices get: colour x tint, alpha also x the panel alpha.
    Color VertexColor(float panelAlpha) const;

    virtual void Draw(UiDrawContext& context) = 0;

protected:
    void OnCreate() override { EnsureUiRect(gameObject()); }
    bool ticks() const override { return false; }
};

}  // namespace engine
