/*
 * Loads TrueType files and bakes them, one pixel height at a time, into texture atlases with the
 * metrics needed to lay out text. FromFile keeps the file's bytes in memory, since stb_truetype
 * reads from them for each later atlas and kerning query. AtlasFor builds an atlas on first
 * request and returns the stored one afterwards. The default regular and bold fonts are shared by
 * the whole process and load on first use, or up front through LoadDefaults. DecodeUtf8 turns text
 * into the code points that Atlas::Find looks up.
 */
#include "engine/ui/Font.h"

#include "engine/app/Log.h"
#include "engine/render/Texture.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace engine {
namespace {

constexpr const char* kDebianRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDebianBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Code point ranges baked into every atlas: first, count.
struct Range {
    int first, count;
};
// AtlasFor lays the packed glyphs out in this table's order and reads them back in the same order.
// The ranges add up to 206 glyphs; a character outside them is drawn as a question mark.
constexpr Range kRanges[] = {
    {32, 95},      // ASCII
    {160, 96},     // Latin-1
    {0x2013, 2},   // en and em dash
    {0x2018, 6},   // curly quotes
    {0x2022, 1},   // bullet
    {0x2026, 1},   // ellipsis
    {0x20AC, 1},   // euro
    {0x2190, 4},   // arrows: route names ("Jakarta → Cirebon")
};

// The two flags remember a failed load, so Default neither reopens the file nor logs again on each
// call.
struct Defaults {
    std::unique_ptr<Font> regular, bold;
    bool regularFailed = false;
    bool boldTried = false;
};

Defaults& defaults() {
    static Defaults d;
    return d;
}

}  // namespace

// `info` holds a pointer into `data`, so the bytes must stay unchanged and live as long as it
// does.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

Font::~Font() = default;

std::unique_ptr<Font> Font::FromFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open " + file.string();
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font());
    font->impl_ = std::make_unique<Impl>();
    font->impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->name_ = file.filename().string();
    auto& data = font->impl_->data;
    // An empty file gets -1 here, which keeps stb from reading bytes that do not exist.
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->impl_->info, data.data(), offset)) {
        error = file.string() + " is not a TrueType font";
        return nullptr;
    }
    return font;
}

std::filesystem::path Font::DefaultPath(bool bold) {
    const char* env = std::getenv(bold ? "LINTAS_FONT_BOLD" : "LINTAS_FONT");
    // A variable that is set but empty counts as unset.
    if (env && *env) return env;
    return bold ? kDebianBold : kDebianRegular;
}

// Unlike Default, this throws when the regular font is missing, and it tries the file again even
// after Default has recorded a failure. A missing bold font only logs a warning.
void Font::LoadDefaults() {
    Defaults& d = defaults();
    if (!d.regular) {
        std::string error;
        d.regular = FromFile(DefaultPath(false), error);
        if (!d.regular) {
            throw std::runtime_error("no UI font: " + error +
                                     " (install fonts-dejavu-core, or set LINTAS_FONT to a .ttf file)");
        }
        d.regularFailed = false;
    }
    Default(true);
}

Font* Font::Default(bool bold) {
    Defaults& d = defaults();
    if (!d.regular && !d.regularFailed) {
        std::string error;
        d.regular = FromFile(DefaultPath(false), error);
        if (!d.regular) {
            d.regularFailed = true;
            Log::Error("no UI font, text is not drawn: {} (set LINTAS_FONT to a .ttf file)", error);
        }
    }
    // Bold is not even tried without a regular font, so the result is then null for both.
    if (!bold || !d.regular) return d.regular.get();
    if (!d.boldTried) {
        d.boldTried = true;
        std::string error;
        d.bold = FromFile(DefaultPath(true), error);
        if (!d.bold) Log::Warning("no bold UI font, bold text uses the regular one: {}", error);
    }
    return d.bold ? d.bold.get() : d.regular.get();
}

// Destroys the loaded fonts with their atlases: pointers obtained from Default dangle after this.
// The next use reads the environment variables again.
void Font::ResetDefaults() { defaults() = Defaults{}; }

const Font::Glyph& Font::Atlas::Find(char32_t c) const {
    // Static, because the function returns a reference to it when even the question mark is
    // missing.
    static const Glyph kNone;
    auto it = glyphs.find(c);
    if (it != glyphs.end()) return it->second;
    it = glyphs.find(U'?');
    return it != glyphs.end() ? it->second : kNone;
}

