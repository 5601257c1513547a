// A TrueType font and the glyph atlases baked from it, one per screen pixel height.
//
// Text is drawn at whole screen pixel sizes, each from an atlas baked at exactly that size
// (stb_truetype, one texel per screen pixel), so small HUD labels stay sharp on a phone.
// Sizes above kMaxBakedHeight are drawn from the kMaxBakedHeight atlas scaled up. An atlas
// holds Latin-1 plus the few symbols the HUD uses (dashes, quotes, bullet, ellipsis, euro,
// arrows); any other character shows as '?'.
//
// The game's fonts come from a setting: $LINTAS_FONT (regular) and $LINTAS_FONT_BOLD, else
// DejaVu Sans from fonts-dejavu-core. Font::LoadDefaults at start-up turns a missing
// regular font into a readable error; a missing bold font falls back to the regular one.
#pragma once
#include "engine/math/Math.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

class Font {
public:
    // A glyph of one atlas. Offsets are screen pixels from the pen position on the baseline,
    // y up; texture coordinates follow Texture's bottom-to-top rows.
    struct Glyph {
        Vec2 min{0}, max{0};
        Vec2 uvMin{0}, uvMax{0};
        float advance = 0;    // pixels to the next pen position
        bool visible = false; // false for spaces
    };
    struct Atlas {
        int pixelHeight = 0;      // ascent - descent, screen pixels
        float ascent = 0;         // pixels above the baseline
        float descent = 0;        // pixels below it (negative)
        float lineGap = 0;        // pixels between one line's descent and the next one's ascent
        std::unique_ptr<Texture> texture;  // white, coverage in alpha
        std::unordered_map<char32_t, Glyph> glyphs;
        const Glyph& Find(char32_t c) const;   // '?' for a character the atlas lacks
    };

    static constexpr int kMaxBakedHeight = 128;   // screen pixels

    ~Font();
    // Null, with the reason in `error`, when the file cannot be read as a font.
    static std::unique_ptr<Font> FromFile(const std::filesystem::path& file, std::string& error);

    // The game's fonts (see above); throws std::runtime_error when the regular one is missing.
    // Call once at start-up.
    static void LoadDefaults();
    // The loaded default (loading it on first use). Null, after one error line, when the font
    // is missing: the text is then not drawn.
    static Font* Default(bool bold = false);
    // Where the default fonts are looked for.
    static std::filesystem::path DefaultPath(bool bold);
    // Forgets the loaded defaults (tests that change the setting).
    static void ResetDefaults();

    const std::string& name() const { return name_; }
    // The atlas for `pixelHeight` screen pixels (clamped to 1..kMaxBakedHeight), baked on
    // first use.
    const Atlas& AtlasFor(int pixelHeight);
    // Extra advance between two characters at that atlas's size, pixels (usually negative).
    float Kerning(const Atlas& atlas, char32_t left, char32_t right) const;

    // UTF-8 to code points; a malformed byte becomes U+FFFD.
    static std::u32string DecodeUtf8(std::string_view text);

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
};

}  // namespace engine
