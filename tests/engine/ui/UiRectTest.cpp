/*
 * Checks how anchors, pivot, size and offset turn into screen rectangles, and how a canvas chooses
 * the scale between its 1280 x 720 layout and the real screen. The tests write fields on a
 * rectangle or canvas and read the result at once, without running a frame. Expected rectangles
 * are in screen pixels with y growing upward, while the fields are in canvas units, so at 1920 x
 * 1080 the numbers differ by 1.5. Screen size and the player's UI scale are shared by all canvases
 * and not held by one.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "UiScene.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::UiRect;
using engine::Vec2;

namespace {

// Compares the sides one by one with a small tolerance for float rounding, so a failure names the
// side that is off as well as the case.
void ExpectRect(const Rect& got, const Rect& want, const std::string& what) {
    EXPECT_NEAR(got.min.x, want.min.x, 0.01f) << what;
    EXPECT_NEAR(got.min.y, want.min.y, 0.01f) << what;
    EXPECT_NEAR(got.max.x, want.max.x, 0.01f) << what;
    EXPECT_NEAR(got.max.y, want.max.y, 0.01f) << what;
}

TEST(UiRect, AnchorsPivotAndOffsetsPlaceTheRectangleOnScreen) {
    struct Case {
        const char* what;
        int screenW, screenH;
        Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect want;   // screen pixels
    };
    // The size is the anchors' span of the parent plus sizeDelta, and the pivot is the point of
    // the rectangle that sits at the anchor plus the position. For the thumb button the right edge
    // is 1280 - 20 = 1260 and the left edge 1260 - 88 = 1172. The left column is 720 - 100 = 620
    // high and centred, so it runs from 50 to 670.
    const Case cases[] = {
        {"centred", 1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {{540, 310}, {740, 410}}},
        {"centred, 1080p", 1920, 1080, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {{810, 465}, {1110, 615}}},
        {"pivot at its corner", 1280, 720, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0, 0}, {{640, 360}, {840, 460}}},
        {"stretch with a margin", 1280, 720, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {{20, 20}, {1260, 700}}},
        {"stretch with a margin, 1080p", 1920, 1080, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {{30, 30}, {1890, 1050}}},
        {"bottom-right thumb button", 1280, 720, {1, 0}, {1, 0}, {1, 0}, {88, 88}, {-20, 20}, {{1172, 20}, {1260, 108}}},
        {"bottom-right thumb button, 1080p", 1920, 1080, {1, 0}, {1, 0}, {1, 0}, {88, 88}, {-20, 20}, {{1758, 30}, {1890, 162}}},
        {"top-left label", 1280, 720, {0, 1}, {0, 1}, {0, 1}, {300, 60}, {10, -10}, {{10, 650}, {310, 710}}},
        {"top bar stretched across", 1280, 720, {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {{0, 640}, {1280, 720}}},
        {"top bar stretched across, 1080p", 1920, 1080, {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {{0, 960}, {1920, 1080}}},
        {"left column stretched up", 1280, 720, {0, 0}, {0, 1}, {0, 0.5f}, {120, -100}, {0, 0}, {{0, 50}, {120, 670}}},
    };
    for (const Case& c : cases) {
        uitest::UiScene ui(c.screenW, c.screenH);
        UiRect& r = engine::EnsureUiRect(ui.world.Object("Element", {}, &ui.canvas->transform()));
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.sizeDelta = c.sizeDelta;
        r.anchoredPosition = c.position;
        ExpectRect(r.WorldRect(), c.want, c.what);
    }
}

TEST(UiRect, ANestedRectangleIsPlacedInItsParentsRectangle) {
    uitest::UiScene ui(1920, 1080);
    engine::GameObject& panel = ui.Box("Panel", {100, 100, 400, 200});   // 150..750 x 150..450 on screen
    engine::GameObject& inner = ui.Box("Inner", {0, 0, 0, 0}, &panel);
    UiRect& r = *inner.GetComponent<UiRect>();
    r.Stretch();
    r.pivot = {0.5f, 0.5f};
    // A stretched rectangle takes sizeDelta off its parent's size: 20 units less with a centred
    // pivot is 10 on each side, or 15 screen pixels at this scale.
    r.sizeDelta = {-20, -20};
    ExpectRect(r.WorldRect(), {{165, 165}, {735, 435}}, "stretched inside the panel with a 10 px margin");
    r.anchorMin = r.anchorMax = {1, 1};
    r.pivot = {1, 1};
    // With anchors and pivot all in the top-right corner, the box grows down and left from (750,
    // 450) by 50 * 1.5 = 75 pixels.
    r.sizeDelta = {50, 50};
    ExpectRect(r.WorldRect(), {{675, 375}, {750, 450}}, "in the panel's top-right corner");
    ExpectRect(ui.canvas->GetComponent<UiRect>()->WorldRect(), {{0, 0}, {1920, 1080}}, "the canvas is the screen");
}

TEST(Canvas, ScaleFollowsWidthHeightOrTheirLogarithmicMix) {
    struct Case {
        int screenW, screenH;
        float match;
        float want;
    };
    // Match 0 takes the width's ratio, 1 the height's, and values between mix their logarithms.
    // For 2560 x 720 the ratios are 2 and 1, so half and half gives the square root of 2 and not
    // the average 1.5. Where both ratios agree, the match makes no difference.
    const Case cases[] = {
        {1280, 720, 0.5f, 1.0f},    {1920, 1080, 0.5f, 1.5f},   {640, 360, 0.5f, 0.5f},
        {2560, 720, 0.0f, 2.0f},    {2560, 720, 1.0f, 1.0f},    {2560, 720, 0.5f, std::sqrt(2.0f)},
        {2400, 1080, 0.5f, std::sqrt(2400.0f / 1280.0f * 1.5f)},   // a 20:9 phone
    };
    for (const Case& c : cases) {
        uitest::UiScene ui(c.screenW, c.screenH);
        ui.canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(ui.canvas->scaleFactor(), c.want, 1e-4f) << c.screenW << "x" << c.screenH << " match " << c.match;
    }
}

// The player's UI size shrinks a canvas about its anchors: a key in a corner stays in it and
// the middle of the screen clears; a canvas of full-screen panels does not follow it, and
// the size never grows past the layout.
TEST(Canvas, ThePlayersUiSizeShrinksEverythingTowardItsAnchors) {
    uitest::UiScene ui(1920, 1080);
    UiRect& corner = *ui.Box("Corner", {10, 10, 100, 100}).GetComponent<UiRect>();
    UiRect& right = engine::EnsureUiRect(ui.world.Object("Right", {}, &ui.canvas->transform()));
    right.anchorMin = right.anchorMax = right.pivot = {1, 1};
    right.sizeDelta = {88, 88};
    // The player's scale multiplies the canvas's own: 1.5 * 0.8 = 1.2. The corner box then runs
    // from 10 * 1.2 = 12 to 110 * 1.2 = 132, and the key measures 88 * 1.2 = 105.6.
    engine::UiSystem::SetUserScale(0.8f);
    EXPECT_NEAR(ui.canvas->scaleFactor(), 1.2f, 1e-5f);
    ExpectRect(corner.WorldRect(), {{12, 12}, {132, 132}}, "bottom-left box");
    ExpectRect(right.WorldRect(), {{1920 - 105.6f, 1080 - 105.6f}, {1920, 1080}}, "top-right key");
    ui.canvas->followUserScale = false;
    EXPECT_NEAR(ui.canvas->scaleFactor(), 1.5f, 1e-5f);
    engine::UiSystem::SetUserScale(1.3f);
    EXPECT_FLOAT_EQ(engine::UiSystem::userScale(), engine::UiSystem::kMaxUserScale);
    engine::UiSystem::SetUserScale(0.1f);
    EXPECT_FLOAT_EQ(engine::UiSystem::userScale(), engine::UiSystem::kMinUserScale);
    // Follows the clamp to the minimum, so the value that must survive is that minimum.
    engine::UiSystem::SetUserScale(std::nanf(""));
    EXPECT_FLOAT_EQ(engine::UiSystem::userScale(), engine::UiSystem::kMinUserScale) << "not a number: unchanged";
    // The scale is static and outlives this scene; left at the minimum it would shrink the
    // canvases of later tests.
    engine::UiSystem::SetUserScale(1.0f);
}

TEST(Canvas, ANewScreenSizeReachesCanvasesAlreadyMade) {
    uitest::UiScene ui;
    UiRect& r = *ui.Box("Box", {0, 0, 100, 100}).GetComponent<UiRect>();
    // Set after the canvas and box exist, so the scale must be worked out from the current size:
    // 100 units become 150 pixels.
    engine::UiSystem::SetScreenSize(1920, 1080);
    ExpectRect(r.WorldRect(), {{0, 0}, {150, 150}}, "after the resize");
    EXPECT_EQ(ui.canvas->screenSize, Vec2(1920, 1080));
}

TEST(UiRect, TouchesOnASharedEdgeBelongToOneRectangleOnly) {
    const Rect left{{0, 0}, {100, 100}}, right{{100, 0}, {200, 100}};
    const Vec2 points[] = {{100, 50}, {99.9f, 50}, {0, 0}, {150, 99.99f}};
    // Exactly one of the two may contain each point. The lower and left edges belong to a
    // rectangle, the upper and right ones do not, so (100, 50) is in the right one only and a
    // touch there cannot hit both.
    for (Vec2 p : points) EXPECT_NE(left.Contains(p), right.Contains(p)) << p.x << ", " << p.y;
    EXPECT_FALSE(left.Contains({50, 100})) << "the top edge is outside";
}

}  // namespace
