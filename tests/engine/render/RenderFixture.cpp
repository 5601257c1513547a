/*
 * Builds small scenes in a test world, draws them offscreen and keeps the pixels for checking. The
 * window and renderer are static and shared by the tests, while the world and the assets are
 * dropped after each one. A test adds a camera, materials and meshes, then Frame runs the loop and
 * fills frame_, which Pixel and Centre dereference, so a capture must come first.
 */
#include "RenderFixture.h"

#include "engine/app/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"

#include <cmath>
#include <filesystem>

namespace test {

engine::Window* RenderTest::window_ = nullptr;
engine::GlRenderer* RenderTest::renderer_ = nullptr;
std::string RenderTest::whyNot_;

void RenderTest::SetUpTestSuite() {
    // Runs once per suite; a stored failure counts as done too, so later suites skip without
    // trying again.
    if (renderer_ || !whyNot_.empty()) return;
    try {
        engine::WindowSettings s;
        s.offscreen = true;
        s.width = kWidth;
        s.height = kHeight;
        window_ = new engine::Window(s);
        renderer_ = new engine::GlRenderer(*window_);
    } catch (const std::exception& e) {
        whyNot_ = e.what();
    }
}

void RenderTest::SetUp() {
    // The skip returns here, leaving world_ empty, and the test body does not run.
    if (!renderer_) GTEST_SKIP() << "no offscreen GL context: " << whyNot_;
    world_.emplace();
    renderer_->Install();
    engine::RenderSettings::Reset();
    engine::Screen::SetSize(kWidth, kHeight);
}

void RenderTest::TearDown() {
    // The world goes first because its mesh renderers were given raw pointers to materials that
    // assets_ owns.
    world_.reset();
    assets_.clear();
    engine::RenderSettings::Reset();
}

engine::Camera& RenderTest::AddCamera(engine::Vec3 position, engine::Vec3 lookAt, engine::Color clear) {
    engine::GameObject& o = world_->Object("Camera", position);
    o.transform().LookAt(lookAt);
    auto& cam = o.AddComponent<engine::Camera>();
    cam.clearMode = engine::CameraClear::Color;
    cam.backgroundColor = clear;
    return cam;
}

engine::Material& RenderTest::NewMaterial(const char* shader, engine::Color color) {
    auto m = std::make_unique<engine::Material>(engine::Shader::Find(shader), shader);
    m->setColor(color);
    auto& ref = *m;
    // The move hands over the pointer, not the material, so ref stays valid as assets_ grows,
    // until TearDown clears it.
    assets_.push_back(std::move(m));
    return ref;
}

engine::MeshRenderer& RenderTest::AddMesh(const std::string& name, engine::Mesh* mesh, engine::Material& material,
                                          engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale) {
    engine::GameObject& o = world_->Object(name, position);
    o.transform().setLocalRotation(rotation);
    o.transform().setLocalScale(scale);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(&material);
    return r;
}

// The returned reference lasts only until the next capture replaces frame_.
const engine::Texture& RenderTest::Frame(const std::string& shot) {
    world_->RunFrames(1);
    frame_ = renderer_->CaptureFrame();
    std::string error;
    const auto file = std::filesystem::path(LINTAS_BINARY_DIR) / "screenshots" / ("render-" + shot + ".png");
    EXPECT_TRUE(renderer_->Screenshot(file, &error)) << error;
    return *frame_;
}

::testing::AssertionResult Near(engine::Color a, engine::Color e, float tolerance) {
    // Alpha is not compared. With tolerance 0.02, a red of 0.51 matches 0.5 and 0.53 does not.
    if (std::abs(a.r - e.r) <= tolerance && std::abs(a.g - e.g) <= tolerance && std::abs(a.b - e.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << a.r << ", " << a.g << ", " << a.b << ") is not within "
                                         << tolerance << " of (" << e.r << ", " << e.g << ", " << e.b << ")";
}

// The weights sum to 1, so a grey of 0.1 gives 0.1.
float Luminance(engine::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

}  // namespace test
