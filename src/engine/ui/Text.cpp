#include "engine/ui/Text.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace engine {
namespace {

struct Line {
    std::u32string chars;
    float width = 0;   // pixels, without trailing spaces
};

// Widths add up character by character: each character's advance, and the kerning between
// it and the one before. Extending a run this way gives the same float, bit for bit, as
// measuring the whole run again, so a line is measured once however many words it holds.
struct Measure {
    Font& font;
    const Font::Atlas& atlas;
    float k;   // screen pixels per atlas pixel

    // The width of a run of width `w` whose last character is `*last` (null: the run is
    // empty) once `s` is added; `*last` becomes the run's new last character.
    float Extend(float w, const char32_t*& last, std::u32string_view s) const {
        for (const char32_t& c : s) {
            if (last) w += font.Kerning(atlas, *last, c) * k;
            w += atlas.Find(c).advance * k;
            last = &c;
        }
        return w;
    }
};

// Greedy wrapping at spaces; a word wider than `maxWidth` on its own is cut by characters.
// Linear in the text: each word is measured at most twice (refused at the end of a line,
// placed on the next), and a cut word once.
std::vector<Line> Wrap(const Measure& m, const std::u32string& text, float maxWidth) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(U'\n', start);
        const std::u32string_view para =
            std::u32string_view(text).substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        Line line;
        std::size_t i = 0;
        while (true) {
            const std::size_t spaceAt = para.find(U' ', i);
            const std::size_t wordEnd = spaceAt == std::u32string_view::npos ? para.size() : spaceAt;
            std::u32string_view word = para.substr(i, wordEnd - i);
            while (true) {
                if (!line.chars.empty()) {
                    const char32_t* last = &line.chars.back();
                    float w = m.Extend(line.width, last, U" ");
                    w = m.Extend(w, last, word);
                    if (w <= maxWidth) {
                        line.chars += U' ';
                        line.chars += word;
                        line.width = w;
                        break;
                    }
                    lines.push_back(std::move(line));
                    line = Line{};   // the same word again, on the new line
                }
                const char32_t* last = nullptr;
                const float w = m.Extend(0.0f, last, word);
                if (w <= maxWidth || word.empty()) {
                    line.chars = word;
                    line.width = w;
                    break;
                }
                // A word too long for an empty line: as many characters as fit (at least one).
                last = nullptr;
                float fit = m.Extend(0.0f, last, word.substr(0, 1));
                std::size_t n = 1;
                while (n < word.size()) {
                    const char32_t* next = last;
                    const float wider = m.Extend(fit, next, word.substr(n, 1));
                    if (wider > maxWidth) break;
                    fit = wider;
                    last = next;
                    ++n;
                }
                line.chars = word.substr(0, n);
                line.width = fit;
                lines.push_back(std::move(line));
                line = Line{};
                word.remove_prefix(n);
            }
            if (spaceAt == std::u32string_view::npos) break;
            i = wordEnd + 1;
        }
        lines.push_back(std::move(line));
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

void Text::Reflect(Reflector<Text>& r) {
    r.base<UiGraphic>();
    r.field("text", &Text::text);
    r.field("fontSize", &Text::fontSize);
    r.field("bold", &Text::bold);
    r.field("alignment", &Text::alignment);
    r.field("wrap", &Text::wrap);
    r.field("lineSpacing", &Text::lineSpacing);
}

const std::vector<Text::GlyphQuad>& Text::Layout() {
    Key key;
    const UiRect* r = rect();
    const Canvas* canvas = r ? r->canvas() : nullptr;
    // Only what can be drawn takes part: kMaxChars characters are at most 4 bytes each.
    const std::string_view shown = std::string_view(text).substr(0, kMaxChars * 4);
    key.text = std::string(shown);
    key.cut = shown.size() < text.size();
    key.rect = r ? r->WorldRect() : Rect{};
    key.pixelSize = fontSize * (canvas ? canvas->scaleFactor() : 1.0f);
    key.alignment = alignment;
    key.wrap = wrap;
    key.bold = bold;
    key.lineSpacing = lineSpacing;
    if (!built_ || !(key == key_)) Rebuild(key);
    return glyphs_;
}

void Text::Rebuild(const Key& key) {
    key_ = key;
    built_ = true;
    glyphs_.clear();
    lines_ = 0;
    atlas_ = nullptr;
    Font* font = Font::Default(key.bold);
    if (!font || key.text.empty() || !(key.pixelSize > 0.0f)) return;

    // Whole pixel sizes up to the largest baked atlas; above it the atlas is scaled.
    const float rounded = std::max(1.0f, std::round(key.pixelSize));
    const float baked = std::min(rounded, static_cast<float>(Font::kMaxBakedHeight));
    const Font::Atlas& atlas = font->AtlasFor(static_cast<int>(baked));
    const float k = rounded / baked;
    atlas_ = atlas.texture.get();

    const Rect& box = key.rect;
    const float maxWidth = key.wrap ? box.size().x : std::numeric_limits<float>::infinity();
    std::u32string chars = Font::DecodeUtf8(key.text);
    if (key.cut || chars.size() > kMaxChars) {
        chars.resize(std::min(chars.size(), kMaxChars));
        chars += U'\u2026';   // the rest is not drawn; the ellipsis says so
    }
    const std::vector<Line> lines = Wrap(Measure{*font, atlas, k}, chars, maxWidth);
    lines_ = static_cast<int>(lines.size());

    const float ascent = atlas.ascent * k;
    const float descent = atlas.descent * k;
    const float advance = (ascent - descent + atlas.lineGap * k) * key.lineSpacing;
    const float blockHeight = advance * static_cast<float>(lines.size() - 1) + (ascent - descent);
    const int column = static_cast<int>(key.alignment) % 3;   // left, centre, right
    const int row = static_cast<int>(key.alignment) / 3;      // upper, middle, lower
    const float top = row == 0 ? box.max.y : row == 1 ? box.center().y + blockHeight * 0.5f : box.min.y + blockHeight;

    for (std::size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        // Whole-pixel baselines and line starts keep the 1:1 atlas texels on screen pixels.
        const float baseline = std::round(top - ascent - advance * static_cast<float>(n));
        float pen = column == 0 ? box.min.x : column == 1 ? box.center().x - line.width * 0.5f : box.max.x - line.width;
        pen = std::round(pen);
        for (std::size_t i = 0; i < line.chars.size(); ++i) {
            const Font::Glyph& g = atlas.Find(line.chars[i]);
            if (g.visible) {
                GlyphQuad q;
                q.min = Vec2(pen, baseline) + g.min * k;
                q.max = Vec2(pen, baseline) + g.max * k;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.line = static_cast<int>(n);
                glyphs_.push_back(q);
            }
            pen += g.advance * k;
            if (i + 1 < line.chars.size()) pen += font->Kerning(atlas, line.chars[i], line.chars[i + 1]) * k;
        }
    }
}

void Text::Draw(UiDrawContext& context) {
    const Color c = VertexColor(context.alpha);
    if (c.a <= 0.0f) return;
    // Layout runs before the loop body reads atlas_, so quads and texture come from the same
    // build. Colour is not in the key, so a fade needs no new layout.
    for (const GlyphQuad& q : Layout()) context.list.AddQuad(q.min, q.max, q.uvMin, q.uvMax, c, atlas_, context.clip);
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Text, "Text")
