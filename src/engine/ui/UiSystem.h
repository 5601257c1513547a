// The UI's frame-level services: the screen size every canvas scales to, the list of
// canvases, and the draw lists the renderer's UI pass draws (step 6 of the frame,
// engine/app/MainLoop.h), one list per root canvas in drawing order.
//
//   std::vector<engine::DrawList2D> lists;      // kept by the renderer between frames
//   engine::UiSystem::BuildAll(lists);          // then draw lists[0], lists[1], ... in order
#pragma once
#include "engine/math/Math.h"

#include <vector>

namespace engine {

class Canvas;
class DrawList2D;

class UiSystem {
public:
    // Screen pixels; the platform calls it at start-up and on every window resize.
    static void SetScreenSize(int width, int height);
    static Vec2 screenSize();

    // The player's UI size, a factor on every root canvas's scale (1: as laid out). A larger
    // factor draws everything bigger and leaves the canvases fewer reference pixels, so
    // anchored panels keep to their edges. Clamped to kMinUserScale .. kMaxUserScale; a value
    // that is not a number leaves the factor as it was.
    static void SetUserScale(float factor);
    static float userScale();
    static constexpr float kMinUserScale = 0.8f;
    static constexpr float kMaxUserScale = 1.5f;

    // Active root canvases by sortOrder (lowest first), equal orders in creation order.
    static std::vector<Canvas*> RootCanvases();

    // One list per active root canvas, in drawing order; `lists` is resized to fit and each
    // list cleared before it is filled (their storage is reused from frame to frame).
    static void BuildAll(std::vector<DrawList2D>& lists);
    // Everything in one list, canvases in drawing order.
    static void BuildAll(DrawList2D& list);

private:
    friend class Canvas;
    static void Register(Canvas& canvas);
    static void Unregister(Canvas& canvas);
};

}  // namespace engine
