// Building UI objects in the world builder's scenes: a rectangle placed by anchors, pivot,
// position and size in reference pixels (1280 × 720, see engine/ui/UiRect.h), a filled
// image, and white text.
#pragma once
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <string>

namespace world::ui {

inline engine::GameObject& Rect(const std::string& name, engine::GameObject& parent, engine::Vec2 anchorMin,
                                engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    engine::UiRect& r = engine::EnsureUiRect(o);
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

inline engine::Image& Fill(engine::GameObject& o, engine::Color color, engine::Texture* texture = nullptr) {
    auto& i = o.AddComponent<engine::Image>();
    i.color = color;
    i.texture = texture;
    return i;
}

inline engine::Text& Text(engine::GameObject& o, const std::string& text, float size, engine::TextAlignment alignment,
                          bool bold) {
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.bold = bold;
    t.color = engine::Color::White();
    return t;
}

}  // namespace world::ui
