// The road icons: each picture must show road toward exactly the sides its code names (the
// editor reads the grid from them), and TextureManager must hand out the icon of each id.
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "support/World.h"
#include "tools/RoadIcons.h"
#include "tools/TextureManager.h"

#include <gtest/gtest.h>

#include <string>

using engine::Texture;

namespace {

bool IsRoad(const Texture& icon, int x, int y) { return !(icon.GetPixel(x, y) == icon.GetPixel(0, 0)); }

}  // namespace

TEST(RoadIcons, EachPictureJoinsTheSidesItsCodeNames) {
    constexpr int kLast = RoadIcons::kSize - 1;
    constexpr int kOffCentre = RoadIcons::kSize / 2 - 6;   // on the road, beside its centre line
    // As the road maps number them: side 1 is the left edge (west, -x), 2 the top (north,
    // +z), 3 the right, 4 the bottom. Rows of a texture run bottom to top.
    const struct {
        char side;
        int x, y;
    } edges[] = {{'1', 0, kOffCentre}, {'2', kOffCentre, kLast}, {'3', kLast, kOffCentre}, {'4', kOffCentre, 0}};
    for (std::string_view code : RoadIcons::kCodes) {
        SCOPED_TRACE(std::string(code));
        auto icon = RoadIcons::Make(code);
        ASSERT_EQ(icon->width(), RoadIcons::kSize);
        ASSERT_EQ(icon->height(), RoadIcons::kSize);
        for (const auto& e : edges) {
            EXPECT_EQ(IsRoad(*icon, e.x, e.y), code.find(e.side) != std::string_view::npos) << "side " << e.side;
        }
        EXPECT_EQ(IsRoad(*icon, RoadIcons::kSize / 2, RoadIcons::kSize / 2), code != "0");
        EXPECT_FALSE(IsRoad(*icon, kLast, kLast));   // corners are grass on every piece
    }
}

TEST(TextureManager, LoadsItsIconsWhenEnabled) {
    test::World world;
    engine::GameObject& holder = world.Object("Editor");
    holder.SetActive(false);
    auto& manager = holder.AddComponent<TextureManager>();
    EXPECT_EQ(manager.empty, nullptr);
    holder.SetActive(true);
    Texture* fields[] = {manager.empty,  manager.Straight13,  manager.Straight24,  manager.Turn12,
                         manager.Turn23, manager.Turn34,      manager.Turn41,      manager.ThreeWay123,
                         manager.ThreeWay234, manager.ThreeWay341, manager.ThreeWay412, manager.fourway};
    for (std::size_t id = 0; id < RoadIcons::kCodes.size(); ++id) {
        ASSERT_NE(fields[id], nullptr) << id;
        EXPECT_EQ(engine::Resources::PathOf(fields[id]), RoadIcons::PathOf(RoadIcons::kCodes[id]));
    }
    EXPECT_TRUE(test::ErrorLines().empty());

    // Enabled again after its fields were cleared: loaded again.
    manager.setEnabled(false);
    manager.fourway = nullptr;
    manager.setEnabled(true);
    EXPECT_NE(manager.fourway, nullptr);
}

TEST(TextureManager, GetTextureByIdFollowsTheIconTable) {
    test::World world;
    engine::GameObject& holder = world.Object("Editor");
    holder.SetActive(false);   // not enabled yet: the first call must load the icons itself
    auto& manager = holder.AddComponent<TextureManager>();
    const struct {
        int id;
        const char* path;
    } table[] = {
        {0, "Icon/Road_0"},    {1, "Icon/Road_13"},   {2, "Icon/Road_24"},   {3, "Icon/Road_12"},
        {4, "Icon/Road_23"},   {5, "Icon/Road_34"},   {6, "Icon/Road_14"},   {7, "Icon/Road_123"},
        {8, "Icon/Road_234"},  {9, "Icon/Road_134"},  {10, "Icon/Road_124"}, {11, "Icon/Road_1234"},
        {-1, "Icon/Road_0"},   {12, "Icon/Road_0"},   {1000, "Icon/Road_0"},
    };
    for (const auto& row : table) {
        Texture* icon = manager.GetTextureByID(row.id);
        ASSERT_NE(icon, nullptr) << row.id;
        EXPECT_EQ(engine::Resources::PathOf(icon), row.path) << row.id;
    }
}

TEST(TextureManager, KeepsAnIconAlreadyRegistered) {
    test::World world;
    Texture& own = static_cast<Texture&>(
        engine::Resources::Register("Icon/Road_13", Texture::Solid(engine::Color(1, 0, 0), "shipped")));
    auto& manager = world.Add<TextureManager>("Editor");
    EXPECT_EQ(manager.GetTextureByID(1), &own);
    EXPECT_NE(manager.GetTextureByID(2), nullptr);
}
