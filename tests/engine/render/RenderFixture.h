// Offscreen GL for render tests: one context and renderer for the whole test program (a
// context costs ~40 ms), a fresh headless world per test, and helpers to build a scene and
// read pixels back. Tests skip, saying why, when no GL context can be made.
#pragma once
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

class RenderTest : public ::testing::Test {
public:
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;
    // A new world for the next case of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    engine::Camera& AddCamera(engine::Vec3 position, engine::Vec3 lookAt, engine::Color clear = {0, 0, 0.2f, 1});
    engine::Material& NewMaterial(const char* shader, engine::Color color);
    engine::MeshRenderer& AddMesh(const std::string& name, engine::Mesh* mesh, engine::Material& material,
                                  engine::Vec3 position, engine::Quat rotation = engine::Quat(1, 0, 0, 0),
                                  engine::Vec3 scale = engine::Vec3(1));
    // One frame through the main loop, then the frame's pixels; also written to
    // <build>/screenshots/render-<shot>.png for people to look at.
    const engine::Texture& Frame(const std::string& shot);
    engine::Color Pixel(int x, int y) const { return frame_->GetPixel(x, y); }
    engine::Color Centre() const { return Pixel(kWidth / 2, kHeight / 2); }

    static engine::Window* window_;
    static engine::GlRenderer* renderer_;
    static std::string whyNot_;
    std::optional<World> world_;
    std::vector<std::unique_ptr<engine::Object>> assets_;
    std::unique_ptr<engine::Texture> frame_;
};

// Channels within `tolerance` (0..1) of each other.
::testing::AssertionResult Near(engine::Color actual, engine::Color expected, float tolerance = 0.03f);
float Luminance(engine::Color c);

}  // namespace test
