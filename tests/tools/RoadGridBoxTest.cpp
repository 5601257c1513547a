// One cell of the map editor's window: where it sits, and which pointer events it answers.
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "tools/GridBox.h"

#include <gtest/gtest.h>

using engine::Vec2;
using Type = GridBox::Event::Type;

// The given position is the low corner, and the high one lies 30 further on both axes. IsOn
// follows the icon id: off for 0, on for 1 and 11. Column and row differ in the last two cases, so
// swapping them would be noticed.
TEST(GridBox, ConstructionPlacesA30PixelBoxWithItsIcon) {
    auto icon = engine::Texture::Solid(engine::Color(0, 1, 0));
    const struct {
        int iconId, column, row;
        bool on;
    } cases[] = {{0, 0, 0, false}, {1, 3, 7, true}, {11, 19, 0, true}};
    for (const auto& c : cases) {
        GridBox box({100, 200}, icon.get(), c.iconId, c.column, c.row);
        EXPECT_EQ(box.rect.min, Vec2(100, 200));
        EXPECT_EQ(box.rect.max, Vec2(130, 230));
        EXPECT_EQ(box.style.background, icon.get());
        EXPECT_EQ(box.textID, c.iconId);
        EXPECT_EQ(box.IsOn, c.on);
        EXPECT_EQ(box.co, c.column);
        EXPECT_EQ(box.ro, c.row);
        EXPECT_EQ(box.HelperInt, 0);
    }
}

TEST(GridBox, ProcessEventAnswersTheLeftButtonOnly) {
    // answered is the return value, changed the flag shared by the boxes, and used the mark left
    // on the event. The low edges belong to the box and the high ones do not: x = 100 hits, x =
    // 130 misses. A left press inside sets HelperInt to 1, and a left release clears it wherever
    // the pointer is, although the release itself goes unanswered. Of the answered events, only
    // the drag marks the event as used.
    const struct {
        const char* what;
        Type type;
        int button;
        Vec2 at;
        int helperBefore;
        bool answered, changed, used;
        int helperAfter;
    } cases[] = {
        {"press inside", Type::Pressed, 0, {110, 210}, 0, true, true, false, 1},
        {"press on the low corner", Type::Pressed, 0, {100, 200}, 0, true, true, false, 1},
        {"press on the high corner", Type::Pressed, 0, {130, 230}, 0, false, false, false, 0},
        {"press outside", Type::Pressed, 0, {90, 210}, 0, false, false, false, 0},
        {"right press inside", Type::Pressed, 1, {110, 210}, 0, false, false, false, 0},
        {"release outside", Type::Released, 0, {500, 500}, 1, false, false, false, 0},
        {"release inside", Type::Released, 0, {110, 210}, 1, false, false, false, 0},
        {"right release", Type::Released, 1, {110, 210}, 1, false, false, false, 1},
        {"drag inside", Type::Drag, 0, {129, 229}, 1, true, true, true, 1},
        {"drag outside", Type::Drag, 0, {131, 210}, 1, false, false, false, 1},
        {"middle drag inside", Type::Drag, 2, {110, 210}, 0, false, false, false, 0},
        {"other event inside", Type::Other, 0, {110, 210}, 0, false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridBox box({100, 200}, nullptr, 3, 1, 2);
        box.HelperInt = c.helperBefore;
        // changed is static and outlives each box, so without this reset a true from one row would
        // carry over into the next.
        GridBox::changed = false;
        GridBox::Event e;
        e.type = c.type;
        e.button = c.button;
        e.position = c.at;
        // ProcessEvent writes to the flag, the event and the box, so it has to run before the
        // three checks that follow.
        EXPECT_EQ(box.ProcessEvent(e), c.answered);
        EXPECT_EQ(GridBox::changed, c.changed);
        EXPECT_EQ(e.used, c.used);
        EXPECT_EQ(box.HelperInt, c.helperAfter);
    }
    GridBox::changed = false;
}

TEST(GridBox, DragMovesTheBoxAndDrawShowsItsIcon) {
    auto first = engine::Texture::Solid(engine::Color(0, 1, 0));
    auto second = engine::Texture::Solid(engine::Color(1, 0, 0));
    GridBox box({100, 200}, first.get(), 0, 0, 0);
    // The offset is added to both corners, so the size stays 30: (100 - 40, 200 + 15) = (60, 215).
    box.Drag({-40, 15});
    EXPECT_EQ(box.rect.min, Vec2(60, 215));
    EXPECT_EQ(box.rect.max, Vec2(90, 245));
    GridBox::Event press;
    press.type = Type::Pressed;
    // x = 65 lies left of the original box, which began at 100, so only the moved rectangle can
    // answer.
    press.position = {65, 220};
    EXPECT_TRUE(box.ProcessEvent(press));   // the press follows the moved box

    box.UpdateTexture(second.get(), 4);
    EXPECT_EQ(box.textID, 4);
    EXPECT_FALSE(box.IsOn);   // kept from construction
    engine::DrawList2D list;
    box.Draw(list);
    // The sizes are asserted before the elements are read, as indexing an empty list would be
    // undefined.
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].texture, second.get());
    // Two triangles over four shared vertices; vertices 0 and 2 are opposite corners of the box.
    EXPECT_EQ(list.commands[0].indexCount, 6u);
    ASSERT_EQ(list.vertices.size(), 4u);
    EXPECT_EQ(list.vertices[0].position, Vec2(60, 215));
    EXPECT_EQ(list.vertices[2].position, Vec2(90, 245));
    // The answered press set the shared flag, so it is cleared for whichever test runs next.
    GridBox::changed = false;
}
