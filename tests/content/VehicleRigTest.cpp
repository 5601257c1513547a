// The vehicle rig's building blocks on a small box-shaped body: side doors hinge on the edge
// asked for and the drive's door turns swing their leaves out of the body, not into it; the
// lamp set makes exactly the parts it is given, each on the material its part starts with.
#include "content/common/Assets.h"
#include "content/vehicles/VehicleRig.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::GameObject;
using engine::Quat;
using engine::Vec3;

namespace {

GameObject* Child(GameObject& parent, const std::string& name) {
    for (engine::Transform* t : parent.transform().children()) {
        if (t->gameObject().name() == name) return &t->gameObject();
    }
    return nullptr;
}

// A 4 m box body, 1.6 m wide, painted 0.3 … 1.9 m up.
struct BoxBody {
    world::kit::Profile outline{{-2, 0.3f}, {2, 0.3f}, {2, 1.9f}, {-2, 1.9f}};
    world::kit::Bands bands{0.3f, 1.0f, 1.7f, 1.9f};
    world::kit::Lengthwise along{-2, 2};
    static constexpr float kHalfWidth = 0.8f;
    world::PaintedSides sides() const { return {outline, kHalfWidth, bands, along}; }
};

}  // namespace

TEST(VehicleRig, SideDoorsHingeOnTheirEdgeAndTheDrivesTurnsSwingThemOutOfTheBody) {
    test::World world;
    world::Assets assets(world.dataDir() / "resources");
    const world::VehicleMaterials mats = world::VehicleMaterials::Make(assets);
    world::VehicleRig rig(assets, mats, "RigTest", 0, engine::VehicleSettings{}, world::kit::FactoryPaint{});
    const BoxBody body;
    const float hw = BoxBody::kHalfWidth;

    // The turns are the ones the drive gives each door (about the pivot's up or −x axis).
    const struct {
        const char* name;
        world::kit::Opening opening;
        world::Hinge hinge;
        Vec3 pivot;   // expected, body frame
        Vec3 axis;
        float openDegrees;
    } cases[] = {
        {"Pintu_Kiri", {0.5f, 1.5f, 0.4f, 1.8f, -1}, world::Hinge::FrontEdge, {-hw - 0.012f, 0.4f, 1.5f}, {0, 1, 0}, 75},
        {"Pintu_Kanan", {0.5f, 1.5f, 0.6f, 1.8f, 1}, world::Hinge::FrontEdge, {hw + 0.012f, 0.6f, 1.5f}, {0, 1, 0}, -75},
        {"Pintu_Double1", {-1.0f, -0.3f, 0.4f, 1.8f, -1}, world::Hinge::RearEdge, {-hw - 0.012f, 0.4f, -1.0f}, {0, 1, 0}, -75},
        {"Pintu_Bagasi", {-1.5f, 0.0f, 0.4f, 1.0f, -1}, world::Hinge::TopEdge, {-hw - 0.012f, 1.0f, -0.75f}, {-1, 0, 0}, 60},
        {"BayRight", {-1.5f, 0.0f, 0.4f, 1.0f, 1}, world::Hinge::TopEdge, {hw + 0.012f, 1.0f, -0.75f}, {-1, 0, 0}, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& pivot = rig.SideDoor(c.name, body.sides(), c.opening, {0.5f * (c.opening.z0 + c.opening.z1), 1.0f}, c.hinge);
        EXPECT_EQ(pivot.transform().parent(), &rig.body().transform());
        const Vec3 at = pivot.transform().localPosition();
        EXPECT_NEAR(at.x, c.pivot.x, 1e-5f);
        EXPECT_NEAR(at.y, c.pivot.y, 1e-5f);
        EXPECT_NEAR(at.z, c.pivot.z, 1e-5f);

        GameObject* leaf = Child(pivot, std::string(c.name) + "_Daun");
        ASSERT_NE(leaf, nullptr);
        auto* renderer = leaf->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->mesh, nullptr);
        ASSERT_FALSE(renderer->mesh->positions.empty());
        // The middle of the leaf's bounds in the body frame, with the pivot turned by `turn`.
        const Quat closed = pivot.transform().localRotation();
        const auto middle = [&](const Quat& turn) {
            Vec3 lo{1e9f}, hi{-1e9f};
            for (const Vec3& p : renderer->mesh->positions) {
                const Vec3 q = at + closed * turn * p;
                lo = glm::min(lo, q);
                hi = glm::max(hi, q);
            }
            return 0.5f * (lo + hi);
        };

        // Closed, the leaf lies on its opening in the skin.
        const Vec3 shut = middle(Quat(1, 0, 0, 0));
        EXPECT_NEAR(std::abs(shut.x), hw, 0.05f);
        EXPECT_NEAR(shut.z, 0.5f * (c.opening.z0 + c.opening.z1), 0.05f);
        EXPECT_NEAR(shut.y, 0.5f * (c.opening.y0 + c.opening.y1), 0.05f);
        // Open, it stands clear outside that side of the body.
        const Vec3 open = middle(engine::AngleAxis(c.openDegrees, c.axis));
        EXPECT_GT(static_cast<float>(c.opening.side) * open.x, hw + 0.2f);
    }
}

TEST(VehicleRig, LampsMakeTheGivenPartsOnTheirStartingMaterialsAndTheLightObjects) {
    test::World world;
    world::Assets assets(world.dataDir() / "resources");
    const world::VehicleMaterials mats = world::VehicleMaterials::Make(assets);
    world::VehicleRig rig(assets, mats, "RigTest", 0, engine::VehicleSettings{}, world::kit::FactoryPaint{});
    world::MeshBuilder head, tail, right, left, strobe, brackets;
    for (world::MeshBuilder* b : {&head, &tail, &right, &left, &strobe, &brackets}) b->Box({0, 1, 0}, {0.1f, 0.1f, 0.1f});
    rig.Lamps({.head = &head, .tail = &tail, .right = &right, .left = &left, .strobe = &strobe, .brackets = &brackets}, {0, 1.1f, 0});

    const struct {
        const char* part;
        engine::Material* material;   // null: the part must not exist
    } expected[] = {
        {"Lampu_Depan", mats.lampOff},   {"Lampu_Belakang", mats.lampOff}, {"Lampu_Reting_Kanan", mats.lampOff},
        {"Lampu_Reting_Kiri", mats.lampOff}, {"StroboLamp", mats.strobeOff}, {"LampBrackets", mats.trim},
        {"LampuBelakangG", nullptr},     {"LampuRetingKananG", nullptr},  {"LampuRetingKiriG", nullptr},
        {"StroboBase", nullptr},         {"StroboList", nullptr},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.part);
        GameObject* part = Child(rig.body(), e.part);
        if (!e.material) {
            EXPECT_EQ(part, nullptr);
            continue;
        }
        ASSERT_NE(part, nullptr);
        auto* renderer = part->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sharedMaterial(), e.material);
    }
    for (const char* light : {"LampuDepan", "LampuJauh", "LampuBelakang", "Reting"}) {
        GameObject* o = Child(rig.root(), light);
        ASSERT_NE(o, nullptr) << light;
        EXPECT_NE(o->GetComponent<engine::Light>(), nullptr) << light;
    }
    EXPECT_NEAR(Child(rig.root(), "Reting")->transform().localPosition().y, 1.1f, 1e-6f);
}
