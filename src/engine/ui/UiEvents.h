// Touches into the UI. Once a frame, after the frame's input is read, every touch is routed:
//
//   Began     the raycast targets under it are found, topmost first (canvases by sortOrder,
//             then the reverse of drawing order); from each, up its parents, the first
//             Button, Slider or EventTrigger gets the down. A Button or Slider takes the
//             touch (greyed out or not, it blocks what lies below); an EventTrigger passes it
//             on unless the event was marked used; a raycast target with no control above
//             it (a panel's background) stops it. The elements that got the down keep the
//             touch until it ends.
//   Moved     the elements that hold the touch get a drag, wherever the finger is.
//   Ended     they get the up (a Button clicks when the finger is over it), then an end of
//             drag if the touch moved; a cancelled touch ends without a click. The up and the
//             end of drag reach every element that got the down, also one hidden, switched
//             off or greyed out since (a pedal hidden by a gear change under the finger),
//             so nothing held stays held with no finger on it; an element that was greyed
//             out when the touch went down gets neither.
//
// How it is driven: the main loop has no step between reading input and the frame ticks,
// so the first Canvas to tick in step 3 routes the frame's touches (later canvases find the
// frame done), headless as in a window. IsPointerOverUi answers for this frame's touches
// even when asked before that tick: a touch that began this frame and is not routed yet is
// the UI's when a raycast target lies under it.
#pragma once
#include "engine/math/Math.h"

#include <vector>

namespace engine {

class UiGraphic;

class UiEvents {
public:
    // Routes this frame's touches; once a frame (see above). Called from Canvas's frame tick.
    static void Update();

    // True while the touch belongs to the UI: it went down on a raycast target. It stays true
    // until the touch is gone, so a drag that leaves the steering wheel still belongs to it.
    static bool IsPointerOverUi(int touchId);
    // Any current touch.
    static bool IsPointerOverUi();

    // The raycast targets under a screen point, topmost first.
    static std::vector<UiGraphic*> RaycastAll(Vec2 screenPoint);
    static UiGraphic* Raycast(Vec2 screenPoint);

    // Forgets every touch (the last canvas went away).
    static void Reset();
};

}  // namespace engine
