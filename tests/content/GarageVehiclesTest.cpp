// The garage's parts on the vehicles as the world builder writes them: every template
// carries the five kit switchers over modelled items (five distinct rim designs on every
// wheel, under its camber pivot) and the camber with the body as the ride-height part; a new
// copy of a vehicle (the showroom's or the drive's) shows what the garage stored; and on the
// road the lean holds about the wheel's forward axis while the dynamics roll the wheel.
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/sounds/Sounds.h"
#include "content/vehicles/Vehicles.h"
#include "core/StoreKeys.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicles/VehicleController.h"
#include "menu/T_FrontBumper.h"
#include "menu/T_RearBumper.h"
#include "menu/T_Rings.h"
#include "menu/T_SideSkirt.h"
#include "menu/T_Spoiler.h"
#include "menu/VehicleCamber.h"
#include "support/World.h"
#include "vehicle/GameInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

void WriteAll(const test::World& world) {
    ASSERT_TRUE(WriteSounds(world.dataDir()));
    world::Assets assets(world.dataDir() / "resources");
    ASSERT_TRUE(world::WriteVehicles(assets));
}

bool Under(const GameObject* o, const GameObject* ancestor) {
    for (const engine::Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

std::vector<GameObject*> Pivots(const VehicleCamber& c) {
    std::vector<GameObject*> out;
    for (GameObject* p : {c.WheelFL, c.WheelFR, c.WheelRL, c.WheelRR, c.WheelRL2, c.WheelRR2})
        if (p) out.push_back(p);
    return out;
}

// The wheel's axle in the body's frame: (1, 0, 0) upright, tipped up or down by the lean,
// and never toward the front or back however far the wheel has rolled.
Vec3 AxleInBody(const GameObject& vehicle, const GameObject& pivot) {
    return glm::conjugate(vehicle.transform().rotation()) * pivot.transform().rotation() * Vec3{1, 0, 0};
}

}  // namespace

TEST(GarageVehicles, EveryTemplateCarriesTheKitOverModelledItemsAndTheCamber) {
    test::World world;
    WriteAll(world);
    for (std::string_view path : world::kVehicles) {
        SCOPED_TRACE(std::string(path));
        GameObject* t = engine::Resources::LoadTemplate(std::string(path));
        ASSERT_NE(t, nullptr);
        auto* camber = t->GetComponent<VehicleCamber>();
        ASSERT_NE(camber, nullptr);
        GameObject* body = camber->AirSus;
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->name(), "Body");
        const std::vector<GameObject*> pivots = Pivots(*camber);
        const std::size_t wheels = t->GetComponent<engine::VehicleController>()->wheels.size();
        ASSERT_EQ(pivots.size(), wheels);
        for (GameObject* p : pivots) EXPECT_EQ(p->name().rfind("Camber", 0), 0u) << p->name();

        // Bumpers, skirts and spoilers: three or more items each, each with a mesh, all on the body.
        const std::pair<const char*, const std::vector<GameObject*>*> rows[] = {
            {"FrontBumper", &t->GetComponent<T_FrontBumper>()->FrontBumpers},
            {"RearBumper", &t->GetComponent<T_RearBumper>()->RearBumpers},
            {"SideSkirt", &t->GetComponent<T_SideSkirt>()->SideSkirts},
            {"Spoiler", &t->GetComponent<T_Spoiler>()->Spoilers},
        };
        for (const auto& [category, items] : rows) {
            ASSERT_GE(items->size(), 3u) << category;
            for (std::size_t i = 0; i < items->size(); ++i) {
                GameObject* o = (*items)[i];
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o->name(), std::string(category) + "_" + std::to_string(i));
                auto* r = o->GetComponent<engine::MeshRenderer>();
                ASSERT_TRUE(r && r->mesh && !r->mesh->positions.empty()) << o->name();
                EXPECT_TRUE(Under(o, body)) << o->name() << " would not ride with the body";
            }
        }
        // Rims: five designs, one object per wheel under its camber pivot, no two alike.
        auto& rings = *t->GetComponent<T_Rings>();
        const std::vector<GameObject*>* sets[] = {&rings.Ring_0, &rings.Ring_1, &rings.Ring_2, &rings.Ring_3, &rings.Ring_4};
        std::set<std::vector<float>> shapes;
        for (int d = 0; d < T_Rings::kDesigns; ++d) {
            ASSERT_EQ(sets[d]->size(), wheels) << "design " << d;
            for (std::size_t k = 0; k < wheels; ++k) {
                GameObject* rim = (*sets[d])[k];
                EXPECT_EQ(rim->name(), "Ring_" + std::to_string(d));
                EXPECT_EQ(&rim->transform().parent()->gameObject(), pivots[k]);
            }
            const engine::Mesh* mesh = (*sets[d])[0]->GetComponent<engine::MeshRenderer>()->mesh;
            ASSERT_NE(mesh, nullptr);
            std::vector<float> shape;
            for (const Vec3& p : mesh->positions) shape.insert(shape.end(), {p.x, p.y, p.z});
            shapes.insert(shape);
        }
        EXPECT_EQ(shapes.size(), 5u) << "every rim design is its own model";
    }
}

