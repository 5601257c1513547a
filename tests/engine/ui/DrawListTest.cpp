/*
 * Builds small UI trees, draws them and checks the vertices, triangles and texture commands that
 * come out. Most tests set fields on an element and call Draw again, which picks up the new
 * values; the test with two canvases uses BuildAll, which gives one list per canvas. Whole quads
 * take four vertices each and arrive in draw order, so an element is found by its offset in the
 * list. Filled images are measured by bounds, angles and covered area instead. Positions are in
 * screen pixels with y pointing up.
 */
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/RawImage.h"
#include "UiScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Color;
using engine::FillMethod;
using engine::Image;
using engine::Vec2;

namespace {

TEST(ImageFill, AHalfLinearFillCoversHalfTheRectFromItsOrigin) {
    struct Case {
        FillMethod method;
        int origin;
        Vec2 wantMin, wantMax;   // screen pixels; the image spans 100..300 x 100..200
        Vec2 uvMin, uvMax;
    };
    // Origin 0 is the left or lower side, 1 the right or upper one. Half of the 200 px width is
    // 100, so a horizontal fill spans x 100..200 from the left or 200..300 from the right, and the
    // uv range is cut to the same half.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, {100, 100}, {200, 200}, {0, 0}, {0.5f, 1}},
        {FillMethod::Horizontal, 1, {200, 100}, {300, 200}, {0.5f, 0}, {1, 1}},
        {FillMethod::Vertical, 0, {100, 100}, {300, 150}, {0, 0}, {1, 0.5f}},
        {FillMethod::Vertical, 1, {100, 150}, {300, 200}, {0, 0.5f}, {1, 1}},
    };
    for (const Case& c : cases) {
        uitest::UiScene ui;
        Image& image = ui.Add<Image>("Gauge", {100, 100, 200, 100});
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = 0.5f;
        const engine::DrawList2D list = ui.Draw();
        const std::string what = std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin);
        const uitest::Bounds b = uitest::BoundsOf(list);
        EXPECT_EQ(b.min, c.wantMin) << what;
        EXPECT_EQ(b.max, c.wantMax) << what;
        // The bounds alone would miss a hole or an overlap; the area, 10000 square pixels here,
        // shows both.
        EXPECT_FLOAT_EQ(uitest::CoveredArea(list), 200.0f * 100.0f / 2) << what;
        // Starts inside out, min at 1 and max at 0, so that uvs within 0..1 replace both.
        Vec2 uvMin(1), uvMax(0);
        for (const auto& v : list.vertices) {
            uvMin = glm::min(uvMin, v.uv);
            uvMax = glm::max(uvMax, v.uv);
        }
        EXPECT_EQ(uvMin, c.uvMin) << what << ": the picture stays in place, not squeezed";
        EXPECT_EQ(uvMax, c.uvMax) << what;
    }
}

