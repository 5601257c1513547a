/*
 * Builds interface objects in layers. Rect creates the object and sets its layout, and Centred, At
 * and Covering call it with fixed anchors. Fill, Text and OnClick add components to an existing
 * object, and the keys, cards and warnings combine both kinds. Actions are stored as a target plus
 * strings, and nothing is called while building.
 */
#include "content/common/UiKit.h"

#include "engine/ui/EventTrigger.h"

namespace world::ui {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

GameObject& Rect(const std::string& name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                 Vec2 size) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    engine::UiRect& r = engine::EnsureUiRect(o);
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

GameObject& Centred(const std::string& name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    // Equal anchors pin the rectangle to a point, so the parent's size moves it but does not
    // stretch it.
    return Rect(name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
}

GameObject& At(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size) {
    return Rect(name, parent, {0, 0}, {0, 0}, {0, 0}, corner, size);
}

GameObject& Covering(const std::string& name, GameObject& parent) {
    // The anchors span the parent, and the size is what gets added to that span, so zero means an
    // exact fit.
    return Rect(name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

engine::Image& Fill(GameObject& o, Color color, engine::Texture* texture) {
    auto& i = o.AddComponent<engine::Image>();
    i.color = color;
    i.texture = texture;
    return i;
}

engine::Text& Text(GameObject& o, const std::string& text, float size, engine::TextAlignment alignment, bool bold) {
    auto& t = o.AddComponent<engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = alignment;
    t.bold = bold;
    t.color = Color::White();
    return t;
}

engine::Text& Label(GameObject& parent, const std::string& text, float size, engine::TextAlignment alignment, bool bold,
                    const std::string& name) {
    return Text(Covering(name, parent), text, size, alignment, bold);
}

engine::Button& OnClick(GameObject& o, GameObject* target, const std::string& operation, const std::string& argument) {
    auto& b = o.AddComponent<engine::Button>();
    // The operation is plain text to the compiler, so renaming what it refers to means changing
    // the strings passed in as well.
    b.target = target;
    b.operation = operation;
    b.argument = argument;
    return b;
}

GameObject& KeyButton(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size, engine::Texture* face,
                      const std::string& text, float fontSize, GameObject* target, const std::string& operation,
                      const std::string& argument) {
    GameObject& o = At(name, parent, corner, size);
    Fill(o, Color::White(), face);
    OnClick(o, target, operation, argument);
    if (!text.empty()) Label(o, text, fontSize);
    return o;
}

GameObject& HoldButton(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size, engine::Texture* face,
                       const std::string& text, float fontSize, GameObject* target, const std::string& operation,
                       const std::string& down, const std::string& up) {
    GameObject& o = At(name, parent, corner, size);
    Fill(o, Color::White(), face);
    auto& trigger = o.AddComponent<engine::EventTrigger>();
    // Both events call the same operation and differ in the argument, unlike TouchKey, which names
    // two operations and passes empty arguments.
    trigger.entries.push_back({engine::PointerEventType::Down, target, operation, down});
    trigger.entries.push_back({engine::PointerEventType::Up, target, operation, up});
    Label(o, text, fontSize);
    return o;
}

GameObject& TouchKey(const std::string& name, GameObject& parent, Vec2 corner, engine::Texture* face, GameObject* target,
                     const std::string& down, const std::string& up) {
    GameObject& o = At(name, parent, corner, {88, 88});
    Fill(o, Color::White(), face);
    auto& trigger = o.AddComponent<engine::EventTrigger>();
    trigger.entries.push_back({engine::PointerEventType::Down, target, down, ""});
    if (!up.empty()) trigger.entries.push_back({engine::PointerEventType::Up, target, up, ""});
    return o;
}

void Icon(GameObject& key, engine::Texture* picture, const std::string& caption) {
    const bool withCaption = !caption.empty();
    // With a caption the picture shrinks and moves up to make room. On an 88-pixel key it spans 30
    // to 76 from the bottom, while the caption below takes 6 to 28.
    GameObject& icon = Centred("Icon", key, {0.5f, 0.5f}, {0, withCaption ? 9.0f : 0.0f},
                               withCaption ? Vec2(46, 46) : Vec2(58, 58));
    // The picture lies over the key, so it must not catch the touches meant for the key beneath.
    Fill(icon, Color::White(), picture).raycastTarget = false;
    if (withCaption) {
        // Stretched between the key's sides, less 8 pixels: 80 wide on an 88-pixel key.
        GameObject& text = Rect("Caption", key, {0, 0}, {1, 0}, {0.5f, 0}, {0, 6}, {-8, 22});
        Label(text, caption, 15, engine::TextAlignment::MiddleCenter, false);
    }
}

GameObject& Card(const std::string& name, GameObject& parent, Vec2 size, const std::string& title,
                 const std::string& body, GameObject*& card) {
    GameObject& dim = Covering(name, parent);
    Fill(dim, kDim);
    // The card is a child of the dimmed screen, so switching that one object shows or hides both.
    card = &Centred("Card", dim, {0.5f, 0.5f}, {0, 0}, size);
    Fill(*card, {0.07f, 0.08f, 0.1f, 0.94f});
    // Hangs 24 below the card's top edge. On a 640 × 300 card the title is 592 wide and runs from
    // 224 to 276 above the bottom.
    GameObject& head = Rect("Title", *card, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 52});
    Label(head, title, 36);
    // Placed from the card's middle, not its top: at height 300 the text covers 100 to 220,
    // leaving the lowest 100 pixels for buttons. Below a height of 292 the title and text
    // rectangles overlap.
    GameObject& text = Rect("Text", *card, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 10}, {-64, 120});
    Label(text, body, 26, engine::TextAlignment::MiddleCenter, false);
    // Hidden once its contents are built; buttons the caller adds to the card afterwards stay
    // hidden with it.
    dim.SetActive(false);
    return dim;
}

GameObject& Warning(const std::string& name, GameObject& parent, Vec2 corner, Vec2 size, const std::string& text) {
    GameObject& o = At(name, parent, corner, size);
    // The red panel lets touches through to whatever lies under it.
    Fill(o, Color::Bytes(190, 40, 30, 235)).raycastTarget = false;
    Label(o, text, 24);
    o.SetActive(false);
    return o;
}

}  // namespace world::ui
