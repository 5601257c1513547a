// A mirror camera drawn offscreen: what stands to the camera's right shows on the left of
// the picture, and the faces that face the mirror are the ones drawn (the flipped projection
// winds every triangle the other way round, so a mirror that kept the plain culling would
// drop the faces it should show and show those it should drop). Skips without GL.
#include "cameras/CamInvert.h"

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "support/Offscreen.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <vector>

using engine::Color;
using engine::Vec3;

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kClear{0, 0, 0.2f, 1};

bool Near(Color a, Color b) { return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f; }

TEST(MirrorPicture, ShowsTheRightOnTheLeftWithTheFacesThatFaceIt) {
    std::optional<test::World> world;
    world.emplace();
    test::OffscreenGl gl(kWidth, kHeight);
    if (!gl) GTEST_SKIP() << "no offscreen GL context: " << gl.whyNot;
    std::vector<std::unique_ptr<engine::Material>> paints;
    const auto quad = [&](const char* name, Vec3 at, float heading, Color c) {
        paints.push_back(std::make_unique<engine::Material>("Unlit", "paint"));
        paints.back()->setColor(c);
        auto& o = world->Object(name, at);
        o.transform().setEulerAngles({0, heading, 0});
        o.transform().setLocalScale(Vec3(1.5f));
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::Mesh::Builtin("Quad");
        r.setSharedMaterial(paints.back().get());
    };
    // Both right of the camera: red faces it, green (behind red's row) faces away.
    quad("Depan", {1.2f, 0, 5}, 0, kRed);
    quad("Belakang", {1.2f, -1.6f, 5}, 180, kGreen);

    auto& cameraObject = world->Object("Spion", {0, 0, 0});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearMode = engine::CameraClear::Color;
    camera.backgroundColor = kClear;
    auto& mirror = cameraObject.AddComponent<CamInvert>();

    const auto countIn = [&](const engine::Texture& t, Color c, bool leftHalf) {
        int n = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = leftHalf ? 0 : kWidth / 2; x < (leftHalf ? kWidth / 2 : kWidth); ++x) n += Near(t.GetPixel(x, y), c) ? 1 : 0;
        }
        return n;
    };

    world->RunFrames(1);
    const auto mirrored = gl.renderer->CaptureFrame();
    ASSERT_TRUE(mirrored);
    EXPECT_GT(countIn(*mirrored, kRed, true), 200) << "the red face, on the left of the mirror";
    EXPECT_EQ(countIn(*mirrored, kRed, false), 0);
    EXPECT_EQ(countIn(*mirrored, kGreen, true) + countIn(*mirrored, kGreen, false), 0) << "a face turned away";

    mirror.setEnabled(false);
    world->RunFrames(1);
    const auto plain = gl.renderer->CaptureFrame();
    EXPECT_GT(countIn(*plain, kRed, false), 200) << "without the mirror, on the right";
    EXPECT_EQ(countIn(*plain, kRed, true), 0);

    world.reset();
    paints.clear();
    engine::RenderSettings::Reset();
}

}  // namespace
