// The minimap and the mirror cameras on a headless world: the map camera stays over the
// vehicle and turns with it for every heading, the mirror flip and its culling, and the
// mirrors that follow the vehicle and draw only from the driver's seat.
#include "cameras/CamInvert.h"
#include "cameras/CameraController.h"
#include "cameras/CameraMinimap.h"
#include "cameras/CameraPicture.h"
#include "cameras/CameraSpion.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "support/World.h"
#include "vehicle/VehicleView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

using engine::GameObject;
using engine::Transform;
using engine::Vec3;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The way a camera tilted down faces: the horizontal part of its up, which leans ahead for
// any tilt (its forward has none when it looks straight down).
float MapHeading(const Transform& camera) {
    const Vec3 up = camera.up();
    return std::atan2(up.x, up.z) * engine::kRadToDeg;
}

// A vehicle tagged "Player" at `at`, woken whole as a template is instantiated.
GameObject& Vehicle(test::World& world, Vec3 at, float heading) {
    GameObject& v = world.Object("Bus", at);
    v.setTag("Player");
    v.transform().setEulerAngles({0, heading, 0});
    return v;
}

// ---- the minimap ----------------------------------------------------------------------------

// For each heading and tilt the vehicle is in the middle of the map and the way ahead is up:
// a world-fixed offset (5 m east, 30 m up, tilted 55°) puts it off centre, and out of the
// picture for headings facing away from the offset.
TEST(Minimap, TheVehicleStaysInTheMiddleWithTheWayAheadUp) {
    const struct {
        float heading, tilt;
    } cases[] = {{0, 90}, {90, 90}, {180, 90}, {-90, 90}, {37, 90}, {0, 55}, {90, 55}, {-135, 55}, {180, 30}};
    for (const auto& c : cases) {
        const std::string what = "heading " + std::to_string(c.heading) + ", tilt " + std::to_string(c.tilt);
        test::World world;
        const Vec3 at{400, 12, -250};
        GameObject& bus = Vehicle(world, at, c.heading);
        GameObject& mapObject = world.Object("MinimapCamera");
        auto& camera = mapObject.AddComponent<engine::Camera>();
        auto& map = mapObject.AddComponent<CameraMinimap>();
        map.tilt = c.tilt;
        world.RunFrames(1);

        ASSERT_TRUE(camera.targetTexture) << what;
        EXPECT_EQ(camera.targetTexture->width(), 192);
        const Transform& t = camera.transform();
        EXPECT_NEAR(t.position().y - at.y, map.height, 1e-3f) << what;
        EXPECT_NEAR(std::fabs(engine::DeltaAngle(MapHeading(t), c.heading)), 0, 0.05f) << what;

        const engine::Vec2 middle = camera.targetSize() * 0.5f;
        const Vec3 seen = camera.WorldToScreenPoint(bus.transform().position());
        EXPECT_NEAR(seen.x, middle.x, 0.5f) << what;
        EXPECT_NEAR(seen.y, middle.y, 0.5f) << what;
        const Vec3 ahead = camera.WorldToScreenPoint(bus.transform().position() + bus.transform().forward() * 20.0f);
        EXPECT_NEAR(ahead.x, middle.x, 0.5f) << what;
        EXPECT_GT(ahead.y, middle.y + 10) << what;
        const Vec3 right = camera.WorldToScreenPoint(bus.transform().position() + bus.transform().right() * 20.0f);
        EXPECT_GT(right.x, middle.x + 10) << what << ": a map is not mirrored";
    }
}

// Turning the vehicle through 90° turns the map with it, and it keeps up with a vehicle
// that is made after the map started and with one that drives away.
TEST(Minimap, FollowsTheTurnAndAVehicleMadeLater) {
    test::World world;
    GameObject& mapObject = world.Object("MinimapCamera");
    auto& camera = mapObject.AddComponent<engine::Camera>();
    mapObject.AddComponent<CameraMinimap>();
    world.RunFrames(2);   // no vehicle yet: nothing to follow, nothing breaks

    GameObject& bus = Vehicle(world, {10, 0, 10}, 0);
    world.RunFrames(1);
    ExpectNear(camera.transform().position(), {10, 120, 10}, 1e-3f, "over the vehicle");
    bus.transform().setEulerAngles({0, 90, 0});
    bus.transform().setPosition({60, 3, 10});
    world.RunFrames(1);
    ExpectNear(camera.transform().position(), {60, 123, 10}, 1e-3f, "over the vehicle after the turn");
    EXPECT_NEAR(MapHeading(camera.transform()), 90, 0.05f);
}

// ---- the pictures' two targets --------------------------------------------------------------

// The camera never draws into the texture the picture shows, and a drawing is shown from the
// second frame after it on (the frame that drew it is finished by then), the newest such.
TEST(CameraPicture, ShowsTheNewestFinishedDrawingNeverTheOneBeingDrawn) {
    test::World world;
    auto& camera = world.Object("Cam").AddComponent<engine::Camera>();
    camera.drawInterval = 4;
    camera.drawOffset = 1;
    CameraPicture targets(&camera, nullptr, {64, 48}, "test");
    std::uint64_t lastDrawn[2] = {0, 0};   // by texture, 0: never
    const engine::RenderTexture* textures[2] = {nullptr, nullptr};
    for (std::uint64_t frame = 1; frame <= 24; ++frame) {
        SCOPED_TRACE(frame);
        targets.Prepare(frame);
        const engine::RenderTexture* drawing = camera.DrawsOnFrame(frame) ? camera.targetTexture : nullptr;
        if (drawing) {
            const int k = !textures[0] || textures[0] == drawing ? 0 : 1;
            textures[k] = drawing;
            lastDrawn[k] = frame;
            EXPECT_NE(targets.shown(), drawing);
        }
        // What should show: the newest drawing at least two frames old.
        const engine::RenderTexture* expected = nullptr;
        std::uint64_t at = 0;
        for (int k = 0; k < 2; ++k) {
            if (lastDrawn[k] && lastDrawn[k] + 2 <= frame && lastDrawn[k] > at) {
                expected = textures[k];
                at = lastDrawn[k];
            }
        }
        if (expected) EXPECT_EQ(targets.shown(), expected);
        else EXPECT_EQ(targets.shown(), nullptr);
        EXPECT_EQ(camera.targetTexture->width(), 64);
    }
    EXPECT_TRUE(textures[0] && textures[1] && textures[0] != textures[1]) << "two targets take turns";
}

// ---- the mirror flip -----------------------------------------------------------------------

TEST(CamInvert, FlipsThePictureFollowsTheLensAndGivesItBack) {
    test::World world;
    GameObject& o = world.Object("Spion", {0, 0, 0});
    auto& camera = o.AddComponent<engine::Camera>();
    auto& mirror = o.AddComponent<CamInvert>();
    world.RunFrames(1);
    ASSERT_TRUE(camera.invertCulling);

    // What lies to the camera's right shows on the left of the picture, and the other way.
    const float middle = camera.targetSize().x * 0.5f;
    EXPECT_LT(camera.WorldToScreenPoint({3, 0, 10}).x, middle - 10);
    EXPECT_GT(camera.WorldToScreenPoint({-3, 0, 10}).x, middle + 10);
    const Vec3 up = camera.WorldToScreenPoint({0, 3, 10});
    EXPECT_GT(up.y, camera.targetSize().y * 0.5f + 10) << "up stays up";

    // A new field of view is taken on the next frame, still flipped.
    const float before = camera.WorldToScreenPoint({3, 0, 10}).x;
    camera.fieldOfView = 30;
    world.RunFrames(1);
    const float after = camera.WorldToScreenPoint({3, 0, 10}).x;
    EXPECT_LT(after, before) << "a narrower lens puts the point farther out";

    mirror.setEnabled(false);
    EXPECT_FALSE(camera.invertCulling);
    EXPECT_FALSE(camera.hasCustomProjection());
    EXPECT_GT(camera.WorldToScreenPoint({3, 0, 10}).x, middle + 10);
}

// ---- the mirrors on the vehicle ------------------------------------------------------------

struct MirrorRig {
    explicit MirrorRig(test::World& w, float heading) : world(w) {
        vehicle = &world.Object("Bus", {20, 0, -40});
        vehicle->SetActive(false);
        vehicle->setTag("Player");
        vehicle->transform().setEulerAngles({0, heading, 0});
        Transform& root = vehicle->transform();
        Transform& seat = world.Object("CameraSopir", {0.6f, 2.4f, 5.2f}, &root).transform();
        GameObject& set = world.Object("SpionSet", {}, &root);
        for (float side : {-1.0f, 1.0f}) {
            auto& glass = world.Object("Kaca", {side * 1.45f, 2.3f, 5.9f}, &set.transform()).AddComponent<engine::MeshRenderer>();
            glass.mesh = engine::Mesh::Builtin("Cube");
            glass.transform().setLocalScale({0.1f, 0.5f, 0.3f});
        }
        auto& view = vehicle->AddComponent<VehicleView>();
        view.driverView = &seat;
        view.Spion = &set;
        vehicle->SetActive(true);

        GameObject& main = world.Object("MainCamera", {0, 4, -60});
        main.setTag("MainCamera");
        main.AddComponent<engine::Camera>();
        controller = &main.AddComponent<CameraController>();

        GameObject& canvas = world.Object("HUD");
        canvas.AddComponent<engine::Canvas>();
        strip = &world.Object("PanelSpion", {}, &canvas.transform());
        GameObject& mirrors = world.Object("Spion");
        spion = &mirrors.AddComponent<CameraSpion>();
        engine::Camera** cams[3] = {&spion->spionKiri, &spion->spionKanan, &spion->spionTengah};
        engine::RawImage** pictures[3] = {&spion->gambarKiri, &spion->gambarKanan, &spion->gambarTengah};
        const char* names[3] = {"Kiri", "Kanan", "Tengah"};
        for (int i = 0; i < 3; ++i) {
            GameObject& c = world.Object(std::string("Spion") + names[i], {}, &mirrors.transform());
            *cams[i] = &c.AddComponent<engine::Camera>();
            c.AddComponent<CamInvert>();
            *pictures[i] = &world.Object(names[i], {}, &strip->transform()).AddComponent<engine::RawImage>();
        }
        spion->PanelSpion = strip;
        world.RunFrames(1);
    }

    // A camera's forward in the vehicle's frame.
    Vec3 Looks(const engine::Camera* c) const {
        return vehicle->transform().InverseTransformDirection(c->transform().forward());
    }
    Vec3 Sits(const engine::Camera* c) const {
        return vehicle->transform().InverseTransformPoint(c->transform().position());
    }

    test::World& world;
    GameObject* vehicle = nullptr;
    GameObject* strip = nullptr;
    CameraController* controller = nullptr;
    CameraSpion* spion = nullptr;
};

TEST(Mirrors, DrawAndShowOnlyFromTheDriversSeat) {
    test::World world;
    MirrorRig rig(world, 0);
    const engine::Camera* cams[3] = {rig.spion->spionKiri, rig.spion->spionKanan, rig.spion->spionTengah};
    const struct {
        const char* name;
        void (CameraController::*button)();
        bool shown;
    } steps[] = {{"chase", &CameraController::CameraFollow, false},
                 {"seat", &CameraController::CameraSopir, true},
                 {"orbit", &CameraController::CameraOrbit, false},
                 {"seat again", &CameraController::CameraSopir, true}};
    for (const auto& s : steps) {
        (rig.controller->*s.button)();
        world.RunFrames(1);
        EXPECT_EQ(rig.strip->activeSelf(), s.shown) << s.name;
        for (const engine::Camera* c : cams) EXPECT_EQ(c->enabled(), s.shown) << s.name << " " << c->gameObject().name();
    }
    // Each picture shows a drawing of its own camera.
    world.RunFrames(8);
    for (int i = 0; i < 3; ++i) {
        const engine::RawImage* p[3] = {rig.spion->gambarKiri, rig.spion->gambarKanan, rig.spion->gambarTengah};
        ASSERT_TRUE(p[i]->texture);
        EXPECT_EQ(p[i]->texture->width(), i == 2 ? 160 : 128);
        EXPECT_NE(p[i]->texture, p[(i + 1) % 3]->texture);
    }
}

// On a turned and moving vehicle the door mirrors sit on the glasses and look back and out,
// the interior mirror looks straight back from above the seat.
TEST(Mirrors, SitOnTheGlassesAndLookBackWhereverTheVehicleGoes) {
    for (float heading : {0.0f, 90.0f, -150.0f}) {
        SCOPED_TRACE(heading);
        test::World world;
        MirrorRig rig(world, heading);
        rig.controller->CameraSopir();
        rig.vehicle->transform().setPosition({-300, 8, 75});
        world.RunFrames(1);
        const CameraSpion& s = *rig.spion;
        EXPECT_NEAR(rig.Sits(s.spionKiri).x, -1.5f, 0.01f);
        EXPECT_NEAR(rig.Sits(s.spionKanan).x, 1.5f, 0.01f);
        EXPECT_NEAR(rig.Sits(s.spionKiri).z, 5.9f, 0.01f);
        EXPECT_NEAR(rig.Sits(s.spionTengah).x, 0, 0.01f);
        EXPECT_GT(rig.Sits(s.spionTengah).y, 2.4f);
        const Vec3 left = rig.Looks(s.spionKiri), right = rig.Looks(s.spionKanan), middle = rig.Looks(s.spionTengah);
        EXPECT_LT(left.z, -0.9f);
        EXPECT_LT(left.x, -0.1f) << "the left mirror looks out to the left";
        EXPECT_GT(right.x, 0.1f) << "the right mirror looks out to the right";
        ExpectNear(middle, {0, 0, -1}, 1e-3f, "interior mirror");
    }
}

}  // namespace