TEST(ImageFill, ARadialFillIsAFanOverTheSweptAngleOnly) {
    struct Case {
        const char* what;
        Vec2 size;          // reference pixels, centred on (640, 360)
        int origin;         // bottom, right, top, left
        bool clockwise;
        float amount;
        float fromDeg, toDeg;   // the swept angles, counter-clockwise from +x
    };
    // fromDeg is the smaller angle, not the place where the fill begins: a clockwise fill runs
    // towards smaller angles. From the top (90) a clockwise quarter ends at 0, giving 0..90; from
    // the bottom (270) an eighth ends at 225; from the left (180) three quarters end at -90.
    const Case cases[] = {
        {"quarter from the top, clockwise", {200, 100}, 2, true, 0.25f, 0, 90},
        {"quarter from the top, counter-clockwise", {200, 100}, 2, false, 0.25f, 90, 180},
        {"eighth from the bottom, clockwise", {100, 100}, 0, true, 0.125f, 225, 270},
        {"half from the right, counter-clockwise", {100, 100}, 1, false, 0.5f, 0, 180},
        {"three quarters from the left, clockwise", {160, 100}, 3, true, 0.75f, -90, 180},
    };
    for (const Case& c : cases) {
        uitest::UiScene ui;
        // The corner follows from the size to keep the centre at (640, 360): 200 x 100 starts at
        // (540, 310).
        Image& image = ui.Add<Image>("Timer", {640 - c.size.x / 2, 360 - c.size.y / 2, c.size.x, c.size.y});
        image.fillMethod = FillMethod::Radial360;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.fillAmount = c.amount;
        const engine::DrawList2D list = ui.Draw();
        ASSERT_FALSE(list.indices.empty()) << c.what;

        // The whole sweep is covered, nothing outside it: the area of a sweep between edge
        // midpoints is that fraction of the rectangle.
        EXPECT_NEAR(uitest::CoveredArea(list), c.size.x * c.size.y * c.amount, 0.5f) << c.what;
        for (std::size_t t = 0; t < list.indices.size() / 3; ++t) {
            // The area is signed, so a triangle wound the other way would come out negative.
            EXPECT_GT(uitest::TriangleArea(list, t), 0.0f) << c.what << ": every triangle counter-clockwise";
        }
        float lo = 1e9f, hi = -1e9f;
        for (const auto& v : list.vertices) {
            const Vec2 d = v.position - Vec2(640, 360);
            // The centre has no direction: atan2(0, 0) gives 0, which would fail a range such as
            // 225..270.
            if (glm::length(d) < 1e-3f) continue;   // the fan's centre
            // atan2 gives -180..180, so whole turns are added or taken away until the angle fits
            // the case's range: straight down is -90 and becomes 270 for the range 225..270. The
            // small slack keeps a vertex on the edge of the range from being moved a full turn by
            // rounding.
            float a = std::atan2(d.y, d.x) * engine::kRadToDeg;
            while (a < c.fromDeg - 1e-2f) a += 360.0f;
            while (a > c.toDeg + 1e-2f) a -= 360.0f;
            lo = std::min(lo, a);
            hi = std::max(hi, a);
            EXPECT_GE(a, c.fromDeg - 1e-2f) << c.what;
            EXPECT_LE(a, c.toDeg + 1e-2f) << c.what;
        }
        EXPECT_NEAR(lo, c.fromDeg, 1e-2f) << c.what << ": the fan starts at the origin";
        EXPECT_NEAR(hi, c.toDeg, 1e-2f) << c.what << ": and ends at the filled amount";
    }
}

TEST(ImageFill, EmptyAndFullFillsDrawNothingAndTheWholeRect) {
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360}) {
        uitest::UiScene ui;
        Image& image = ui.Add<Image>("Gauge", {0, 0, 100, 50});
        image.fillMethod = m;
        image.fillAmount = 0.0f;
        // Nothing filled has to mean no triangles at all, not triangles of zero size.
        EXPECT_TRUE(ui.Draw().indices.empty()) << static_cast<int>(m);
        image.fillAmount = 1.0f;
        // The full 100 x 50 rectangle is 5000, whichever method fills it.
        EXPECT_FLOAT_EQ(uitest::CoveredArea(ui.Draw()), 5000.0f) << static_cast<int>(m);
    }
}

TEST(RawImage, DrawsItsTextureThroughItsUvWindow) {
    // This screen is 1.5 times the 1280 x 720 of the other layouts, so the rectangle from (100,
    // 500) to (500, 650) lands on (150, 750) to (750, 975).
    uitest::UiScene ui(1920, 1080);
    auto texture = engine::Texture::Solid(Color::White(), "mirror");
    auto& raw = ui.Add<engine::RawImage>("Mirror", {100, 500, 400, 150});
    // The RawImage gets a bare pointer, so the local owner has to stay alive while the list is
    // drawn and checked.
    raw.texture = texture.get();
    // The window starts at u = 1 and is -1 wide, so the left edge samples u = 1 and the right edge
    // 1 - 1 = 0. Vertex 0 is the lower left corner and vertex 2 the upper right.
    raw.uvRect = {1, 0, -1, 1};   // mirrored left to right
    const engine::DrawList2D list = ui.Draw();
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, texture.get());
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].position, Vec2(150, 750));
    EXPECT_EQ(list.vertices[0].uv, Vec2(1, 0));
    EXPECT_EQ(list.vertices[2].position, Vec2(750, 975));
    EXPECT_EQ(list.vertices[2].uv, Vec2(0, 1));
}

