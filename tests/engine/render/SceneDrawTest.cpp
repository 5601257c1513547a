// Pixels of small scenes drawn offscreen: where things land, how they are lit, culled,
// mirrored, blended, and what missing pictures look like.
#include "RenderFixture.h"

#include "engine/app/Log.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureAssets.h"

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

using engine::Color;
using engine::Mesh;
using engine::Vec3;
using test::Near;
using test::RenderTest;

namespace {
const Color kClear{0, 0, 0.2f, 1};
const Color kRed{1, 0, 0, 1};
}  // namespace

// The quad faces -z: a camera in front sees it, one behind sees its back, which is culled.
TEST_F(RenderTest, UnlitQuadIsDrawnFromTheFrontOnly) {
    struct Case {
        const char* name;
        Vec3 camera;
        bool seen;
    } cases[] = {{"front", {0, 0, -5}, true}, {"behind", {0, 0, 5}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        AddCamera(c.camera, {0, 0, 0}, kClear);
        AddMesh("Quad", Mesh::Builtin("Quad"), NewMaterial("Unlit", kRed), {0, 0, 0}, engine::Quat(1, 0, 0, 0), Vec3(2));
        Frame(std::string("unlit-quad-") + c.name);
        EXPECT_TRUE(Near(Centre(), c.seen ? kRed : kClear));
        EXPECT_TRUE(Near(Pixel(2, 2), kClear));
        EXPECT_TRUE(Near(Pixel(kWidth - 3, kHeight - 3), kClear));
    }
}

// A cube turned 45 degrees shows the camera two faces: its -z face on the left of the
// picture (normal toward -x) and its +x face on the right (normal toward +x).
TEST_F(RenderTest, LitCubeIsBrighterOnTheSideTheLightComesFrom) {
    struct Case {
        const char* name;
        engine::LightType type;
        Vec3 position;     // point light
        Vec3 lightForward; // directional light: the way the light travels
        int brighter;      // -1 left face, +1 right face, 0 neither
    } cases[] = {
        {"sun-from-right", engine::LightType::Directional, {}, {-1, 0, 0}, +1},
        {"sun-from-left", engine::LightType::Directional, {}, {1, 0, 0}, -1},
        {"point-left", engine::LightType::Point, {-2.5f, 0, -2.5f}, {}, -1},
        {"point-out-of-range", engine::LightType::Point, {-30, 0, -30}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::RenderSettings::ambientColor = {0.1f, 0.1f, 0.1f, 1};
        AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
        AddMesh("Cube", Mesh::Builtin("Cube"), NewMaterial("Lit", Color::White()), {0, 0, 0},
                engine::Euler(0, 45, 0), Vec3(2));
        auto& lightObject = world_->Object("Light", c.position);
        if (c.type == engine::LightType::Directional) lightObject.transform().setRotation(engine::LookRotation(c.lightForward));
        auto& light = lightObject.AddComponent<engine::Light>();
        light.type = c.type;
        light.range = 8;
        light.intensity = 1.5f;
        Frame(std::string("lit-cube-") + c.name);
        const float left = test::Luminance(Pixel(kWidth / 2 - 12, kHeight / 2));
        const float right = test::Luminance(Pixel(kWidth / 2 + 12, kHeight / 2));
        if (c.brighter == 0) {
            EXPECT_NEAR(left, right, 0.02f);
            EXPECT_NEAR(left, 0.1f, 0.02f) << "ambient only";
        } else {
            const float lit = c.brighter > 0 ? right : left, dark = c.brighter > 0 ? left : right;
            EXPECT_GT(lit, dark + 0.3f);
        }
    }
}

TEST_F(RenderTest, EmissionAndFogColourUnlitSurfaces) {
    engine::RenderSettings::ambientColor = Color::Black();
    AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
    auto& glow = NewMaterial("Lit", Color::Black());
    glow.SetColor("_EmissionColor", {0, 1, 0, 1});
    AddMesh("Glow", Mesh::Builtin("Quad"), glow, {-1.2f, 0, 0}, engine::Quat(1, 0, 0, 0), Vec3(2));
    // Far away behind fog that is complete at 20 m.
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = {1, 1, 0, 1};
    engine::RenderSettings::fogStartDistance = 10;
    engine::RenderSettings::fogEndDistance = 20;
    AddMesh("Far", Mesh::Builtin("Quad"), NewMaterial("Unlit", kRed), {30, 0, 50}, engine::Quat(1, 0, 0, 0), Vec3(40));
    Frame("emission-fog");
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 20, kHeight / 2), {0, 1, 0, 1}, 0.05f)) << "emission, fog starts past it";
    EXPECT_TRUE(Near(Pixel(kWidth - 10, kHeight / 2), {1, 1, 0, 1})) << "fogged";
}

