/*
 * Checks text layout and font loading against a real scene and glyph atlas. The layout tests set
 * fields on a label, ask for its glyph quads or line count, and reduce the quads to one bounding
 * box that is compared with the label's rectangle. Changed fields show up at the next query, with
 * no frame run in between. The font tests change an environment variable and the process-wide
 * default fonts, so they must put both back before they end.
 */
#include "engine/app/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "UiScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>

using engine::Text;
using engine::TextAlignment;
using engine::Vec2;

namespace {

struct Box {
    // The bounds start inside out so that the first quad replaces both corners. A label without
    // quads leaves them inverted, so a check such as max.x <= width would then pass on nothing.
    Vec2 min{1e9f}, max{-1e9f};
};

Box GlyphBounds(Text& text) {
    Box b;
    for (const Text::GlyphQuad& q : text.Layout()) {
        b.min = glm::min(b.min, q.min);
        b.max = glm::max(b.max, q.max);
    }
    return b;
}

TEST(Text, GlyphQuadsFromTheAtlasLieWithinTheRect) {
    uitest::UiScene ui;
    Text& label = ui.Add<Text>("Wallet", {100, 100, 400, 60});
    label.text = "Rp 5.000";
    label.fontSize = 40;
    const engine::DrawList2D list = ui.Draw();
    ASSERT_EQ(list.vertices.size(), 7u * 4) << "one quad per visible character; the space has none";
    ASSERT_EQ(list.commands.size(), 1u);
    const engine::Texture* atlas = list.commands[0].texture;
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas, label.atlasTexture());

    const Box b = GlyphBounds(label);
    EXPECT_GE(b.min.x, 100.0f);
    EXPECT_LE(b.max.x, 500.0f);
    EXPECT_GE(b.min.y, 100.0f);
    EXPECT_LE(b.max.y, 160.0f);
    EXPECT_GT(b.max.y - b.min.y, 20.0f) << "capitals of a 40 px font are over half its height";

    // Each quad samples a patch of the atlas where the glyph was baked: white, with coverage.
    for (const Text::GlyphQuad& q : label.Layout()) {
        // Samples one pixel column through the middle of the glyph's patch. Atlas coordinates run
        // from 0 to 1, so they are multiplied by the atlas size; a single column suffices because
        // one pixel of more than half coverage is enough to pass.
        const int x = static_cast<int>((q.uvMin.x + q.uvMax.x) * 0.5f * static_cast<float>(atlas->width()));
        const int y0 = static_cast<int>(q.uvMin.y * static_cast<float>(atlas->height()));
        const int y1 = static_cast<int>(q.uvMax.y * static_cast<float>(atlas->height()));
        int inked = 0;
        for (int y = y0; y < y1; ++y) inked += atlas->GetPixel(x, y).a > 0.5f;
        EXPECT_GT(inked, 0) << "a glyph's column holds ink";
        EXPECT_FLOAT_EQ(atlas->GetPixel(x, y0).r, 1.0f);
    }
}

TEST(Text, ANarrowerRectWrapsToMoreLinesAtSpacesAndHardBreaksCount) {
    uitest::UiScene ui;
    Text& label = ui.Add<Text>("Route", {0, 0, 1000, 400});
    label.text = "Jakarta ke Cirebon lewat Bandung";
    label.fontSize = 32;
    EXPECT_EQ(label.lineCount(), 1);
    // Starting from the single line at width 1000, the three widths must give at least 2, 3 and 4
    // lines, since each count has to exceed the one before.
    int previous = 1;
    for (float width : {400.0f, 250.0f, 150.0f}) {
        label.GetComponent<engine::UiRect>()->sizeDelta.x = width;
        const int lines = label.lineCount();
        EXPECT_GT(lines, previous) << width;
        previous = lines;
        const Box b = GlyphBounds(label);
        EXPECT_LE(b.max.x, width) << "wrapped lines stay inside the rectangle";
        // The distinct line indices on the quads must number the same as lineCount(). This holds
        // here because every wrapped line has ink; a blank line would be counted without
        // contributing a quad.
        std::set<int> used;
        for (const Text::GlyphQuad& q : label.Layout()) used.insert(q.line);
        EXPECT_EQ(static_cast<int>(used.size()), lines);
    }
    label.GetComponent<engine::UiRect>()->sizeDelta.x = 40;
    label.text = "Cirebon";
    EXPECT_GT(label.lineCount(), 1) << "a word wider than the rectangle is broken";
    EXPECT_LE(GlyphBounds(label).max.x, 40.0f);

    label.GetComponent<engine::UiRect>()->sizeDelta.x = 1000;
    // The doubled newline makes an empty third line, so the four lines are "Satu", "Dua", "" and
    // "Empat".
    label.text = "Satu\nDua\n\nEmpat";
    EXPECT_EQ(label.lineCount(), 4);
    label.wrap = false;
    label.GetComponent<engine::UiRect>()->sizeDelta.x = 20;
    label.text = "Jakarta ke Cirebon";
    EXPECT_EQ(label.lineCount(), 1) << "without wrapping the line overflows";
}