TEST(CanvasDrawing, ParentsDrawFirstThenChildrenInSiblingOrderAndCanvasesBySortOrder) {
    uitest::UiScene ui;
    // One colour per element, so the first vertex of a quad tells whose quad it is.
    const Color red(1, 0, 0), green(0, 1, 0), blue(0, 0, 1), grey(0.5f, 0.5f, 0.5f);
    Image& back = ui.Add<Image>("Back", {0, 0, 400, 400});
    back.color = red;
    // Added before Front and nested in Back, so the expected order is Back, Child, Front at vertex
    // offsets 0, 4 and 8.
    ui.Add<Image>("Child", {10, 10, 50, 50}, &back.gameObject()).color = green;
    ui.Add<Image>("Front", {0, 0, 100, 100}).color = blue;
    ui.Add<Image>("Hidden", {0, 0, 100, 100}).gameObject().SetActive(false);

    engine::GameObject& overlayRoot = ui.world.Object("Overlay");
    auto& overlay = overlayRoot.AddComponent<engine::Canvas>();
    overlay.sortOrder = 5;
    ui.Add<Image>("Dim", {0, 0, 1280, 720}, &overlayRoot).color = grey;
    // Below the overlay's 5, so this canvas comes first in the lists.
    ui.canvas->sortOrder = 1;

    std::vector<engine::DrawList2D> lists;
    engine::UiSystem::BuildAll(lists);
    ASSERT_EQ(lists.size(), 2u);
    ASSERT_EQ(lists[0].vertices.size(), 12u) << "three quads; the inactive one is left out";
    EXPECT_EQ(lists[0].vertices[0].color, red);
    EXPECT_EQ(lists[0].vertices[4].color, green);
    EXPECT_EQ(lists[0].vertices[8].color, blue);
    ASSERT_EQ(lists[1].vertices.size(), 4u);
    EXPECT_EQ(lists[1].vertices[0].color, grey) << "the higher sort order draws last";

    // Now below the other canvas's 1, so the two lists swap places. The vector is passed in again
    // still full; grey at index 0 also shows that BuildAll does not append behind the old lists.
    overlay.sortOrder = 0;
    engine::UiSystem::BuildAll(lists);
    EXPECT_EQ(lists[0].vertices[0].color, grey);
}

TEST(PanelGroup, AlphaMultipliesIntoEveryColourBelowAndZeroHidesThem) {
    uitest::UiScene ui;
    engine::GameObject& dialog = ui.Box("Dialog", {0, 0, 600, 400});
    auto& group = dialog.AddComponent<engine::PanelGroup>();
    ui.Add<Image>("Card", {0, 0, 600, 400}, &dialog).color = Color(1, 1, 1, 0.8f);
    engine::GameObject& row = ui.Box("Row", {0, 0, 600, 100}, &dialog);
    // A group inside a group: Ok is scaled by both alphas, Card by the dialog's alone, and Outside
    // by neither.
    row.AddComponent<engine::PanelGroup>().alpha = 0.5f;
    ui.Add<Image>("Ok", {0, 0, 100, 100}, &row);
    ui.Add<Image>("Outside", {700, 0, 100, 100}).color = Color(0, 0, 1, 1);

    struct Case {
        float alpha;
        std::vector<float> want;   // vertex alpha per quad: Card, Ok, Outside
    };
    // At 0.5, Card becomes 0.8 * 0.5 = 0.4 and Ok 0.5 * 0.5 = 0.25. At 0 both leave the list
    // instead of being drawn transparent, so Outside is the single quad expected.
    const Case cases[] = {{1.0f, {0.8f, 0.5f, 1.0f}}, {0.5f, {0.4f, 0.25f, 1.0f}}, {0.0f, {1.0f}}};
    for (const Case& c : cases) {
        group.alpha = c.alpha;
        const engine::DrawList2D list = ui.Draw();
        // Has to stop the test on a mismatch, because want[i / 4] below is indexed by the vertex
        // count.
        ASSERT_EQ(list.vertices.size(), c.want.size() * 4) << "alpha " << c.alpha;
        for (std::size_t i = 0; i < list.vertices.size(); ++i) {
            EXPECT_FLOAT_EQ(list.vertices[i].color.a, c.want[i / 4]) << "alpha " << c.alpha << " vertex " << i;
        }
    }
    // Set to a value that would show: if the disabled group still counted, Card would be 0.4
    // instead of 0.8.
    group.alpha = 0.5f;
    group.setEnabled(false);
    EXPECT_FLOAT_EQ(ui.Draw().vertices[0].color.a, 0.8f) << "a disabled group changes nothing";
}

