/*
 * Draws a line of text into a texture on the CPU and shows it as one quad through a MeshRenderer.
 * OnStart finds or adds the renderer and creates the mesh and material; until then SetText just
 * stores the string. Rebuild starts afresh from the public fields: it places the glyphs, copies
 * their alpha into a new picture, sizes the quad and hands mesh and material to the renderer. The
 * plate owns mesh, material and picture while the renderer holds bare pointers, so OnDestroy takes
 * back those that are still its own.
 */
#include "engine/render/TextPlate.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace engine {

void TextPlate::Reflect(Reflector<TextPlate>& r) {
    r.field("text", &TextPlate::text);
    r.field("lineHeight", &TextPlate::lineHeight);
    r.field("maxWidth", &TextPlate::maxWidth);
    r.field("color", &TextPlate::color);
    r.field("pixelHeight", &TextPlate::pixelHeight);
    r.field("bold", &TextPlate::bold);
}

TextPlate::~TextPlate() = default;

void TextPlate::OnDestroy() {
    // A renderer that outlives the plate must not draw a mesh that is gone.
    if (renderer_ && Object::IsAlive(renderer_)) {
        // Compared first, so that a mesh or material other code has since put on the renderer
        // stays there.
        if (renderer_->mesh == mesh_.get()) renderer_->mesh = nullptr;
        if (renderer_->sharedMaterial() == material_.get()) renderer_->setSharedMaterial(nullptr);
    }
}

void TextPlate::SetText(std::string value) {
    text = std::move(value);
    if (started_) Rebuild();
}

void TextPlate::OnStart() {
    renderer_ = GetComponent<MeshRenderer>();
    if (!renderer_) renderer_ = &gameObject().AddComponent<MeshRenderer>();
    mesh_ = std::make_unique<Mesh>("TextPlate");
    material_ = std::make_unique<Material>(Shader::Find("Transparent/Unlit"), "TextPlate");
    renderer_->castShadows = false;
    started_ = true;
    Rebuild();
}

// Needs the mesh, material and renderer from OnStart, which it uses without a check. Fields
// assigned directly after the start show only at the next call.
void TextPlate::Rebuild() {
    Mesh& m = *mesh_;
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.colors.clear();
    m.indices.clear();
    width_ = 0;
    Font* font = Font::Default(bold);
    if (font && !text.empty()) {
        const Font::Atlas& atlas = font->AtlasFor(std::clamp(pixelHeight, 8, Font::kMaxBakedHeight));
        // The cap of 256 counts UTF-8 bytes, not characters, and so bounds the picture's width.
        const std::u32string chars = Font::DecodeUtf8(text.size() > 256 ? std::string_view(text).substr(0, 256) : text);
        // The line is drawn into a picture of its own, glyphs copied from the atlas: seen from
        // afar the picture's smaller mip levels still hold the letters, where the atlas's
        // would blend each glyph with its neighbours and the empty space round them.
        struct Placed {
            Vec2 min, max, uvMin, uvMax;
        };
        std::vector<Placed> placed;
        float pen = 0;
        char32_t previous = 0;
        for (char32_t c : chars) {
            if (previous) pen += font->Kerning(atlas, previous, c);
            const Font::Glyph& g = atlas.Find(c);
            // A glyph that is not visible is not copied but still moves the pen, so blanks keep
            // their width.
            if (g.visible) placed.push_back({Vec2(pen, 0) + g.min, Vec2(pen, 0) + g.max, g.uvMin, g.uvMax});
            pen += g.advance;
            previous = c;
        }
        constexpr int kPad = 2;
        // The padding leaves a clear border round the ink for filtering and mip levels. A pen of
        // 100.3 gives 101 + 4 = 105 pixels.
        const int w = static_cast<int>(std::ceil(pen)) + 2 * kPad;
        const int h = atlas.pixelHeight + 2 * kPad;
        std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
        // White even where alpha is 0: blending at a glyph's edge then brings in no dark fringe,
        // and the material's colour alone tints the text.
        for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;
        const Texture& src = *atlas.texture;
        for (const Placed& q : placed) {
            // Pixel rows of the picture run bottom to top from the descent line, as the atlas's.
            const int x0 = static_cast<int>(std::lround(q.min.x)) + kPad;
            const int y0 = static_cast<int>(std::lround(q.min.y - atlas.descent)) + kPad;
            const int gw = static_cast<int>(std::lround(q.max.x - q.min.x));
            const int gh = static_cast<int>(std::lround(q.max.y - q.min.y));
            const int sx = static_cast<int>(std::lround(q.uvMin.x * static_cast<float>(src.width())));
            const int sy = static_cast<int>(std::lround(q.uvMin.y * static_cast<float>(src.height())));
            for (int y = 0; y < gh; ++y) {
                for (int x = 0; x < gw; ++x) {
                    const int dx = x0 + x, dy = y0 + y;
                    // Ink may overhang the line's advance; what falls outside the picture is
                    // dropped.
                    if (dx < 0 || dy < 0 || dx >= w || dy >= h) continue;
                    const int tx = std::clamp(sx + x, 0, src.width() - 1);
                    const int ty = std::clamp(sy + y, 0, src.height() - 1);
                    const std::size_t from = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(src.width()) + static_cast<std::size_t>(tx)) * 4 + 3;
                    const std::size_t to = (static_cast<std::size_t>(dy) * static_cast<std::size_t>(w) + static_cast<std::size_t>(dx)) * 4 + 3;
                    // Kerned glyph boxes can overlap, and a plain copy would let one box's empty
                    // corner erase its neighbour's ink.
                    rgba[to] = std::max(rgba[to], src.pixels()[from]);
                }
            }
        }
        picture_ = std::make_unique<Texture>(w, h, std::move(rgba), "TextPlate");
        picture_->wrap = TextureWrap::Clamp;
        float scale = lineHeight / static_cast<float>(std::max(atlas.pixelHeight, 1));
        // The whole line shrinks, height included: at 0.5 m and 64 pixels, a pen of 640 makes 5 m,
        // and a maxWidth of 4 lowers the scale to 0.00625 and the height to 0.4 m.
        if (maxWidth > 0 && pen * scale > maxWidth) scale = maxWidth / pen;
        width_ = pen * scale;
        const float hw = static_cast<float>(w) * 0.5f * scale;
        const float hh = static_cast<float>(h) * 0.5f * scale;
        m.positions = {Vec3(-hw, -hh, 0), Vec3(-hw, hh, 0), Vec3(hw, hh, 0), Vec3(hw, -hh, 0)};
        m.uvs = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
        m.normals.assign(4, Vec3(0, 0, -1));
        m.indices = {0, 1, 2, 0, 2, 3};
        material_->setMainTexture(picture_.get());
    } else {
        material_->setMainTexture(nullptr);
    }
    material_->setColor(color);
    m.RecalculateBounds();
    m.Apply();
    // Without text or font the lists stay empty, and the renderer gets no mesh to draw.
    renderer_->mesh = m.positions.empty() ? nullptr : mesh_.get();
    renderer_->setSharedMaterial(material_.get());
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::TextPlate, "TextPlate")