// A mirror flips the picture left-right through its projection; faces then wind the other
// way, so without invertCulling the front faces would be culled.
TEST_F(RenderTest, MirrorCameraFlipsThePictureAndStillDrawsFrontFaces) {
    const Color kGreen{0, 1, 0, 1};
    for (bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "plain");
        Fresh();
        auto& cam = AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
        if (mirrored) {
            cam.SetCustomProjection(glm::scale(engine::Mat4(1), Vec3(-1, 1, 1)) *
                                    glm::perspectiveLH_NO(cam.fieldOfView * engine::kDegToRad, cam.aspect(),
                                                          cam.nearClip, cam.farClip));
            cam.invertCulling = true;
        }
        AddMesh("Left", Mesh::Builtin("Quad"), NewMaterial("Unlit", kRed), {-2, 0, 0});
        AddMesh("Right", Mesh::Builtin("Quad"), NewMaterial("Unlit", kGreen), {2, 0, 0});
        Frame(mirrored ? "mirror-flipped" : "mirror-plain");
        const int leftX = kWidth / 2 - 40, rightX = kWidth / 2 + 40;
        EXPECT_TRUE(Near(Pixel(leftX, kHeight / 2), mirrored ? kGreen : kRed));
        EXPECT_TRUE(Near(Pixel(rightX, kHeight / 2), mirrored ? kRed : kGreen));
    }
}

// Half-transparent red in front of half-transparent blue over black: drawn back to front
// that is 0.5 red over 0.5 blue = (0.5, 0, 0.25); the other order would give (0.25, 0, 0.5).
// The near quad is made first, so only sorting gets the order right.
TEST_F(RenderTest, TransparentQuadsBlendBackToFront) {
    AddCamera({0, 0, -5}, {0, 0, 0}, Color::Black());
    AddMesh("Near", Mesh::Builtin("Quad"), NewMaterial("Transparent/Unlit", {1, 0, 0, 0.5f}), {0, 0, 1},
            engine::Quat(1, 0, 0, 0), Vec3(2));
    AddMesh("Far", Mesh::Builtin("Quad"), NewMaterial("Transparent/Unlit", {0, 0, 1, 0.5f}), {0, 0, 3},
            engine::Quat(1, 0, 0, 0), Vec3(4));
    Frame("transparent-order");
    EXPECT_TRUE(Near(Centre(), {0.5f, 0, 0.25f, 1}, 0.02f));
}

TEST_F(RenderTest, LineRendererDrawsAStripAcrossTheView) {
    struct Case {
        const char* name;
        bool worldSpace;
        float objectY;   // the line's object is raised; only local points follow it
        int expectedRow;
    } cases[] = {{"world", true, 1.0f, kHeight / 2}, {"local", false, 1.0f, kHeight / 2 + 21}};
    const Color kYellow{1, 1, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
        auto& line = world_->Object("Line", {0, c.objectY, 0}).AddComponent<engine::LineRenderer>();
        line.positions = {{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}};
        line.useWorldSpace = c.worldSpace;
        line.width = 0.3f;
        line.color = kYellow;
        Frame(std::string("line-") + c.name);
        EXPECT_TRUE(Near(Pixel(kWidth / 2, c.expectedRow), kYellow));
        EXPECT_TRUE(Near(Pixel(kWidth / 2 - 40, c.expectedRow), kYellow));
        EXPECT_TRUE(Near(Pixel(kWidth / 2, c.expectedRow + 12), kClear));
        EXPECT_TRUE(Near(Pixel(kWidth / 2, c.expectedRow - 12), kClear));
    }
}