TEST(ButtonTint, TheButtonsImageShowsNormalPressedAndDisabledColours) {
    uitest::UiScene ui;
    Image& image = ui.Add<Image>("Horn", {100, 100, 100, 100});
    image.color = Color(0, 0.5f, 1, 1);
    auto& button = image.gameObject().AddComponent<engine::Button>();
    // The button's colour multiplies the Image's channel by channel: held, (0, 0.5, 1) * 0.5 gives
    // (0, 0.25, 0.5); disabled, just the alpha is halved.
    button.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    button.disabledColor = Color(1, 1, 1, 0.5f);

    EXPECT_EQ(ui.Draw().vertices[0].color, Color(0, 0.5f, 1, 1)) << "normal";
    // The point lies inside the image's 100..200 square, and the Up below uses the same pointer
    // number to end this press.
    ui.Down(1, {150, 150});
    EXPECT_EQ(ui.Draw().vertices[0].color, Color(0, 0.25f, 0.5f, 1)) << "held";
    ui.Up(1);
    EXPECT_EQ(ui.Draw().vertices[0].color, Color(0, 0.5f, 1, 1)) << "released";
    button.interactable = false;
    EXPECT_EQ(ui.Draw().vertices[0].color, Color(0, 0.5f, 1, 0.5f)) << "greyed out";
    EXPECT_EQ(image.color, Color(0, 0.5f, 1, 1)) << "the Image's own colour is kept";
}

}  // namespace

TEST(CanvasDrawing, ALocalZTurnRotatesTheSubtreeAboutEachPivotInTurn) {
    uitest::UiScene ui;
    // A needle 100 x 20 with its pivot at its left end, and a tip mark at its right end.
    auto& needle = ui.Add<engine::Image>("Needle", {600, 350, 100, 20});
    // The position stays (600, 350) but now marks the middle of the left edge, so before the turn
    // the needle spans y 340..360, and the tip, placed from its lower left corner, is centred on
    // (695, 350).
    needle.gameObject().GetComponent<engine::UiRect>()->pivot = {0, 0.5f};
    auto& tip = ui.Add<engine::Image>("Tip", {90, 5, 10, 10}, &needle.gameObject());

    needle.transform().setLocalEulerAngles({0, 0, 90});   // counter-clockwise: the needle points up
    engine::DrawList2D list = ui.Draw();
    const uitest::Bounds all = uitest::BoundsOf(list);
    EXPECT_NEAR(all.min.x, 590, 1e-3);   // the pivot (600, 350) stays; 20 px wide across x
    EXPECT_NEAR(all.max.x, 610, 1e-3);
    EXPECT_NEAR(all.min.y, 350, 1e-3);
    EXPECT_NEAR(all.max.y, 450, 1e-3);
    // The 6 skips the needle's two triangles, three indices each, and leaves the tip's quad.
    const uitest::Bounds tipBox = uitest::BoundsOf(list, 6);   // the child's quad follows the turn
    EXPECT_NEAR(tipBox.min.y, 440, 1e-3);
    EXPECT_NEAR(tipBox.max.y, 450, 1e-3);
    EXPECT_GT(uitest::TriangleArea(list, 0), 0);   // still front-facing

    // The child turned too: its own turn first, about its own pivot (its lower left corner,
    // so its centre moves from (695, 350) to (690, 352.07)), then the parent's.
    tip.transform().setLocalEulerAngles({0, 0, 45});
    const uitest::Bounds turnedTip = uitest::BoundsOf(ui.Draw(), 6);
    // A 10 px square turned by 45 degrees stands on its corner, so its height is the diagonal, 10
    // * sqrt(2) or about 14.14, and half of that is 7.07. The parent's further 90 degrees do not
    // change this.
    const float half = 5.0f * std::sqrt(2.0f);
    EXPECT_NEAR(turnedTip.max.y - turnedTip.min.y, 2 * half, 1e-3);
    // Seen from the needle's pivot the tip's centre is at (90, 2.07); the parent's quarter turn
    // takes that to (-2.07, 90), which is (597.93, 440) on the screen.
    EXPECT_NEAR((turnedTip.max.y + turnedTip.min.y) * 0.5f, 440, 1e-3);
    EXPECT_NEAR((turnedTip.max.x + turnedTip.min.x) * 0.5f, 600 - 2.0711f, 1e-3);
}
