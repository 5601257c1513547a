// A label: a UTF-8 string in the UI font, placed in its rectangle by one of nine alignments,
// wrapped at spaces to the rectangle's width (a word longer than the width is broken where it
// must be). Lines that do not fit the height overflow it above and below as the alignment
// leaves them; nothing is clipped. Glyphs come from the font's atlas for the label's size in
// screen pixels (engine/ui/Font.h).
//
// A label draws at most kMaxChars characters, then an ellipsis: its text may come from
// outside (a city name from the settings store, a song title from a file), and a text of
// megabytes must cost a frame no more than a screenful does.
#pragma once
#include "engine/ui/UiGraphic.h"

#include <string>
#include <vector>

namespace engine {

class Texture;

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public UiGraphic {
public:
    std::string text;
    float fontSize = 32.0f;       // reference pixels, ascent to descent
    bool bold = false;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;             // false: one line per '\n', however long
    float lineSpacing = 1.0f;     // times the font's own line height

    static constexpr std::size_t kMaxChars = 4096;   // code points laid out and drawn

    Text() { raycastTarget = false; }   // labels do not take touches unless asked

    static void Reflect(Reflector<Text>& r);

    // One glyph as drawn, screen pixels.
    struct GlyphQuad {
        Vec2 min{0}, max{0};
        Vec2 uvMin{0}, uvMax{0};
        int line = 0;
    };
    // The laid-out glyphs for the current rectangle and scale; recomputed only when the text,
    // its settings or its rectangle change.
    const std::vector<GlyphQuad>& Layout();
    int lineCount() { Layout(); return lines_; }
    // The atlas texture the glyphs sample (null without a font).
    const Texture* atlasTexture() { Layout(); return atlas_; }

    void Draw(UiDrawContext& context) override;

private:
    struct Key {
        std::string text;
        Rect rect;
        float pixelSize = 0;
        TextAlignment alignment = TextAlignment::UpperLeft;
        bool wrap = true, bold = false;
        bool cut = false;   // `text` holds only the start of the label's text
        float lineSpacing = 1;
        bool operator==(const Key&) const = default;
    };
    void Rebuild(const Key& key);

    Key key_;
    bool built_ = false;
    std::vector<GlyphQuad> glyphs_;
    int lines_ = 0;
    const Texture* atlas_ = nullptr;
};

}  // namespace engine