// A text from outside (a city name from the store) may be megabytes: the label lays out its
// first kMaxChars characters and an ellipsis, wrapped as any text is.
TEST(Text, AHugeTextDrawsItsFirstCharactersThenAnEllipsis) {
    uitest::UiScene ui;
    Text& ellipsis = ui.Add<Text>("Mark", {0, 0, 100, 100});
    ellipsis.text = "\u2026";
    ellipsis.fontSize = 20;   // the labels' size: the same atlas
    ASSERT_EQ(ellipsis.Layout().size(), 1u);
    // The atlas position identifies the glyph: at one font size a quad with this uvMin can be
    // recognised as the ellipsis later on.
    const Vec2 ellipsisUv = ellipsis.Layout()[0].uvMin;

    std::string words;
    while (words.size() < (3u << 20)) words += "Kota Satu ";
    const std::string shown = words.substr(0, Text::kMaxChars);
    // Spaces use up characters of the limit but get no quad, so they are taken off the expected
    // count.
    const std::size_t inked = shown.size() - static_cast<std::size_t>(std::count(shown.begin(), shown.end(), ' '));
    const struct {
        const char* name;
        std::string text;
        bool wrap;
        std::size_t glyphs;   // visible characters of the first kMaxChars, and the ellipsis
    } cases[] = {
        {"words", words, true, inked + 1},
        {"one long word", std::string(3u << 20, 'W'), true, Text::kMaxChars + 1},
        {"one line, unwrapped", words, false, inked + 1},
        {"just short enough", std::string(Text::kMaxChars, 'W'), true, Text::kMaxChars},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Text& label = ui.Add<Text>(c.name, {0, 0, 400, 200});
        label.fontSize = 20;
        label.wrap = c.wrap;
        label.text = c.text;
        const auto& glyphs = label.Layout();
        ASSERT_EQ(glyphs.size(), c.glyphs);
        // Both sides are booleans: the last quad must be the ellipsis exactly when the text was
        // cut. The text of exactly kMaxChars letters is the boundary case and must end in its own
        // last letter.
        EXPECT_EQ(glyphs.back().uvMin == ellipsisUv, c.glyphs != Text::kMaxChars) << "the ellipsis marks a cut text";
        if (!c.wrap) {
            EXPECT_EQ(label.lineCount(), 1);
            continue;
        }
        EXPECT_GT(label.lineCount(), 50);
        EXPECT_LE(GlyphBounds(label).max.x, 400.0f) << "every wrapped line stays inside the rectangle";
    }
}

TEST(Text, TheNineAlignmentsHugTheirSidesOfTheRect) {
    uitest::UiScene ui;
    Text& label = ui.Add<Text>("Gauge", {200, 200, 600, 300});   // 200..800 x 200..500
    label.text = "1850 rpm";
    label.fontSize = 36;
    for (int a = 0; a < 9; ++a) {
        label.alignment = static_cast<TextAlignment>(a);
        const Box b = GlyphBounds(label);
        // The nine values run row by row from the top left: 5 gives column 2 and row 1, the middle
        // of the right side. As y grows upward, row 0 is measured down from the top edge at 500.
        const int column = a % 3, row = a / 3;
        const std::string what = "alignment " + std::to_string(a);
        const float x = column == 0 ? b.min.x - 200 : column == 1 ? (b.min.x + b.max.x) / 2 - 500 : 800 - b.max.x;
        EXPECT_NEAR(x, column == 1 ? 0.0f : 2.0f, 4.0f) << what;
        // The ink sits a little inside the line box: the ascent is above the digits' tops,
        // the descent below their feet.
        const float gap = row == 0 ? 500 - b.max.y : row == 1 ? (b.min.y + b.max.y) / 2 - 350 : b.min.y - 200;
        // Top and bottom rows accept a gap of 0 to 16 pixels, the middle row an offset of up to 8
        // either way.
        EXPECT_NEAR(gap, row == 1 ? 0.0f : 8.0f, 8.0f) << what;
        EXPECT_GE(b.min.y, 200.0f) << what;
        EXPECT_LE(b.max.y, 500.0f) << what;
    }
}

