// The rectangle of a UI object, placed inside its parent's rectangle by anchors.
//
// The anchors are fractions (0..1) of the parent rectangle; where anchorMin and anchorMax
// differ on an axis the rectangle stretches with the parent on that axis. sizeDelta is added
// to the anchored span, and anchoredPosition moves the pivot away from the point the pivot
// picks between the anchors. sizeDelta and anchoredPosition are reference pixels of the
// canvas (engine/ui/Canvas.h), so a layout made for 1280 x 720 keeps its proportions on
// any screen.
//
//   centred 200 x 100 button:   anchors (0.5, 0.5)..(0.5, 0.5), sizeDelta (200, 100)
//   full-width bar, 80 high:    anchors (0, 1)..(1, 1), pivot (0.5, 1), sizeDelta (0, 80)
//
// The object's Transform does not place UI objects. Its local z angle turns what the object
// and its children draw about the pivot (needles, a steering wheel); touches are still taken
// by the unturned rectangle. UI objects do not scale.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {

class Canvas;

// A rectangle in screen pixels, origin bottom-left, y up.
struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    // Edges count as inside on the low side only, so two rectangles that share an edge never
    // both take a touch on it.
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};            // 0..1 of this rectangle
    Vec2 sizeDelta{100.0f, 100.0f};    // reference pixels
    Vec2 anchoredPosition{0.0f};       // reference pixels

    static void Reflect(Reflector<UiRect>& r);

    // Screen pixels. The canvas's own rectangle is the whole screen.
    Rect WorldRect() const;
    bool Contains(Vec2 screenPoint) const { return WorldRect().Contains(screenPoint); }

    // Stretches over the whole parent rectangle.
    void Stretch();
    // The outermost canvas above (or on) this object; null when there is none.
    Canvas* canvas() const;

    // The rectangle this one is placed in: the parent's, or the screen for the canvas.
    Rect ParentRect() const;

protected:
    bool ticks() const override { return false; }
};

// The UiRect of `object`, added when it has none: every UI element sits on one.
UiRect& EnsureUiRect(GameObject& object);

}  // namespace engine
