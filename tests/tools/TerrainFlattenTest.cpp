// Flattening a rectangle of a terrain under an object: which samples change, to what height,
// and what happens on the map's edge and without a terrain.
#include "support/World.h"

#include "engine/app/Log.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "tools/FlatternTerrain.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Vec3;

namespace {

// 33 samples over 32 m: 33 / 32 = 1.03125 samples per metre as the flattener counts them.
constexpr int kRes = 33;
constexpr float kSize = 32;

float Original(int x, int z) { return 0.25f * static_cast<float>(x) + 0.5f * static_cast<float>(z) + 1.0f; }

struct Ground {
    engine::TerrainData* data;
    engine::Terrain* terrain;
    engine::TerrainCollider* collider;
};

Ground MakeGround(test::World& world) {
    auto& o = world.Object("Terrain");
    auto& data = o.AddComponent<engine::TerrainData>();
    std::vector<float> h(static_cast<std::size_t>(kRes * kRes));
    for (int z = 0; z < kRes; ++z) {
        for (int x = 0; x < kRes; ++x) h[static_cast<std::size_t>(z * kRes + x)] = Original(x, z);
    }
    EXPECT_TRUE(data.SetHeights(h, kRes, kSize, kSize));
    auto& terrain = o.AddComponent<engine::Terrain>();
    terrain.data = &data;
    auto& collider = o.AddComponent<engine::TerrainCollider>();
    collider.SetHeights(h, kRes, kSize, kSize);
    return {&data, &terrain, &collider};
}

}  // namespace

TEST(FlatternTerrain, SetsExactlyTheRectangleUnderTheObject) {
    struct Case {
        const char* what;
        Vec3 centre;      // metres, world
        Vec3 scale;       // x and z give the rectangle's size
        float yawDegrees;
        int x0, x1, z0, z1;   // the samples that change, inclusive, after clipping to the map
    };
    const Case cases[] = {
        // cx = trunc(10.31) = 10, cz = trunc(20.63) = 20, half sizes trunc(2.06) = 2, trunc(3.09) = 3.
        {"inside", {10, 5, 20}, {4, 1, 6}, 0, 8, 12, 17, 23},
        {"rotation is ignored", {10, 5, 20}, {4, 1, 6}, 45, 8, 12, 17, 23},
        // Scale 0 still takes the one sample under the centre: trunc(8.15), trunc(3.30).
        {"scale 0", {7.9f, 2, 3.2f}, {0, 0, 0}, 0, 8, 8, 3, 3},
        // Counting resolution / size per metre: 31.5 m is sample 32, not 31.
        {"per-metre count", {31.5f, 6, 15.6f}, {0, 1, 0}, 0, 32, 32, 16, 16},
        // Toward zero: -0.52 gives sample 0, and -1..1 is clipped to 0..1.
        {"negative centre", {-0.5f, 1, 4}, {2, 1, 2}, 0, 0, 1, 3, 5},
        // Half sizes 4 around (1, 31), clipped on two edges.
        {"over the corner", {1, 3, 31}, {8, 1, 8}, 0, 0, 5, 27, 32},
        // Heights below the object's y are fine.
        {"below zero", {16, -7.5f, 16}, {1, 1, 1}, 0, 16, 16, 16, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        const Ground g = MakeGround(world);
        auto& box = world.Object("Box", c.centre);
        box.transform().setLocalScale(c.scale);
        box.transform().setRotation(engine::Euler(0, c.yawDegrees, 0));
        auto& flatten = box.AddComponent<FlatternTerrain>();

        flatten.flatTerrain();

        const std::vector<float>& h = g.data->heights();
        ASSERT_EQ(h.size(), static_cast<std::size_t>(kRes * kRes));
        for (int z = 0; z < kRes; ++z) {
            for (int x = 0; x < kRes; ++x) {
                const bool inside = c.x0 <= x && x <= c.x1 && c.z0 <= z && z <= c.z1;
                ASSERT_EQ(h[static_cast<std::size_t>(z * kRes + x)], inside ? c.centre.y : Original(x, z)) << x << ", " << z;
                EXPECT_EQ(flatten.PunchOutRectangle(x, z), inside) << x << ", " << z;
            }
        }
        EXPECT_EQ(g.collider->heights(), h);
        EXPECT_EQ(flatten.heightMap, h);
    }
}

TEST(FlatternTerrain, UsesTheTerrainItIsGivenElseTheActiveOne) {
    test::World world;
    const Ground first = MakeGround(world);
    auto& otherObject = world.Object("Other");
    auto& other = otherObject.AddComponent<engine::TerrainData>();
    ASSERT_TRUE(other.SetHeights(std::vector<float>(9 * 9, 2.0f), 9, 8, 8));
    auto& otherTerrain = otherObject.AddComponent<engine::Terrain>();
    otherTerrain.data = &other;

    auto& box = world.Object("Box", {4, 3, 4});
    auto& flatten = box.AddComponent<FlatternTerrain>();
    flatten.terrain = &otherTerrain;
    flatten.flatTerrain();
    EXPECT_EQ(other.heights()[static_cast<std::size_t>(4 * 9 + 4)], 3.0f);
    EXPECT_EQ(first.data->heights()[static_cast<std::size_t>(4 * kRes + 4)], Original(4, 4));

    auto& box2 = world.Object("Box2", {4, 9, 4});
    auto& flatten2 = box2.AddComponent<FlatternTerrain>();
    flatten2.flatTerrain();
    EXPECT_EQ(flatten2.terrain, first.terrain);
    EXPECT_EQ(first.data->heights()[static_cast<std::size_t>(4 * kRes + 4)], 9.0f);

    // Called by name, as the world builder does.
    const engine::TypeInfo* info = engine::TypeRegistry::Find("FlatternTerrain");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->operation("flatTerrain"), nullptr);
    box2.transform().setPosition({4, 12, 4});
    info->operation("flatTerrain")->call(info->Self(&flatten2), {});
    EXPECT_EQ(first.data->heights()[static_cast<std::size_t>(4 * kRes + 4)], 12.0f);
}

TEST(FlatternTerrain, WithoutATerrainNothingChanges) {
    test::World world;
    engine::Log::SetEcho(false);
    auto& box = world.Object("Box", {4, 3, 4});
    auto& flatten = box.AddComponent<FlatternTerrain>();
    flatten.flatTerrain();

    // A terrain whose data holds no heights is no better.
    auto& o = world.Object("Terrain");
    auto& terrain = o.AddComponent<engine::Terrain>();
    terrain.data = &o.AddComponent<engine::TerrainData>();
    flatten.flatTerrain();
    engine::Log::SetEcho(true);

    EXPECT_TRUE(flatten.heightMap.empty());
    EXPECT_FALSE(terrain.data->valid());
    int warnings = 0;
    for (const engine::LogLine& l : engine::Log::History()) {
        if (l.level == engine::LogLevel::Warning && l.text.find("no terrain with a height map") != std::string::npos) ++warnings;
    }
    EXPECT_EQ(warnings, 2);
}