// What the garage stored shows on each new copy: the items, the rims on every wheel, the
// lean from the built pose and the body lowered with its kit.
TEST(GarageVehicles, ANewCopyShowsTheStoredItemsAndCamber) {
    test::World world;
    WriteAll(world);
    auto& store = engine::SettingsStore::Instance();
    for (std::size_t id = 0; id < std::size(world::kVehicles); ++id) {
        SCOPED_TRACE(std::string(world::kVehicles[id]));
        const int car = static_cast<int>(id);
        store.SetInt(StoreKeys::KitFittedKey(car, StoreKeys::KitPart::FrontBumper), 2);
        store.SetInt(StoreKeys::KitFittedKey(car, StoreKeys::KitPart::Spoiler), 1);
        store.SetInt(StoreKeys::KitFittedKey(car, StoreKeys::KitPart::Rims), 3);
        store.SetFloat(StoreKeys::CamberKey(StoreKeys::Wheel::FL, car), 7);
        store.SetFloat(StoreKeys::CamberKey(StoreKeys::Wheel::FR, car), -7);
        store.SetFloat(StoreKeys::AirSusKey(car), -0.08f);
        GameObject* t = engine::Resources::LoadTemplate(std::string(world::kVehicles[id]));
        ASSERT_NE(t, nullptr);
        const float bodyBuilt = t->GetComponent<VehicleCamber>()->AirSus->transform().localPosition().y;
        GameObject& v = engine::Instantiate(*t, {0, 0, 30.0f * static_cast<float>(id)}, engine::Quat(1, 0, 0, 0));
        v.SetActive(true);
        const auto& bumpers = v.GetComponent<T_FrontBumper>()->FrontBumpers;
        for (std::size_t i = 0; i < bumpers.size(); ++i) EXPECT_EQ(bumpers[i]->activeSelf(), i == 2);
        EXPECT_EQ(v.GetComponent<T_Spoiler>()->SpoilerID, 1);
        EXPECT_TRUE(v.GetComponent<T_Spoiler>()->Spoilers[1]->activeSelf());
        for (GameObject* rim : v.GetComponent<T_Rings>()->Ring_3) EXPECT_TRUE(rim->activeSelf());
        for (GameObject* rim : v.GetComponent<T_Rings>()->Ring_0) EXPECT_FALSE(rim->activeSelf());
        const auto& camber = *v.GetComponent<VehicleCamber>();
        EXPECT_NEAR(camber.AirSus->transform().localPosition().y, bodyBuilt - 0.08f, 1e-5f);
        const Vec3 left = AxleInBody(v, *camber.WheelFL), right = AxleInBody(v, *camber.WheelFR);
        EXPECT_NEAR(std::asin(left.y) * engine::kRadToDeg, 7, 0.01f);
        EXPECT_NEAR(left.y, -right.y, 1e-4f) << "the right wheel mirrors the left";
        EXPECT_NEAR(AxleInBody(v, *camber.WheelRL).y, 0, 1e-4f);
        engine::DestroyNow(&v);
    }
}

// The dynamics place and roll the wheel objects every frame; the lean rides on the camber
// pivots beneath them and keeps its angle about the forward axis as the wheels turn.
TEST(GarageVehicles, TheLeanHoldsWhileTheWheelsRoll) {
    test::World world;
    WriteAll(world);
    world.Object("Ground", {0, -0.5f, 0}).AddComponent<engine::BoxCollider>().setSize({800, 1, 800});
    auto& store = engine::SettingsStore::Instance();
    store.SetFloat(StoreKeys::CamberKey(StoreKeys::Wheel::FL, 0), 8);
    store.SetFloat(StoreKeys::CamberKey(StoreKeys::Wheel::RL, 0), 8);
    store.SetFloat(StoreKeys::CamberKey(StoreKeys::Wheel::RR, 0), -8);
    GameObject& v = engine::Instantiate(*engine::Resources::LoadTemplate(std::string(world::kVehicles[0])),
                                        {0, 0.05f, 0}, engine::Quat(1, 0, 0, 0));
    v.SetActive(true);
    GameInput::accelAmount = 1;
    const auto& camber = *v.GetComponent<VehicleCamber>();
    for (int step = 0; step < 8; ++step) {
        world.RunSeconds(0.37);
        SCOPED_TRACE("after " + std::to_string(0.37 * (step + 1)) + " s");
        for (auto [pivot, lean] : {std::pair{camber.WheelFL, 8.0f}, std::pair{camber.WheelRL, 8.0f},
                                   std::pair{camber.WheelRR, -8.0f}}) {
            const Vec3 axle = AxleInBody(v, *pivot);
            EXPECT_NEAR(std::asin(std::clamp(axle.y, -1.0f, 1.0f)) * engine::kRadToDeg, lean, 0.3f) << pivot->name();
            EXPECT_NEAR(axle.z, 0, 0.01f) << pivot->name() << " wobbles with the roll";
        }
    }
    EXPECT_GT(v.transform().position().z, 3) << "the vehicle should have rolled";
    GameInput::accelAmount = 0;
}
