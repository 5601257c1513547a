// The chase and driver's-seat views drawn offscreen: a plain bus on a ground plane, seen
// through the rig on "MainCamera". The chase view has the bus in the middle of the picture
// and no mirrors; from the seat the mirror set shows. The pictures are written to
// <build>/screenshots/camera-*.png for people to look at. Skips without a GL context.
#include "cameras/CameraController.h"

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "support/Offscreen.h"
#include "support/World.h"
#include "vehicle/VehicleView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// The mirror glass is drawn unlit in this colour, so it can be counted in the picture.
constexpr Color kMirror{0.1f, 0.95f, 0.2f, 1};

class CameraViews : public ::testing::Test {
protected:
    void SetUp() override {
        world_.emplace();
        gl_.emplace(kWidth, kHeight);   // installs the renderer into this world's frame
        if (!*gl_) GTEST_SKIP() << "no offscreen GL context: " << gl_->whyNot;
    }

    void TearDown() override {
        world_.reset();
        materials_.clear();
        engine::RenderSettings::Reset();
    }

    engine::Material& Paint(const char* shader, Color c) {
        materials_.push_back(std::make_unique<engine::Material>(shader, "paint"));
        materials_.back()->setColor(c);
        return *materials_.back();
    }

    void Box(const char* name, engine::Transform* parent, Vec3 at, Vec3 size, engine::Material& m) {
        GameObject& o = world_->Object(name, at, parent);
        o.transform().setLocalScale(size);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::Mesh::Builtin("Cube");
        r.setSharedMaterial(&m);
    }

    // A 12 m bus facing +z at the origin with a seat point, a dashboard and two mirrors.
    void BuildScene() {
        auto& sun = world_->Object("Matahari").AddComponent<engine::Light>();
        sun.type = engine::LightType::Directional;
        sun.transform().setEulerAngles({50, 30, 0});

        GameObject& ground = world_->Object("Tanah");
        auto& g = ground.AddComponent<engine::MeshRenderer>();
        g.mesh = engine::Mesh::Builtin("Plane");
        g.setSharedMaterial(&Paint("Lit", {0.35f, 0.5f, 0.3f, 1}));
        ground.transform().setLocalScale({20, 1, 20});
        Box("Jalan", nullptr, {0, 0.01f, 0}, {8, 0.02f, 200}, Paint("Lit", {0.25f, 0.25f, 0.27f, 1}));

        bus_ = &world_->Object("Bus");
        bus_->SetActive(false);
        bus_->setTag("Player");
        engine::Transform& root = bus_->transform();
        Box("Body", &root, {0, 1.9f, 0}, {2.5f, 2.9f, 12}, Paint("Lit", {0.85f, 0.3f, 0.1f, 1}));
        Box("Dashboard", &root, {0, 1.7f, 5.8f}, {2.3f, 0.6f, 0.4f}, Paint("Lit", {0.15f, 0.15f, 0.17f, 1}));
        GameObject& mirrors = world_->Object("SpionSet", {}, &root);
        Box("SpionKiri", &mirrors.transform(), {-1.5f, 2.3f, 7.5f}, {0.1f, 0.6f, 0.3f}, Paint("Unlit", kMirror));
        Box("SpionKanan", &mirrors.transform(), {1.5f, 2.3f, 7.5f}, {0.1f, 0.6f, 0.3f}, Paint("Unlit", kMirror));
        GameObject& seat = world_->Object("CameraSopir", {0.6f, 2.4f, 5.2f}, &root);
        auto& view = bus_->AddComponent<VehicleView>();
        view.driverView = &seat.transform();
        view.Spion = &mirrors;
        view.viewDistance = 20.0f;   // a bus's chase distances
        view.viewHeight = 5.0f;
        // Woken whole, as a vehicle template is made: the view hides the mirrors. From the
        // seat the camera is inside the body box, whose faces point away from it.
        bus_->SetActive(true);

        GameObject& cameraObject = world_->Object("MainCamera", {0, 4, -12});
        camera_ = &cameraObject.AddComponent<engine::Camera>();
        camera_->clearMode = engine::CameraClear::Color;
        camera_->backgroundColor = {0.55f, 0.72f, 0.9f, 1};
        rig_ = &cameraObject.AddComponent<CameraController>();
    }

    std::unique_ptr<engine::Texture> Shot(const std::string& name) {
        world_->RunFrames(1);
        std::string error;
        const auto file = std::filesystem::path(LINTAS_BINARY_DIR) / "screenshots" / ("camera-" + name + ".png");
        EXPECT_TRUE(gl_->renderer->Screenshot(file, &error)) << error;
        return gl_->renderer->CaptureFrame();
    }

    static int Count(const engine::Texture& t, Color c) {
        int n = 0;
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                const Color p = t.GetPixel(x, y);
                if (std::abs(p.r - c.r) < 0.06f && std::abs(p.g - c.g) < 0.06f && std::abs(p.b - c.b) < 0.06f) ++n;
            }
        }
        return n;
    }

    std::optional<test::OffscreenGl> gl_;
    std::optional<test::World> world_;
    std::vector<std::unique_ptr<engine::Material>> materials_;
    GameObject* bus_ = nullptr;
    engine::Camera* camera_ = nullptr;
    CameraController* rig_ = nullptr;
};


TEST_F(CameraViews, ChaseShowsTheBusAheadAndTheSeatShowsTheMirrors) {
    BuildScene();
    world_->RunSeconds(1.0);
    auto chase = Shot("follow");
    ASSERT_TRUE(chase);
    // The bus's orange paint fills the middle of the chase picture; no mirror glass shows.
    const Color middle = chase->GetPixel(kWidth / 2, kHeight / 2);
    EXPECT_GT(middle.r, middle.g + 0.15f);
    EXPECT_GT(middle.r, middle.b + 0.2f);
    EXPECT_EQ(Count(*chase, kMirror), 0);

    rig_->CameraSopir();
    auto seat = Shot("driver");
    ASSERT_TRUE(seat);
    EXPECT_GT(Count(*seat, kMirror), 50);
    // Looking out over the road, the sky fills the top of the picture.
    const Color top = seat->GetPixel(kWidth / 2, kHeight - 4);
    EXPECT_GT(top.b, top.r);
}

}  // namespace