TEST(Text, TextScalesWithTheCanvasAndSpacingSpreadsTheLines) {
    float heights[2];
    int i = 0;
    // Multiplying before dividing keeps the widths whole: 1280 for 720 and 1920 for 1080.
    for (int screenH : {720, 1080}) {
        uitest::UiScene ui(screenH * 16 / 9, screenH);
        Text& label = ui.Add<Text>("Label", {0, 0, 600, 100});
        label.text = "H";
        label.fontSize = 40;
        const Box b = GlyphBounds(label);
        heights[i++] = b.max.y - b.min.y;
    }
    EXPECT_NEAR(heights[1] / heights[0], 1.5f, 0.08f) << "glyphs baked at the screen size, 1.5 times taller";

    uitest::UiScene ui;
    Text& label = ui.Add<Text>("Label", {0, 0, 600, 600});
    label.text = "A\nA";
    auto lineGap = [&] {
        const auto& g = label.Layout();
        // The newline has no quad, so g[0] and g[1] are the two letters. Being the same letter,
        // their ink offsets cancel and the difference is the pure line distance.
        return g[0].min.y - g[1].min.y;
    };
    const float single = lineGap();
    label.lineSpacing = 2.0f;
    EXPECT_NEAR(lineGap(), single * 2, 1.0f);
}

TEST(Font, AMissingFontIsAStartUpErrorThatNamesTheSetting) {
    engine::Log::SetEcho(false);
    setenv("LINTAS_FONT", "/nonexistent/Lintas.ttf", 1);
    // Drops the fonts loaded so far; otherwise the changed variable might not be read again.
    engine::Font::ResetDefaults();
    try {
        engine::Font::LoadDefaults();
        ADD_FAILURE() << "no error for a missing font";
    } catch (const std::runtime_error& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("/nonexistent/Lintas.ttf"), std::string::npos) << message;
        EXPECT_NE(message.find("LINTAS_FONT"), std::string::npos) << message;
    }
    {
        // Past start-up the game keeps running: the label is not drawn, one error line says why.
        uitest::UiScene ui;
        ui.Add<Text>("Label", {0, 0, 600, 100}).text = "Halo";
        EXPECT_TRUE(ui.Draw().vertices.empty());
        // The second draw shows that the failure is logged once and not again on every frame.
        EXPECT_TRUE(ui.Draw().vertices.empty());
        EXPECT_EQ(test::ErrorLines().size(), 1u);
    }
    // The bad path must go before the defaults are reset and loaded again, or this load would fail
    // too and later tests would inherit it.
    unsetenv("LINTAS_FONT");
    engine::Font::ResetDefaults();
    EXPECT_NO_THROW(engine::Font::LoadDefaults()) << "the Debian font is installed";
    EXPECT_NE(engine::Font::Default(true), engine::Font::Default(false)) << "a bold face of its own";
    engine::Log::SetEcho(true);
}

TEST(Font, Utf8DecodesToCodePointsAndMarksBrokenBytes) {
    EXPECT_EQ(engine::Font::DecodeUtf8("Rp 5.000"), U"Rp 5.000");
    EXPECT_EQ(engine::Font::DecodeUtf8("Jakarta \xE2\x86\x92 Cirebon"), U"Jakarta \u2192 Cirebon");
    EXPECT_EQ(engine::Font::DecodeUtf8("a\xC3"), U"a\uFFFD") << "cut short";
    // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
    // the \xFF escape.
    EXPECT_EQ(engine::Font::DecodeUtf8("\xFF" "b"), U"\uFFFDb");
    EXPECT_EQ(engine::Font::DecodeUtf8("\xC3(x"), U"\uFFFD(x") << "a lead byte without its continuation";
}

}  // namespace
