// The UI drawn through the GPU renderer: what reaches the pixels of an offscreen frame when
// canvases are built by UiSystem each frame (as the game does).
#include "RenderFixture.h"

#include "engine/render/Draw2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

using engine::Color;
using engine::GameObject;
using engine::Vec4;
using test::Near;

namespace {

const Color kClear{0, 0, 0.2f, 1};

// A canvas whose reference pixels are the frame's pixels (160 x 120, scale 1), drawn by
// the renderer's overlay pass.
class UiPixelTest : public test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        engine::UiSystem::SetScreenSize(kWidth, kHeight);
        renderer_->overlaySource = [](std::vector<engine::DrawList2D>& lists) { engine::UiSystem::BuildAll(lists); };
        AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
        canvas_ = &world_->Object("Canvas").AddComponent<engine::Canvas>();
        canvas_->referenceResolution = {kWidth, kHeight};
    }
    void TearDown() override {
        if (renderer_) renderer_->overlaySource = nullptr;
        engine::UiSystem::SetScreenSize(1280, 720);
        RenderTest::TearDown();
    }

    // An object whose rectangle runs from (x, y) to (x + w, y + h) pixels of its parent's.
    GameObject& Box(const char* name, Vec4 xywh, GameObject* parent = nullptr) {
        GameObject& o = world_->Object(name, {}, parent ? &parent->transform() : &canvas_->transform());
        engine::UiRect& r = engine::EnsureUiRect(o);
        r.anchorMin = r.anchorMax = r.pivot = engine::Vec2(0);
        r.sizeDelta = {xywh.z, xywh.w};
        r.anchoredPosition = {xywh.x, xywh.y};
        return o;
    }

    // Pixels in [x0, x1) x [y0, y1) that differ from the clear colour.
    int Ink(int x0, int y0, int x1, int y1) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += Near(Pixel(x, y), kClear, 0.02f) ? 0 : 1;
        }
        return n;
    }

    engine::Canvas* canvas_ = nullptr;
};

}  // namespace

// Horizontal fills from the left and from the right, and a vertical one from the bottom,
// all half full: the filled half is the image's colour, the other half the background.
TEST_F(UiPixelTest, HalfFilledImageCoversHalfItsRect) {
    const struct {
        const char* name;
        engine::FillMethod method;
        int origin;
        int filledX, emptyX, filledY, emptyY;   // a pixel in each half
    } cases[] = {
        {"left", engine::FillMethod::Horizontal, 0, 50, 110, 60, 60},
        {"right", engine::FillMethod::Horizontal, 1, 110, 50, 60, 60},
        {"bottom", engine::FillMethod::Vertical, 0, 80, 80, 35, 85},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        auto& image = Box("Gauge", {40, 20, 80, 80}).AddComponent<engine::Image>();
        image.color = {1, 0, 0, 1};
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = 0.5f;
        Frame(std::string("ui-fill-") + c.name);
        EXPECT_TRUE(Near(Pixel(c.filledX, c.filledY), {1, 0, 0, 1}));
        EXPECT_TRUE(Near(Pixel(c.emptyX, c.emptyY), kClear));
        EXPECT_TRUE(Near(Pixel(20, 60), kClear)) << "outside the rect";
        // Half of the 80 x 80 rect, give or take the edge pixels.
        EXPECT_NEAR(Ink(0, 0, kWidth, kHeight), 3200, 120);
    }
}

// A group at alpha 0 draws nothing of its subtree, however deep; at 0.5 it draws half-strength.
TEST_F(UiPixelTest, PanelGroupAlphaFadesItsWholeSubtree) {
    const struct {
        float alpha;
        bool ink;
    } cases[] = {{0.0f, false}, {0.5f, true}, {1.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        Fresh();
        GameObject& panel = Box("Panel", {20, 20, 120, 80});
        panel.AddComponent<engine::PanelGroup>().alpha = c.alpha;
        panel.AddComponent<engine::Image>().color = {1, 1, 1, 1};
        GameObject& row = Box("Row", {10, 10, 100, 30}, &panel);
        row.AddComponent<engine::Image>().color = {0, 1, 0, 1};
        auto& label = Box("Label", {0, 0, 100, 30}, &row).AddComponent<engine::Text>();
        label.text = "Halo";
        label.fontSize = 24;
        label.color = {1, 0, 0, 1};
        Frame("ui-panel-alpha-" + std::to_string(static_cast<int>(c.alpha * 100)));
        EXPECT_EQ(Ink(0, 0, kWidth, kHeight) > 0, c.ink);
        if (c.alpha == 0.5f) {
            EXPECT_TRUE(Near(Pixel(25, 90), {0.5f, 0.5f, 0.6f, 1}, 0.04f)) << "white at half over the clear colour";
        }
    }
}

// Ink falls inside the label's rectangle only, and more text makes more ink.
TEST_F(UiPixelTest, TextInksInsideItsRectOnly) {
    auto& label = Box("Label", {30, 40, 100, 40}).AddComponent<engine::Text>();
    label.text = "Jakarta";
    label.fontSize = 28;
    label.alignment = engine::TextAlignment::MiddleCenter;
    label.wrap = false;
    Frame("ui-text");
    const int inside = Ink(30, 40, 130, 80);
    EXPECT_GT(inside, 150) << "the glyphs are drawn";
    EXPECT_LT(inside, 100 * 40 / 2) << "as glyphs, not a filled box";
    EXPECT_EQ(Ink(0, 0, kWidth, kHeight), inside) << "nothing outside the rect";

    label.text = "J";
    Frame("ui-text-short");
    EXPECT_LT(Ink(30, 40, 130, 80), inside / 2);
    EXPECT_GT(Ink(30, 40, 130, 80), 0);
}

// The button's Image is white; held down it takes the pressed tint, released the normal one.
TEST_F(UiPixelTest, PressedButtonTakesItsPressedTint) {
    GameObject& o = Box("Button", {40, 30, 80, 60});
    o.AddComponent<engine::Image>().color = Color::White();
    auto& button = o.AddComponent<engine::Button>();
    button.pressedColor = {0.2f, 0.6f, 1.0f, 1};
    Frame("ui-button-normal");
    const Color normal = Centre();
    EXPECT_TRUE(Near(normal, Color::White()));

    button.Press();
    Frame("ui-button-pressed");
    EXPECT_TRUE(Near(Centre(), {0.2f, 0.6f, 1.0f, 1}));
    EXPECT_TRUE(Near(Pixel(20, 20), kClear));

    button.Release();
    Frame("ui-button-released");
    EXPECT_TRUE(Near(Centre(), normal));
}
