// What the renderer's parts promise without drawing: mesh winding and bounds, material
// copies, camera rays, headless visibility (a camera's own quality level and draw interval
// too), and shader start-up errors.
#include "engine/app/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Window.h"
#include "engine/time/Time.h"
#include "RenderFixture.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using engine::Mesh;
using engine::Vec3;
using test::RenderTest;

namespace {
// The tolerance is absolute and applies to each component separately, not to the distance between
// the points.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

// Front faces wind clockwise seen from outside: cross(b - a, c - a) points out, and the
// stored normals agree with it.
TEST(Mesh, PrimitivesWindOutwardWithUnitNormalsAndTightBounds) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Mesh>()> make;
        // Gives a direction that points out of the shape at p. For the closed shapes centred on
        // the origin the point itself will do; the flat ones have a single fixed direction. The
        // extents are half sizes, so Cube(2) has 1 on each axis.
        std::function<Vec3(Vec3)> outward;   // at a point on the surface
        Vec3 extents;
    } cases[] = {
        {"cube", [] { return Mesh::Cube(2); }, [](Vec3 p) { return p; }, {1, 1, 1}},
        {"sphere", [] { return Mesh::Sphere(0.5f); }, [](Vec3 p) { return p; }, {0.5f, 0.5f, 0.5f}},
        {"cylinder", [] { return Mesh::Cylinder(0.5f, 2); }, [](Vec3 p) { return p; }, {0.5f, 1, 0.5f}},
        {"plane", [] { return Mesh::Plane(10, 4); }, [](Vec3) { return engine::Axis::Up; }, {5, 0, 5}},
        {"quad", [] { return Mesh::Quad(1); }, [](Vec3) { return Vec3(0, 0, -1); }, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = c.make();
        // The loop below reads indices three at a time, and the normals are indexed by vertex, so
        // both sizes must hold before going on.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        ASSERT_EQ(m->normals.size(), m->positions.size());
        int inward = 0;
        for (std::size_t i = 0; i < m->indices.size(); i += 3) {
            const Vec3 &a = m->positions[m->indices[i]], &b = m->positions[m->indices[i + 1]],
                       &d = m->positions[m->indices[i + 2]];
            const Vec3 centre = (a + b + d) / 3.0f;
            // For a quad corner (0, 0), (0, 1), (1, 1) the cross product is (0, 0, -1), which
            // agrees with the quad's outward direction. Using <= also counts triangles of zero
            // area, whose cross product is zero. Counting them gives one failure per shape instead
            // of one per triangle.
            if (glm::dot(glm::cross(b - a, d - a), c.outward(centre)) <= 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << "triangles facing in";
        for (std::size_t i = 0; i < m->positions.size(); ++i) {
            EXPECT_NEAR(glm::length(m->normals[i]), 1.0f, 1e-4f);
            EXPECT_GT(glm::dot(m->normals[i], c.outward(m->positions[i])), 0.0f);
        }
        ExpectNear(m->bounds().center, Vec3(0));
        ExpectNear(m->bounds().extents, c.extents);
    }
}

TEST(Mesh, RecalculateNormalsAveragesByAreaAndBoundsFollowPositions) {
    Mesh m;
    // Two triangles sharing the edge 0-1: one in the x-z plane (normal +y when wound this
    // way), one four times larger in the x-y plane (normal -z).
    m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 2, 0}, {2, 0, 0}};
    m.indices = {0, 1, 2, 0, 3, 4};
    m.RecalculateNormals();
    // Vertex 2 belongs to the first triangle alone and vertex 3 to the second alone, so each keeps
    // its triangle's own normal.
    ExpectNear(m.normals[2], {0, 1, 0});
    ExpectNear(m.normals[3], {0, 0, -1});
    // Vertex 0 is used by both triangles. Their cross products are (0, 1, 0) and (0, 0, -4), and
    // adding them before normalizing gives the weight by area. An unweighted average would point
    // along (0, 1, -1).
    ExpectNear(m.normals[0], glm::normalize(Vec3(0, 1, -4)));
    m.RecalculateBounds();
    ExpectNear(m.bounds().min(), {0, 0, -1});
    ExpectNear(m.bounds().max(), {2, 2, 0});
}

