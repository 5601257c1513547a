// The mesh kit every prop and vehicle is built with: faces must wind clockwise seen from
// outside (the engine culls the others), carry normals that agree with their winding, and
// follow the builder's transform.
#include "content/common/MeshKit.h"
#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using engine::Vec3;

namespace {

// For every triangle: the winding normal cross(b − a, c − a) points away from `inside`, and
// the stored vertex normals lean the same way.
void ExpectOutward(const engine::Mesh& m, Vec3 inside) {
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.normals.size(), m.positions.size());
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        const Vec3 winding = glm::cross(b - a, c - a);
        const Vec3 out = (a + b + c) / 3.0f - inside;
        EXPECT_GT(glm::dot(winding, out), 0) << "triangle " << t / 3 << " faces inward";
        for (int k = 0; k < 3; ++k) {
            EXPECT_GT(glm::dot(m.normals[m.indices[t + static_cast<std::size_t>(k)]], winding), 0)
                << "triangle " << t / 3 << " normal disagrees with its winding";
        }
    }
}

}  // namespace

TEST(MeshKit, ClosedShapesFaceOutward) {
    const struct {
        const char* name;
        std::function<void(world::MeshBuilder&)> make;
        Vec3 inside;
    } cases[] = {
        {"box", [](world::MeshBuilder& b) { b.Box({1, 2, 3}, {2, 1, 4}); }, {1, 2, 3}},
        {"cylinder along x", [](world::MeshBuilder& b) { b.Cylinder({0, 0, 0}, {1, 0, 0}, 0.5f, 0.3f); }, {0.15f, 0, 0}},
        {"cone up", [](world::MeshBuilder& b) { b.Frustum({0, 0, 0}, {0, 1, 0}, 1.0f, 0.2f, 2.0f); }, {0, 0.5f, 0}},
        {"sphere", [](world::MeshBuilder& b) { b.Sphere({0, 5, 0}, 2.0f); }, {0, 5, 0}},
        {"beam on a slant", [](world::MeshBuilder& b) { b.Beam({0, 0, 0}, {3, 4, 0}, 0.2f, 0.2f); }, {1.5f, 2, 0}},
        {"gable roof", [](world::MeshBuilder& b) { b.GableRoof({0, 0, 0}, 4, 6, 2); }, {0, 0.3f, 0}},
        {"hip roof", [](world::MeshBuilder& b) { b.HipRoof({0, 0, 0}, 4, 6, 2); }, {0, 0.3f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world::MeshBuilder b;
        c.make(b);
        ExpectOutward(*b.Finish(c.name), c.inside);
    }
}

TEST(MeshKit, TransformAppliesUntilItsGuardEnds) {
    world::MeshBuilder b;
    {
        auto turned = b.Transformed(world::Translate({10, 0, 0}) * world::RotateY(90));
        b.Box({0, 0, 2}, {1, 1, 1});   // 2 m ahead of the turned frame: +z turned toward +x
    }
    b.Box({0, 0, 0}, {1, 1, 1});       // the guard is gone: back at the origin
    auto m = b.Finish("two boxes");
    ASSERT_EQ(m->positions.size(), 48u);
    Vec3 first{0}, second{0};
    for (std::size_t i = 0; i < 24; ++i) first += m->positions[i] / 24.0f;
    for (std::size_t i = 24; i < 48; ++i) second += m->positions[i] / 24.0f;
    EXPECT_NEAR(first.x, 12, 1e-4);
    EXPECT_NEAR(first.z, 0, 1e-4);
    EXPECT_NEAR(glm::length(second), 0, 1e-4);
}

TEST(MeshKit, SubmeshesSplitTheIndicesInOrder) {
    world::MeshBuilder b;
    b.Box({0, 0, 0}, {1, 1, 1});
    b.BeginSubmesh();
    b.Box({0, 2, 0}, {1, 1, 1});
    b.Box({0, 4, 0}, {1, 1, 1});
    auto m = b.Finish("body and glass");
    ASSERT_EQ(m->submeshes.size(), 2u);
    EXPECT_EQ(m->submeshes[0].firstIndex, 0u);
    EXPECT_EQ(m->submeshes[0].indexCount, 36u);
    EXPECT_EQ(m->submeshes[1].firstIndex, 36u);
    EXPECT_EQ(m->submeshes[1].indexCount, 72u);
    EXPECT_TRUE(b.empty());   // the builder starts over after Finish
}

TEST(MeshKit, PlanarTextureCoordinatesRepeatPerMetre) {
    world::MeshBuilder b;
    b.uvMetres = 2;
    b.Box({0, 0, 0}, {8, 2, 4});
    auto m = b.Finish("tiled");
    float maxU = 0;
    for (const auto& uv : m->uvs) maxU = std::max(maxU, std::abs(uv.x));
    EXPECT_NEAR(maxU, 2.0f, 1e-4);   // half of 8 m over 2 m per repeat
}
