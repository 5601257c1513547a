/*
 * Draws pictures on the CPU. Painted asks a function for colours and averages them into an RGBA
 * texture, PaintedUnit wraps it with other coordinates, and ToSegment gives such functions a
 * distance to test for strokes. Letters holds no picture: it reads coverage from the font's atlas
 * and leaves the pixels to its callback.
 */
#include "content/common/PictureKit.h"

#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using engine::Color;
using engine::Vec2;

namespace world::picture {
namespace {

// Adding 0.5 rounds to nearest instead of down: 0.5 becomes 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::unique_ptr<engine::Texture> Painted(int w, int h, const std::string& name, const std::function<Color(Vec2)>& paint) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < 4; ++s) {
                // The samples sit a quarter pixel in from the edges: pixel (10, 3) is painted at x
                // 10.25 and 10.75, y 3.25 and 3.75.
                const Vec2 p{static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s % 2),
                             static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s / 2)};
                const Color c = paint(p);
                // Weighting by alpha keeps clear samples from tinting the edge: one opaque red
                // sample and three clear ones give pure red with alpha 64, not a darkened red.
                r += c.r * c.a;
                g += c.g * c.a;
                b += c.b * c.a;
                a += c.a;
            }
            std::uint8_t* q = &px[static_cast<std::size_t>(y * w + x) * 4];
            q[0] = Byte(a > 0 ? r / a : 0);
            q[1] = Byte(a > 0 ? g / a : 0);
            q[2] = Byte(a > 0 ? b / a : 0);
            q[3] = Byte(a / 4);
        }
    }
    auto t = std::make_unique<engine::Texture>(w, h, std::move(px), name);
    t->mipmaps = false;
    return t;
}

std::unique_ptr<engine::Texture> PaintedUnit(int w, int h, const std::string& name,
                                             const std::function<Color(Vec2)>& paint) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The axes scale separately, so a circle in these units is an ellipse unless w equals h. At w
    // = 200, x = 50 becomes -0.5.
    return Painted(w, h, name, [&](Vec2 p) { return paint({p.x / fw * 2 - 1, p.y / fh * 2 - 1}); });
}

float ToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // Clamping t makes points past an end measure to that end: from (13, 4) to the segment (0,
    // 0)..(10, 0), t goes from 1.3 to 1 and the distance is 5. The ends must differ, since their
    // squared distance divides.
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

void Letters(const std::string& text, float x, float y, int size, bool bold, bool centred,
             const std::function<void(int, int, float)>& plot) {
    engine::Font* font = engine::Font::Default(bold);
    if (!font) return;   // no font: the picture goes without its words
    const engine::Font::Atlas& atlas = font->AtlasFor(size);
    if (!atlas.texture) return;
    const std::u32string chars = engine::Font::DecodeUtf8(text);
    float width = 0;
    for (char32_t ch : chars) width += atlas.Find(ch).advance;
    float pen = centred ? x - width / 2 : x;
    const engine::Texture& t = *atlas.texture;
    for (char32_t ch : chars) {
        const engine::Font::Glyph& g = atlas.Find(ch);
        if (g.visible) {
            // The pen stays fractional and is floored per glyph, so rounding does not add up along
            // the word.
            const int gx0 = static_cast<int>(std::floor(pen + g.min.x)), gy0 = static_cast<int>(std::floor(y + g.min.y));
            const int gw = static_cast<int>(std::round(g.max.x - g.min.x)), gh = static_cast<int>(std::round(g.max.y - g.min.y));
            for (int j = 0; j < gh; ++j) {
                for (int i = 0; i < gw; ++i) {
                    const float u = g.uvMin.x + (g.uvMax.x - g.uvMin.x) * (static_cast<float>(i) + 0.5f) / static_cast<float>(gw);
                    const float v = g.uvMin.y + (g.uvMax.y - g.uvMin.y) * (static_cast<float>(j) + 0.5f) / static_cast<float>(gh);
                    const int tx = std::clamp(static_cast<int>(u * static_cast<float>(t.width())), 0, t.width() - 1);
                    const int ty = std::clamp(static_cast<int>(v * static_cast<float>(t.height())), 0, t.height() - 1);
                    // Pixels without coverage are plotted too, and positions may lie outside the
                    // caller's picture, as its size is not known here.
                    plot(gx0 + i, gy0 + j, t.GetPixel(tx, ty).a);
                }
            }
        }
        pen += g.advance;
    }
}

}  // namespace world::picture
