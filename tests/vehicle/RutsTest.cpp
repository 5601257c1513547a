// Ruts: TerrainDeformer on a small flat terrain (8 m, 33 samples a side: 0.25 m apart,
// 32 splat texels), and LB_Wheel_Deformer under a car driving over a deformable ground.
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/TerrainPatches.h"
#include "engine/vehicles/VehicleFixture.h"
#include "support/World.h"
#include "vehicle/LB_Wheel_Deformer.h"
#include "vehicle/TerrainDeformer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using engine::Vec3;

constexpr int kN = 33;
constexpr float kSize = 8.0f;
constexpr float kGround = 1.0f;   // m

struct Patch {
    engine::TerrainData* data = nullptr;
    engine::TerrainCollider* collider = nullptr;
    TerrainDeformer* deformer = nullptr;
    // Height (m, terrain-local) of sample (x, z).
    float At(int x, int z) const { return data->heights()[static_cast<std::size_t>(z * kN + x)]; }
};

Patch MakeGround(test::World& world, Vec3 corner, int n = kN, float size = kSize) {
    Patch g;
    engine::GameObject& o = world.Object("Lumpur", corner);
    auto& terrain = o.AddComponent<engine::Terrain>();
    g.data = &o.AddComponent<engine::TerrainData>();
    terrain.data = g.data;
    std::vector<float> heights(static_cast<std::size_t>(n * n), kGround);
    g.data->SetHeights(heights, n, size, size);
    std::vector<float> weights(static_cast<std::size_t>((n - 1) * (n - 1) * 4), 0.0f);
    for (std::size_t i = 0; i < weights.size(); i += 4) weights[i] = 1;
    g.data->SetAlphamaps(weights, n - 1);
    g.collider = &o.AddComponent<engine::TerrainCollider>();
    g.collider->SetHeights(heights, n, size, size);
    g.deformer = &o.AddComponent<TerrainDeformer>();
    return g;
}

class RutsTest : public ::testing::Test {
protected:
    RutsTest() {
        ground = MakeGround(world, {-4, 0, -4});
        // A dip in the far corner: the drawn picture spans 0.5 .. 1 m, room for ruts.
        std::vector<float> dipped = ground.data->heights();
        dipped.back() = 0.5f;
        ground.data->SetHeights(dipped, kN, kSize, kSize);
        ground.collider->SetHeights(dipped, kN, kSize, kSize);
        world.RunFrames(1);
    }
    test::World world;
    Patch ground;
};

// Depth of one press by size and intensity, and where repeated presses stop: the cap below
// the ground as loaded, and the terrain's own zero.
TEST_F(RutsTest, DepthFollowsTheTyreAndSpeedUpToItsCaps) {
    const struct {
        const char* what;
        float size, intensity;
        int presses;
        float depth;   // m at the centre
    } cases[] = {
        {"slow: size / 3 × intensity", 0.3f, 0.2f, 1, 0.02f},
        {"fast: one press is capped", 0.3f, 3.0f, 1, 0.03f},
        {"two slow presses add up", 0.3f, 0.2f, 2, 0.04f},
        {"many presses stop at the cap", 0.3f, 3.0f, 20, 0.12f},
    };
    for (const auto& c : cases) {
        Patch g = MakeGround(world, {20, 0, 20});
        world.RunFrames(1);
        for (int i = 0; i < c.presses; ++i) g.deformer->DestroyTerrain({24, 1, 24}, c.size, c.intensity, false);
        EXPECT_NEAR(g.At(16, 16), kGround - c.depth, 1e-5f) << c.what;
        // Outside the tyre's half width nothing moved.
        EXPECT_FLOAT_EQ(g.At(16, 17 + 1), kGround) << c.what;
        engine::DestroyNow(&g.data->gameObject());
    }
    // Ground just above the terrain's zero stops at zero.
    Patch low = MakeGround(world, {40, 0, 40});
    std::vector<float> shallow(kN * kN, 0.05f);
    low.data->SetHeights(shallow, kN, kSize, kSize);
    low.collider->SetHeights(shallow, kN, kSize, kSize);
    world.RunFrames(1);
    for (int i = 0; i < 10; ++i) low.deformer->DestroyTerrain({44, 0.05f, 44}, 0.5f, 3.0f, false);
    EXPECT_FLOAT_EQ(low.At(16, 16), 0.0f);
}

