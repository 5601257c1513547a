// The root of a UI tree. Its rectangle is the whole screen; everything below it is laid out
// in reference pixels (referenceResolution, 1280 x 720 by default: a phone in landscape) and
// scaled to the screen by one factor:
//
//   scale = 2 ^ Lerp(log2(screen.x / reference.x), log2(screen.y / reference.y), matchWidthOrHeight)
//
// matchWidthOrHeight 0 follows the width, 1 the height; the default 0.5 takes the geometric
// mean of the two ratios, so a screen twice as wide but as tall as the reference scales by
// 1.41 rather than 1.5, and neither a tall nor a wide screen crowds the corners. A screen with
// the reference's shape (1920 x 1080) scales by the plain ratio (1.5). The player's UI size
// (UiSystem::SetUserScale, at most 1) multiplies the result on canvases that follow it: a
// HUD anchored to the screen's corners shrinks toward them and leaves more of the view free,
// while a screen of full-size panels laid for the whole reference area (followUserScale
// false) keeps filling the screen.
//
// Drawing: BuildDrawList walks the active objects below the canvas in hierarchy order, a
// parent before its children, earlier siblings before later ones (so later siblings are
// on top), and appends each element's triangles. Canvases draw by sortOrder, lowest first
// (engine/ui/UiSystem.h). A Canvas inside another canvas is an ordinary UI object of the
// outer one.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/UiRect.h"

namespace engine {

class DrawList2D;

class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{1280.0f, 720.0f};   // reference pixels
    float matchWidthOrHeight = 0.5f;              // 0: width, 1: height, between: log mix
    int sortOrder = 0;                            // higher draws later, on top, and is hit first
    bool followUserScale = true;                  // the player's UI size applies here
    // Screen pixels; set by UiSystem::SetScreenSize (the platform), 1280 x 720 headless.
    Vec2 screenSize{1280.0f, 720.0f};

    static void Reflect(Reflector<Canvas>& r);

    // Screen pixels per reference pixel, the player's UI size included.
    float scaleFactor() const;
    Rect screenRect() const { return {Vec2(0), screenSize}; }

    // Appends the triangles of every visible element below this canvas, in screen pixels.
    void BuildDrawList(DrawList2D& out) const;

    // The outermost active-or-not canvas on `object` or above it; null when there is none.
    static Canvas* RootOf(const GameObject& object);
    // True when no canvas sits above this one.
    bool isRoot() const;

protected:
    void OnCreate() override;
    // Pointer routing runs on the first canvas tick of the frame (engine/ui/UiEvents.h).
    void OnFrame() override;
    void OnDestroy() override;
};

}  // namespace engine
