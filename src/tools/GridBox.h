// One cell of the grid map editor's window: a 30 × 30 pixel box showing its road icon.
// The editor window (an authoring tool outside the game) feeds it pointer events, drags the
// whole grid to scroll it and draws it into a 2D draw list. Screen pixels, origin bottom-left,
// y up (engine/render/Draw2D.h).
#pragma once
#include "engine/math/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRect.h"

class GridBox {
public:
    // A pointer event as the editor window hands it on.
    struct Event {
        enum class Type { Pressed, Released, Drag, Other };
        Type type = Type::Other;
        int button = 0;             // 0 left, 1 right, 2 middle
        engine::Vec2 position{0};   // screen pixels
        bool used = false;          // set by the widget that consumes it
    };

    // How the box is drawn: its background is the icon.
    struct Style {
        const engine::Texture* background = nullptr;
        engine::Color tint = engine::Color::White();
    };

    static constexpr float kSize = 30.0f;   // pixels per side

    int co = 0;          // column
    int ro = 0;          // row
    int HelperInt = 0;   // 1 while the left button went down on this box, 0 after it is released
    bool IsOn = false;   // true when it was made with a road piece (icon id other than 0)
    engine::Rect rect;
    Style style;
    int textID = 0;      // icon id (TextureManager)

    // Set by any box whose event needs the editor view repainted; the window clears it after
    // it has repainted.
    static inline bool changed = false;

    GridBox(engine::Vec2 position, const engine::Texture* icon, int iconId, int column, int row);

    // Appends the box (its icon over the rectangle, no caption) to `list`.
    void Draw(engine::DrawList2D& list) const;
    // Moves the box by `Delta` pixels.
    void Drag(engine::Vec2 Delta);
    // Left button only. True when the event concerns this box: pressed on it (the event stays
    // available to other widgets) or dragged over it (consumed).
    bool ProcessEvent(Event& E);
    // A new icon and id; IsOn keeps the value it was made with.
    void UpdateTexture(const engine::Texture* Tex, int Id);
};