TEST(Material, RendererCopyChangesOnlyThatRenderer) {
    test::World world;
    engine::Material shared(engine::Shader::Find("Lit"), "paint");
    shared.setColor({1, 0, 0, 1});
    auto& a = world.Object("A").AddComponent<engine::MeshRenderer>();
    auto& b = world.Object("B").AddComponent<engine::MeshRenderer>();
    a.setSharedMaterial(&shared);
    b.setSharedMaterial(&shared);
    // Asking for material() gives this renderer a private copy, and the colour change lands on
    // that copy. sharedMaterial() goes on reporting the original, while drawMaterial() returns
    // what is really drawn.
    a.material().setColor({0, 1, 0, 1});
    EXPECT_EQ(&a.material(), &a.material()) << "made once";
    EXPECT_EQ(a.sharedMaterial(), &shared);
    EXPECT_EQ(shared.color(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(a.drawMaterial(0)->color(), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(b.drawMaterial(0), &shared);
    // Unset properties read the shader's defaults.
    EXPECT_EQ(shared.GetVector("_EmissionMapScaleOffset"), engine::Vec4(1, 1, 0, 0));
    EXPECT_FALSE(shared.isTransparent());
    EXPECT_TRUE(engine::Material("Transparent").isTransparent());
    // A new shared material drops the copy.
    engine::Material other(engine::Shader::Find("Unlit"), "other");
    // Assigning a shared material must win over an earlier copy, otherwise the renderer would go
    // on drawing the old green one.
    a.setSharedMaterial(&other);
    EXPECT_EQ(a.drawMaterial(0), &other);
}

TEST(Camera, ScreenRaysAndScreenPointsAgree) {
    test::World world;
    // Fixes the picture's middle at (80, 60), the point used for the centre ray below.
    engine::Screen::SetSize(160, 120);
    const struct {
        const char* name;
        Vec3 position;
        Vec3 euler;
    } cases[] = {{"ahead", {0, 0, 0}, {0, 0, 0}}, {"turned", {3, 1, -2}, {20, 70, 0}}, {"rolled", {0, 5, 0}, {-30, 200, 15}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = world.Object(c.name, c.position);
        o.transform().setEulerAngles(c.euler);
        auto& cam = o.AddComponent<engine::Camera>();
        const engine::Ray centre = cam.ScreenPointToRay({80, 60});
        ExpectNear(centre.direction, o.transform().forward());
        // Rays start on the near plane, not at the camera's position.
        ExpectNear(centre.origin, c.position + o.transform().forward() * cam.nearClip);
        // Right of the picture is the camera's right, top is its up.
        const Vec3 ahead = c.position + o.transform().forward() * 10.0f;
        const Vec3 s = cam.WorldToScreenPoint(ahead + o.transform().right() + o.transform().up());
        EXPECT_GT(s.x, 80);
        EXPECT_GT(s.y, 60);
        // z is the depth along the camera's forward axis. The point is also 1 m right and 1 m up,
        // so its straight distance is about 10.1, yet z stays 10.
        EXPECT_NEAR(s.z, 10.0f, 1e-3f);
        const engine::Ray corner = cam.ScreenPointToRay({30, 100});
        // Any point along the ray must project back to the pixel it was cast through; 25 is just
        // one such distance. The tolerance here is in pixels.
        const Vec3 back = cam.WorldToScreenPoint(corner.GetPoint(25));
        EXPECT_NEAR(back.x, 30, 1e-2f);
        EXPECT_NEAR(back.y, 100, 1e-2f);
    }
}

// Headless, isVisible still means "in some camera's view this frame".
TEST(Visibility, NullRendererMarksWhatCamerasSee) {
    test::World world;
    engine::NullRenderer renderer;
    renderer.Install();
    auto& camObject = world.Object("Camera", {0, 0, -10});
    auto& cam = camObject.AddComponent<engine::Camera>();
    cam.farClip = 100;
    // Clears bit 5 and leaves the other layers on, so only the object on layer 5 is masked out.
    cam.cullingMask = ~(1u << 5);
    // The camera stands at z -10 and looks along +z. "Behind" is therefore 10 m at its back, and
    // "past draw distance" is 210 m away against a far clip of 100. The masked object shares its
    // position with the visible "ahead" one, so the layer alone makes the difference.
    const struct {
        const char* name;
        Vec3 position;
        int layer;
        bool visible;
    } cases[] = {{"ahead", {0, 0, 0}, 0, true},        {"behind", {0, 0, -20}, 0, false},
                 {"far left", {-60, 0, 0}, 0, false},  {"edge", {-6.3f, 0, 0}, 0, true},
                 {"masked layer", {0, 0, 0}, 5, false}, {"past draw distance", {0, 0, 200}, 0, false}};
    std::vector<engine::MeshRenderer*> renderers;
    for (const auto& c : cases) {
        auto& o = world.Object(c.name, c.position);
        o.setLayer(c.layer);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = Mesh::Builtin("Cube");
        renderers.push_back(&r);
    }
    world.RunFrames(1);
    // Renderers were added in table order, so the same index finds the expected result.
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        EXPECT_EQ(renderers[i]->isVisible(), cases[i].visible) << cases[i].name;
    }
    // Turning the camera away hides them from the next frame on.
    camObject.transform().setEulerAngles({0, 180, 0});
    // Visibility is worked out while a frame runs, so the turn shows only after another one.
    world.RunFrames(1);
    EXPECT_FALSE(renderers[0]->isVisible());
    // The object at z -20 was behind the camera and is now 10 m in front of it.
    EXPECT_TRUE(renderers[1]->isVisible());
}

// A picture-in-picture camera draws at its own, lower quality level (a shorter draw
// distance), never above the game's, and only on its own frames.
TEST(Visibility, APictureCameraDrawsAtItsLevelOnItsFrames) {
    test::World world;
    engine::NullRenderer renderer;
    renderer.Install();
    const int gameLevel = engine::Application::qualityLevel();
    engine::Application::setQualityLevel(5);
    world.Object("Main", {0, 0, -10}).AddComponent<engine::Camera>().farClip = 100;
    auto& mirrorObject = world.Object("Mirror", {500, 0, -10});
    auto& mirror = mirrorObject.AddComponent<engine::Camera>();
    mirror.farClip = 100;
    mirror.qualityLevel = 0;   // draws to 40 % of its far clip
    mirror.drawInterval = 2;
    mirror.drawOffset = 1;
    const auto cube = [&](const char* name, Vec3 at) -> engine::MeshRenderer& {
        auto& r = world.Object(name, at).AddComponent<engine::MeshRenderer>();
        r.mesh = Mesh::Builtin("Cube");
        return r;
    };
    engine::MeshRenderer& near = cube("near", {500, 0, 20});   // 30 m from the mirror
    engine::MeshRenderer& far = cube("far", {500, 0, 60});     // 70 m: within 100, past 40
    int drawn = 0;
    for (int i = 0; i < 4; ++i) {
        world.RunFrames(1);
        const bool due = engine::Time::frameCount() % 2 == 1;
        EXPECT_EQ(renderer.stats().cameras, due ? 2 : 1) << "frame " << engine::Time::frameCount();
        EXPECT_EQ(near.isVisible(), due);
        EXPECT_FALSE(far.isVisible());
        drawn += due ? 1 : 0;
    }
    EXPECT_EQ(drawn, 2);
    mirror.qualityLevel = 5;
    engine::Application::setQualityLevel(1);
    EXPECT_EQ(mirror.quality(), 1) << "never above the game's level";
    engine::Application::setQualityLevel(gameLevel);
}

TEST_F(RenderTest, ShaderThatDoesNotCompileIsAReadableStartUpError) {
    // The vertex stage is valid and only the fragment stage uses an undeclared name, so the
    // message has to blame the right stage.
    engine::Shader broken("Broken", "void main() { gl_Position = vec4(0.0); }",
                          "out vec4 c;\nvoid main() { c = undefinedThing; }", engine::ShaderLighting::Unlit, false, 2000,
                          {});
    try {
        engine::GlRenderer::Compile(broken);
        // Reached only if Compile does not throw; without it a shader that compiled would pass the
        // test unnoticed.
        FAIL() << "compiled";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("\"Broken\""), std::string::npos) << what;
        EXPECT_NE(what.find("fragment"), std::string::npos) << what;
        EXPECT_NE(what.find("undefinedThing"), std::string::npos) << what;
    }
    // A failed compile must leave the shader without a program, as 0 is not a valid GL program
    // name.
    EXPECT_EQ(broken.gpuProgram, 0u);
}

// A flat line lies level across itself wherever the camera is; the usual one turns to the
// camera, so seen from high at the side it stands up.
TEST(LineStrip, AFlatLineLiesLevelWhereverTheCameraIs) {
    test::World world;
    auto& line = world.Object("Line").AddComponent<engine::LineRenderer>();
    line.positions = {{0, 1, 0}, {0, 1, 10}};
    line.width = 2;
    for (const Vec3& camera : {Vec3(10, 10, 5), Vec3(0, 50, 5), Vec3(-3, 1, -20)}) {
        std::vector<Vec3> strip;
        line.flat = true;
        line.BuildStrip(camera, strip);
        ASSERT_EQ(strip.size(), 4u);
        for (const Vec3& v : strip) EXPECT_FLOAT_EQ(v.y, 1);
        EXPECT_NEAR(glm::distance(strip[0], strip[1]), 2.0f, 1e-5f);
        EXPECT_NEAR(std::abs(strip[0].x - strip[1].x), 2.0f, 1e-5f);
    }
    std::vector<Vec3> facing;
    line.flat = false;
    line.BuildStrip({10, 10, 5}, facing);
    EXPECT_GT(std::abs(facing[0].y - facing[1].y), 0.5f);
}
