// The widget builders of the world builder's scenes, one set for every screen (the driving
// HUD, the menu, the sample scene). Positions and sizes are reference pixels (1280 × 720,
// see engine/ui/UiRect.h) from the bottom-left corner of the parent, y up; anchors and pivots
// are fractions of the parent and of the rectangle.
//
//   GameObject& key = ui::KeyButton("TombolHome", top, {12, 10}, {88, 88}, keyFace, "Menu", 24,
//                                   &controller, "GameManager.TombolHome");
//   GameObject* card = nullptr;
//   gm.Shop = &ui::Card("Shop", dialogs, {640, 300}, "Uang tidak cukup", "…", card);
//
// The order in which a builder adds components and children is the order the scene file
// lists them in; keep it when changing a builder, or every written scene changes.
#pragma once
#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <string>

namespace world::ui {

// The screens' palette: dark translucent panels, white text, one accent for the active state.
inline const engine::Color kAccent = engine::Color::Bytes(0, 148, 255);   // selected gear, progress
inline const engine::Color kPanel{0.06f, 0.07f, 0.09f, 0.72f};             // the top bar
inline const engine::Color kDim{0, 0, 0, 0.55f};                          // the screen behind a card

// ---- rectangles ------------------------------------------------------------------------

// A rectangle placed by anchors, pivot, position and size.
engine::GameObject& Rect(const std::string& name, engine::GameObject& parent, engine::Vec2 anchorMin,
                         engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size);

// Anchored at one point of the parent (a fraction on each axis) and centred on it.
engine::GameObject& Centred(const std::string& name, engine::GameObject& parent, engine::Vec2 anchor,
                            engine::Vec2 position, engine::Vec2 size);

// Placed by its bottom-left corner inside the parent's bottom-left corner.
engine::GameObject& At(const std::string& name, engine::GameObject& parent, engine::Vec2 corner, engine::Vec2 size);

// Covers the whole parent, growing with it (on a canvas: the whole screen).
engine::GameObject& Covering(const std::string& name, engine::GameObject& parent);

// ---- what a rectangle shows ------------------------------------------------------------

// A filled image: plain colour, or `texture` tinted by it.
engine::Image& Fill(engine::GameObject& o, engine::Color color, engine::Texture* texture = nullptr);

// White text on `o` itself.
engine::Text& Text(engine::GameObject& o, const std::string& text, float size, engine::TextAlignment alignment,
                   bool bold);

// White text on a new child `name` that covers `parent`: a caption laid over a key or a panel
// without taking the parent's own image.
engine::Text& Label(engine::GameObject& parent, const std::string& text, float size,
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter, bool bold = true,
                    const std::string& name = "Label");

// ---- controls --------------------------------------------------------------------------

// A button on `o` that calls `operation` ("Type.Operation") on `target` when clicked, with
// `argument` as JSON text ("" for none).
engine::Button& OnClick(engine::GameObject& o, engine::GameObject* target, const std::string& operation,
                        const std::string& argument = "");

// A key: `face` (white), a click calling `operation` on `target`, and `text` over it unless empty.
engine::GameObject& KeyButton(const std::string& name, engine::GameObject& parent, engine::Vec2 corner, engine::Vec2 size,
                              engine::Texture* face, const std::string& text, float fontSize, engine::GameObject* target,
                              const std::string& operation, const std::string& argument = "");

// A pedal or held key: `operation` with `down` while the finger presses, with `up` when it lifts.
engine::GameObject& HoldButton(const std::string& name, engine::GameObject& parent, engine::Vec2 corner,
                               engine::Vec2 size, engine::Texture* face, const std::string& text, float fontSize,
                               engine::GameObject* target, const std::string& operation, const std::string& down,
                               const std::string& up);

// An 88-pixel key that acts the moment it is touched (and, with `up`, again when it is let
// go), as a horn or a lamp held on does; a click would wait for the finger to lift. No text:
// the caller labels it.
engine::GameObject& TouchKey(const std::string& name, engine::GameObject& parent, engine::Vec2 corner,
                             engine::Texture* face, engine::GameObject* target, const std::string& down,
                             const std::string& up = "");

// A picture on a key instead of a word, or above a small `caption`.
void Icon(engine::GameObject& key, engine::Texture* picture, const std::string& caption);

// ---- cards -----------------------------------------------------------------------------

// A centred card over a dimmed screen, hidden until its system shows it. Returns the dimmed
// screen (what the system shows and hides); `card` is set to the card itself, for its buttons.
engine::GameObject& Card(const std::string& name, engine::GameObject& parent, engine::Vec2 size,
                         const std::string& title, const std::string& body, engine::GameObject*& card);

// A small red pop-up that takes no touches (the gear and handbrake warnings), hidden, placed
// by its bottom-left corner.
engine::GameObject& Warning(const std::string& name, engine::GameObject& parent, engine::Vec2 corner, engine::Vec2 size,
                            const std::string& text);

}  // namespace world::ui
