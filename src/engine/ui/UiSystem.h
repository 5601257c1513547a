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

    // The player's UI size, a factor on the scale of every root canvas that follows it
    // (Canvas::followUserScale). A smaller factor draws those canvases smaller and gives
    // them more reference pixels, so anchored elements move toward their edges and the
    // middle of the screen clears. Never above 1: the screens are laid out to fill the
    // reference area, and a larger factor would push their edges off the screen. Clamped
    // to kMinUserScale .. kMaxUserScale; a value that is not a number leaves it as it was.
    static void SetUserScale(float factor);
    static float userScale();
    static constexpr float kMinUserScale = 0.7f;
    static constexpr float kMaxUserScale = 1.0f;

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
