#include "engine/render/TextPlate.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"

#include <algorithm>

namespace engine {

void TextPlate::Reflect(Reflector<TextPlate>& r) {
    r.field("text", &TextPlate::text);
    r.field("lineHeight", &TextPlate::lineHeight);
    r.field("maxWidth", &TextPlate::maxWidth);
    r.field("color", &TextPlate::color);
    r.field("pixelHeight", &TextPlate::pixelHeight);
}

TextPlate::~TextPlate() = default;

void TextPlate::OnDestroy() {
    // A renderer that outlives the plate must not draw a mesh that is gone.
    if (renderer_ && Object::IsAlive(renderer_)) {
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

void TextPlate::Rebuild() {
    Mesh& m = *mesh_;
    m.positions.clear();
    m.normals.clear();
    m.uvs.clear();
    m.colors.clear();
    m.indices.clear();
    width_ = 0;
    Font* font = Font::Default(false);
    if (font && !text.empty()) {
        const Font::Atlas& atlas = font->AtlasFor(std::clamp(pixelHeight, 8, Font::kMaxBakedHeight));
        const std::u32string chars = Font::DecodeUtf8(text.size() > 256 ? std::string_view(text).substr(0, 256) : text);
        float pen = 0;
        char32_t previous = 0;
        struct Quad {
            Vec2 min, max, uvMin, uvMax;
        };
        std::vector<Quad> quads;
        for (char32_t c : chars) {
            if (previous) pen += font->Kerning(atlas, previous, c);
            const Font::Glyph& g = atlas.Find(c);
            if (g.visible) quads.push_back({Vec2(pen, 0) + g.min, Vec2(pen, 0) + g.max, g.uvMin, g.uvMax});
            pen += g.advance;
            previous = c;
        }
        float scale = lineHeight / static_cast<float>(std::max(atlas.pixelHeight, 1));
        if (maxWidth > 0 && pen * scale > maxWidth) scale = maxWidth / pen;
        width_ = pen * scale;
        // Centred on the origin: across by half the pen's run, up by the middle of ascent..descent.
        const Vec2 offset{-pen * 0.5f, -(atlas.ascent + atlas.descent) * 0.5f};
        for (const Quad& q : quads) {
            const Vec2 a = (q.min + offset) * scale, b = (q.max + offset) * scale;
            const auto base = static_cast<std::uint32_t>(m.positions.size());
            m.positions.insert(m.positions.end(), {Vec3(a.x, a.y, 0), Vec3(a.x, b.y, 0), Vec3(b.x, b.y, 0), Vec3(b.x, a.y, 0)});
            m.uvs.insert(m.uvs.end(), {q.uvMin, Vec2(q.uvMin.x, q.uvMax.y), q.uvMax, Vec2(q.uvMax.x, q.uvMin.y)});
            m.normals.insert(m.normals.end(), 4, Vec3(0, 0, -1));
            m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        material_->setMainTexture(atlas.texture.get());
    }
    material_->setColor(color);
    m.RecalculateBounds();
    m.Apply();
    renderer_->mesh = mesh_.get();
    renderer_->setSharedMaterial(material_.get());
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::TextPlate, "TextPlate")