// A picture that cannot be had shows the magenta and black checker, with one error line
// naming it.
TEST_F(RenderTest, MissingOrBrokenTextureDrawsTheCheckerAndLogsOnce) {
    struct Case {
        const char* name;
        const char* path;
        const char* fileContent;   // null: no file at all
    } cases[] = {{"missing", "Livery/Missing", nullptr}, {"broken", "Livery/Broken", "not a picture"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        engine::Log::SetEcho(false);
        if (c.fileContent) world_->WriteText(std::string("resources/") + c.path + ".png", c.fileContent);
        AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
        auto& mat = NewMaterial("Unlit", Color::White());
        mat.setMainTexture(engine::TextureAssets::Load(c.path));
        engine::TextureAssets::Load(c.path);   // asking again reports nothing new
        AddMesh("Quad", Mesh::Builtin("Quad"), mat, {0, 0, 0}, engine::Quat(1, 0, 0, 0), Vec3(6));
        Frame(std::string("texture-") + c.name);
        engine::Log::SetEcho(true);
        int magenta = 0;
        for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y) {
            for (int x = kWidth / 4; x < kWidth * 3 / 4; ++x) magenta += Near(Pixel(x, y), {1, 0, 1, 1}, 0.05f) ? 1 : 0;
        }
        EXPECT_GT(magenta, kWidth * kHeight / 4 / 4) << "about half the covered pixels are magenta";
        const auto errors = test::ErrorLines();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.path), std::string::npos) << errors[0];
    }
}

// A camera draws into a texture; the main camera shows that texture on a quad.
TEST_F(RenderTest, RenderTargetCameraTextureShowsOnAQuad) {
    auto target = std::make_unique<engine::RenderTexture>(64, 64, "mirror");
    auto& inner = AddCamera({50, 0, -5}, {50, 0, 0}, {0, 1, 0, 1});
    inner.targetTexture = target.get();
    inner.depth = -1;
    AddMesh("Seen", Mesh::Builtin("Quad"), NewMaterial("Unlit", kRed), {50, 0, 0});
    AddCamera({0, 0, -5}, {0, 0, 0}, kClear);
    auto& screen = NewMaterial("Unlit", Color::White());
    screen.setMainTexture(target.get());
    AddMesh("Screen", Mesh::Builtin("Quad"), screen, {0, 0, 0}, engine::Quat(1, 0, 0, 0), Vec3(4));
    Frame("render-target");
    EXPECT_TRUE(Near(Centre(), kRed)) << "the red quad the inner camera sees";
    EXPECT_TRUE(Near(Pixel(kWidth / 2 - 30, kHeight / 2), {0, 1, 0, 1})) << "the inner camera's clear colour";
    EXPECT_TRUE(Near(Pixel(3, 3), kClear));
    target.reset();
}

// The sky fills what nothing covers: horizon colour ahead, sky colour above.
TEST_F(RenderTest, SkyGradientBehindTheScene) {
    auto& sky = NewMaterial("Sky", Color::White());
    sky.SetColor("_SkyColor", {0, 0, 1, 1});
    sky.SetColor("_HorizonColor", {1, 1, 1, 1});
    sky.SetFloat("_Exposure", 0.5f);
    engine::RenderSettings::skyMaterial = &sky;
    auto& cam = AddCamera({0, 0, 0}, {0, 0, 10});
    cam.clearMode = engine::CameraClear::Sky;
    Frame("sky");
    EXPECT_TRUE(Near(Centre(), {0.5f, 0.5f, 0.5f, 1}, 0.04f));
    const Color top = Pixel(kWidth / 2, kHeight - 1);
    EXPECT_LT(top.r, 0.3f);
    EXPECT_GT(top.b, top.r + 0.15f);
}

// Offscreen nothing swaps, so the renderer ends each frame itself as a swap would: once a
// frame is drawn, everything sent before the frame ahead of it has been done by the GPU.
// Without that the software driver keeps queueing frames (gigabytes of draws) and then
// stalls for seconds to catch up.
TEST_F(RenderTest, AnOffscreenFrameEndsAsASwapWould) {
    AddCamera({0, 2, -6}, {0, 0, 0});
    AddMesh("Cube", Mesh::Builtin("Cube"), NewMaterial("Lit", Color::White()), {0, 0, 0});
    world_->RunFrames(1);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // A marker in the GPU's queue behind the frames so far; two frames later it is done.
        GLsync marker = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        world_->RunFrames(2);
        GLint status = GL_UNSIGNALED;
        glGetSynciv(marker, GL_SYNC_STATUS, 1, nullptr, &status);
        glDeleteSync(marker);
        EXPECT_EQ(status, GL_SIGNALED);
    }
}