// Heights outside 1..kMaxBakedHeight are clamped, so the result's pixelHeight can differ from the
// one asked for. Each atlas has its own heap allocation, so a returned reference stays good when
// other heights are added.
const Font::Atlas& Font::AtlasFor(int pixelHeight) {
    pixelHeight = std::clamp(pixelHeight, 1, kMaxBakedHeight);
    auto& slot = atlases_[pixelHeight];
    if (slot) return *slot;

    auto atlas = std::make_unique<Atlas>();
    atlas->pixelHeight = pixelHeight;
    const stbtt_fontinfo& info = impl_->info;
    // Pixels per font unit, chosen so that ascent minus descent equals pixelHeight. With ascent
    // 1900 and descent -500, a height of 24 gives 0.01: 19 pixels above the baseline and 5 below.
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelHeight));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(descent) * scale;
    atlas->lineGap = static_cast<float>(gap) * scale;

    int glyphCount = 0;
    for (const Range& r : kRanges) glyphCount += r.count;
    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(glyphCount));
    std::vector<stbtt_pack_range> ranges;
    int at = 0;
    for (const Range& r : kRanges) {
        stbtt_pack_range pr{};
        pr.font_size = static_cast<float>(pixelHeight);
        pr.first_unicode_codepoint_in_range = r.first;
        pr.num_chars = r.count;
        // Points into `packed`, which must therefore not be resized from here on.
        pr.chardata_for_range = packed.data() + at;
        ranges.push_back(pr);
        at += r.count;
    }

    // The smallest square power of two that holds every glyph (1 pixel of padding).
    std::vector<unsigned char> coverage;
    int size = 64;
    for (;; size *= 2) {
        coverage.assign(static_cast<std::size_t>(size * size), 0);  // at most 4096², fits int
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, coverage.data(), size, size, 0, 1, nullptr)) continue;
        stbtt_PackSetOversampling(&pc, 1, 1);
        const int ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        // A size that is too small reports failure, and the next try starts on a cleared bitmap
        // with doubled sides. 4096 ends the search whatever the outcome.
        if (ok || size >= 4096) break;
    }

    // stb writes rows top to bottom; textures hold them bottom to top.
    const auto side = static_cast<std::size_t>(size);  // pixels
    // Colour is white everywhere, transparent pixels included, and coverage goes into alpha alone,
    // so linear filtering brings no dark fringe to glyph edges.
    std::vector<std::uint8_t> rgba(side * side * 4, 255);
    for (std::size_t y = 0; y < side; ++y) {
        const std::size_t row = side - 1 - y;
        for (std::size_t x = 0; x < side; ++x) {
            rgba[(row * side + x) * 4 + 3] = coverage[y * side + x];
        }
    }
    atlas->texture = std::make_unique<Texture>(size, size, std::move(rgba), name_ + " " + std::to_string(pixelHeight) + "px");
    atlas->texture->mipmaps = false;
    atlas->texture->srgb = false;
    atlas->texture->wrap = TextureWrap::Clamp;
    atlas->texture->filter = TextureFilter::Linear;
    atlas->texture->MarkChanged();

    const float texel = 1.0f / static_cast<float>(size);
    at = 0;
    for (const Range& r : kRanges) {
        for (int i = 0; i < r.count; ++i, ++at) {
            const stbtt_packedchar& p = packed[static_cast<std::size_t>(at)];
            Glyph g;
            g.advance = p.xadvance;
            // A space has an empty box: nothing to draw, but its advance still counts.
            g.visible = p.x1 > p.x0 && p.y1 > p.y0;
            // stb's offsets run y down from the baseline.
            g.min = Vec2(p.xoff, -p.yoff2);
            // Negating swaps the ends: yoff -10 and yoff2 2 give a glyph from y -2 to y 10.
            g.max = Vec2(p.xoff2, -p.yoff);
            // V is flipped to match the reversed rows: in a 64 pixel atlas, y0 = 0 and y1 = 16
            // become 0.75 to 1.
            g.uvMin = Vec2(p.x0 * texel, 1.0f - p.y1 * texel);
            g.uvMax = Vec2(p.x1 * texel, 1.0f - p.y0 * texel);
            atlas->glyphs[static_cast<char32_t>(r.first + i)] = g;
        }
    }
    slot = std::move(atlas);
    return *slot;
}

// The font's adjustment is in font units; scaling by the atlas's height puts it in the same pixels
// as Glyph::advance.
float Font::Kerning(const Atlas& atlas, char32_t left, char32_t right) const {
    const stbtt_fontinfo& info = impl_->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(atlas.pixelHeight));
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&info, static_cast<int>(left), static_cast<int>(right))) * scale;
}

std::u32string Font::DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes that follow; -1 marks a byte that
        // cannot start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, before the loop below could read
        // past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the lead byte's payload; each following byte adds six bits. E2 86 92 goes 2, 0x86,
        // 0x2192, the right arrow.
        char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Skips just the lead byte, so a good character after it survives: C3 41 gives U+FFFD
            // and then "A".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine
