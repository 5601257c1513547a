/*
 * Keeps one cell's rectangle, icon and press state: ProcessEvent tests pointer events against the
 * rectangle, Drag shifts it and Draw emits it as a single textured quad. Boxes only raise the
 * shared `changed` flag here; clearing it is left to the window.
 */
#include "tools/GridBox.h"

GridBox::GridBox(engine::Vec2 position, const engine::Texture* icon, int iconId, int column, int row)
    : co(column), ro(row), IsOn(iconId != 0), rect{position, position + engine::Vec2(kSize)}, textID(iconId) {
    style.background = icon;
}

void GridBox::Draw(engine::DrawList2D& list) const {
    list.AddQuad(rect.min, rect.max, {0, 0}, {1, 1}, style.tint, style.background);
}

void GridBox::Drag(engine::Vec2 Delta) {
    rect.min += Delta;
    rect.max += Delta;
}

bool GridBox::ProcessEvent(Event& E) {
    if (E.button != 0) return false;
    switch (E.type) {
        case Event::Type::Pressed:
            if (!rect.Contains(E.position)) return false;
            HelperInt = 1;
            changed = true;
            return true;
        case Event::Type::Released:
            // Anywhere: a press that started here ends wherever the button comes up.
            HelperInt = 0;
            return false;
        case Event::Type::Drag:
            // Tests the current rectangle and not HelperInt, so a drag that began on another box
            // counts here too.
            if (!rect.Contains(E.position)) return false;
            changed = true;
            E.used = true;
            return true;
        case Event::Type::Other:
            break;
    }
    return false;
}

void GridBox::UpdateTexture(const engine::Texture* Tex, int Id) {
    style.background = Tex;
    textID = Id;
}
