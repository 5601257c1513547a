// A rectangle of colour, or a texture tinted by the colour, optionally only partly filled:
// gauges (fuel, progress) fill along an axis, timers fill round the centre.
//
//   Horizontal  from the left edge (fillOrigin 0) or the right edge (1)
//   Vertical    from the bottom edge (0) or the top edge (1)
//   Radial360   round the centre starting at the bottom (0), right (1), top (2) or left (3)
//               edge's midpoint, clockwise unless fillClockwise is false
//
// The filled part keeps the texture where it was: a half-filled bar shows the left half of
// its picture, not the whole picture squeezed.
#pragma once
#include "engine/ui/UiGraphic.h"

namespace engine {

class Texture;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public UiGraphic {
public:
    Texture* texture = nullptr;   // null: plain colour
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;            // 0..1

    static void Reflect(Reflector<Image>& r);

    void Draw(UiDrawContext& context) override;
    // The same geometry for a rectangle given in screen pixels.
    void DrawInto(UiDrawContext& context, const Rect& rect) const;
};

}  // namespace engine