// The wheels feel the rut at once, the drawn ground and its normals follow in place (the
// rest of the picture untouched), and nothing but the tile's own copy changed.
TEST_F(RutsTest, ThePressReachesTheColliderAndTheDrawnGround) {
    const engine::TerrainPatches* before = ground.data->patches();
    ASSERT_NE(before, nullptr);
    const std::vector<std::uint8_t> pixels = before->heightTexture().pixels();
    const std::uint32_t textureVersion = before->heightTexture().version();
    ground.deformer->DestroyTerrain({0, 1, 0}, 1.0f, 0.09f, true);   // 3 cm deep, 1 m across

    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, kGround - 0.03f, 1e-3f);
    ASSERT_TRUE(engine::Physics::Raycast({2, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_NEAR(hit.point.y, kGround, 1e-3f);

    const engine::TerrainPatches* after = ground.data->patches();
    ASSERT_EQ(after, before);
    EXPECT_NE(after->heightTexture().version(), textureVersion);
    const std::size_t centre = (16u * kN + 16u) * 4, rim = (16u * kN + 18u) * 4, away = (2u * kN + 2u) * 4;
    const std::vector<std::uint8_t>& now = after->heightTexture().pixels();
    // The centre's height code and the rim's normal changed; far away nothing did.
    const auto code = [&](std::size_t at) {
        return after->heightLow() + static_cast<float>(now[at] * 256 + now[at + 1]) / 65535.0f * after->heightRange();
    };
    EXPECT_NEAR(code(centre), kGround - 0.03f, 0.005f);
    EXPECT_NE(now[rim + 2], pixels[rim + 2]);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(now[away + k], pixels[away + k]);
    EXPECT_LE(after->patch(0, 0).bounds.min().y, kGround - 0.03f);

    // The track: 1.5 m across, all on layer 1 in the middle, untouched outside.
    const std::vector<float>& w = ground.data->alphamaps();
    const auto weight = [&](int x, int z, int layer) { return w[static_cast<std::size_t>((z * (kN - 1) + x) * 4 + layer)]; };
    EXPECT_FLOAT_EQ(weight(16, 16, 1), 1.0f);
    EXPECT_FLOAT_EQ(weight(16, 16, 0), 0.0f);
    EXPECT_FLOAT_EQ(weight(16, 22, 0), 1.0f);
}

// Level ground has no height span to encode a rut in: its picture is made again, spanning it.
TEST_F(RutsTest, ARutOnLevelGroundWidensTheDrawnSpan) {
    Patch level = MakeGround(world, {20, 0, 20});
    world.RunFrames(1);
    ASSERT_NE(level.data->patches(), nullptr);
    level.deformer->DestroyTerrain({24, 1, 24}, 1.0f, 0.09f, false);
    const engine::TerrainPatches* drawn = level.data->patches();
    ASSERT_NE(drawn, nullptr);
    EXPECT_NEAR(drawn->heightLow(), kGround - 0.03f, 1e-5f);
    EXPECT_NEAR(drawn->heightRange(), 0.03f, 1e-5f);
}

// A press over the map's edge changes its part on the map; one beside the map changes nothing.
TEST_F(RutsTest, PatchesPastTheEdgeAreClipped) {
    const std::vector<float> flat = ground.data->heights();
    ground.deformer->DestroyTerrain({-4, 1, -4}, 1.0f, 0.09f, true);   // on the corner
    EXPECT_NEAR(ground.At(0, 0), kGround - 0.03f, 1e-5f);
    EXPECT_FLOAT_EQ(ground.At(3, 0), kGround);
    EXPECT_FLOAT_EQ(ground.At(0, 3), kGround);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({-3.9f, 5, -3.9f}, {0, -1, 0}, 10, hit));
    EXPECT_LT(hit.point.y, kGround - 0.005f);

    const std::vector<float> cornered = ground.data->heights();
    for (Vec3 beside : {Vec3{-6, 1, 0}, Vec3{0, 1, 6}, Vec3{9, 1, 9}}) {
        ground.deformer->DestroyTerrain(beside, 1.0f, 0.09f, true);
        EXPECT_EQ(ground.deformer->lastChangedSamples(), 0);
    }
    EXPECT_EQ(ground.data->heights(), cornered);
    EXPECT_NE(cornered, flat);
}

// A car rolling over deformable ground: no ruts at a creep, at most ten presses a second per
// wheel whatever the frame rate.
class WheelRutsTest : public vehicle_test::VehicleTest {
protected:
    int PressesAt(float speed, float seconds) {
        Patch g = MakeGround(world, {-16, -kGround, -16}, 257, 32.0f);
        vehicle_test::Vehicle car = Build(vehicle_test::kCar, {0, 0.05f, -10});
        tyre_ = std::make_unique<engine::Mesh>("tyre");
        tyre_->positions = {{-0.2f, -0.3f, -0.3f}, {0.2f, 0.3f, 0.3f}};
        tyre_->RecalculateBounds();
        for (engine::WheelCollider* w : car.wheels) {
            auto& visual = world.Object("Ban", {}, &w->transform());
            auto& r = visual.AddComponent<engine::MeshRenderer>();
            r.mesh = tyre_.get();
            w->gameObject().AddComponent<LB_Wheel_Deformer>().WheelMesh = &r;
        }
        Settle(car, 1.0f);
        const std::uint32_t start = g.data->version();
        for (float t = 0; t < seconds; t += 0.02f) {
            car.body->setVelocity({0, car.body->velocity().y, speed});
            world.RunFrames(1);
        }
        const int presses = static_cast<int>(g.data->version() - start);
        engine::DestroyNow(&car.body->gameObject());
        engine::DestroyNow(&g.data->gameObject());
        world.RunFrames(1);
        return presses;
    }
    std::unique_ptr<engine::Mesh> tyre_;
};

TEST_F(WheelRutsTest, NoRutsAtACreepAndAtMostTenPressesASecond) {
    EXPECT_EQ(PressesAt(0.4f, 2.0f), 0);
    const int presses = PressesAt(5.0f, 2.0f);
    EXPECT_GT(presses, 4 * 2 * 5);
    EXPECT_LE(presses, 4 * 2 * 10 + 4);
}

}  // namespace
