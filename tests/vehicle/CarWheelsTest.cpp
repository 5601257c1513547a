// Traffic car wheels: Configure tags the car, sets up its body and CarMove and makes one
// wheel collider per wheel mesh (replacing earlier ones); at run time the centre of mass is
// applied, the meshes ride on their colliders' poses and CarMove drives through the list.
#include "engine/vehicles/VehicleFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "engine/vehicles/CarMove.h"
#include "engine/vehicles/WheelCollider.h"
#include "vehicle/CarWheels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Quat;
using engine::Transform;
using engine::Vec3;
using engine::WheelCollider;

namespace {

// List order of CarWheels: front right, front left, rear right, rear left.
const char* const kNames[4] = {"WheelFR", "WheelFL", "WheelRR", "WheelRL"};
// Wheel centres in the car's frame, metres.
const Vec3 kPlaces[4] = {{0.8f, 0.4f, 1.3f}, {-0.8f, 0.4f, 1.3f}, {0.8f, 0.4f, -1.3f}, {-0.8f, 0.4f, -1.3f}};
// Each wheel's local scale: z differs per wheel, x and y differ from z, so a radius taken
// from the wrong wheel or the wrong axis shows.
const Vec3 kScales[4] = {{1.5f, 1.4f, 1.0f}, {1.5f, 1.4f, 1.1f}, {1.5f, 1.4f, 0.9f}, {1.5f, 1.4f, 1.2f}};
// The wheel mesh's box: 0.2 m wide (x), 0.6 m tall (y), 0.7 m long (z).
const Vec3 kMeshSize{0.2f, 0.6f, 0.7f};

float ExpectedRadius(int i) { return kMeshSize.z * kScales[i].z * 0.5f * 0.92f; }

struct TrafficCar {
    GameObject* root = nullptr;
    CarWheels* wheels = nullptr;
    std::vector<Transform*> meshes;   // FR, FL, RR, RL
};

class CarWheelsTest : public vehicle_test::VehicleTest {
protected:
    CarWheelsTest() {
        mesh_->setBounds({Vec3(0), kMeshSize * 0.5f});
    }

    // A car model as the content makes it: a body collider, wheel meshes below a "Body"
    // object, no rigid body unless `mass` is given. `skip` leaves a wheel out.
    TrafficCar Car(const std::string& name, Vec3 at = {0, 0.1f, 0}, float heading = 0,
                   std::optional<float> mass = std::nullopt, const std::set<std::string>& skip = {}) {
        TrafficCar car;
        car.root = &world.Object(name, at);
        car.root->transform().setRotation(engine::Euler(0, heading, 0));
        auto& box = car.root->AddComponent<engine::BoxCollider>();
        box.setSize({1.7f, 0.8f, 4.0f});
        box.setCenter({0, 1.0f, 0});
        if (mass) car.root->AddComponent<engine::RigidBody>().setMass(*mass);
        GameObject& body = world.Object("Body", {}, &car.root->transform());
        for (int i = 0; i < 4; ++i) {
            if (skip.count(kNames[i])) {
                car.meshes.push_back(nullptr);
                continue;
            }
            GameObject& w = world.Object(kNames[i], kPlaces[i], &body.transform());
            w.transform().setLocalScale(kScales[i]);
            w.AddComponent<engine::MeshRenderer>().mesh = mesh_.get();
            car.meshes.push_back(&w.transform());
        }
        car.wheels = &car.root->AddComponent<CarWheels>();
        return car;
    }

    static int CollidersBelow(const GameObject& root) {
        return static_cast<int>(root.GetComponentsInChildren<WheelCollider>(true).size());
    }
    static int ColliderChildren(const GameObject& root) {
        int n = 0;
        for (Transform* c : root.transform().children()) {
            const std::string& name = c->gameObject().name();
            n += name.ends_with("-WheelCollider") ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<engine::Mesh> mesh_ = std::make_unique<engine::Mesh>("wheel");
};

TEST_F(CarWheelsTest, ConfigureMarksTheCarAndEquipsItForCarMove) {
    TrafficCar car = Car("Angkot");
    car.root->SendMessage("Configure");   // as the template builder calls it

    EXPECT_EQ(car.root->tag(), "Car");
    EXPECT_EQ(car.root->layer(), 15);
    auto* body = car.root->GetComponent<engine::RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->interpolation(), engine::Interpolation::Interpolate);
    EXPECT_EQ(car.root->GetComponents<engine::CarMove>().size(), 1u);
}

// The body is raised to 2000 kg when lighter and kept when heavier.
struct MassCase {
    const char* name;
    std::optional<float> before;   // none: the model has no rigid body yet
    float after;
};

class CarWheelsMassTest : public CarWheelsTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(CarWheelsMassTest, BodyMassIsAtLeast2000) {
    const MassCase c = GetParam();
    TrafficCar car = Car("Angkot", {0, 0.1f, 0}, 0, c.before);
    car.wheels->Configure();
    car.wheels->Configure();
    const auto bodies = car.root->GetComponents<engine::RigidBody>();
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_FLOAT_EQ(bodies[0]->mass(), c.after);
}

INSTANTIATE_TEST_SUITE_P(Masses, CarWheelsMassTest,
                         ::testing::Values(MassCase{"NoBody", std::nullopt, 2000}, MassCase{"Light", 800, 2000},
                                           MassCase{"JustBelow", 1999, 2000}, MassCase{"Exactly", 2000, 2000},
                                           MassCase{"Heavy", 3500, 3500}),
                         [](const ::testing::TestParamInfo<MassCase>& p) { return p.param.name; });

TEST_F(CarWheelsTest, ConfigureMakesAColliderAtEachWheelWithTheCarsRotation) {
    TrafficCar car = Car("Angkot", {5, 0.5f, -3}, 30);
    car.wheels->Configure();

    ASSERT_EQ(car.wheels->WheelColliders.size(), 4u);
    ASSERT_EQ(car.wheels->wheel.size(), 4u);
    EXPECT_EQ(car.wheels->wheelsTransforms.WheelFR, car.meshes[0]);
    EXPECT_EQ(car.wheels->wheelsTransforms.WheelFL, car.meshes[1]);
    EXPECT_EQ(car.wheels->wheelsTransforms.WheelRR, car.meshes[2]);
    EXPECT_EQ(car.wheels->wheelsTransforms.WheelRL, car.meshes[3]);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kNames[i]);
        const auto u = static_cast<std::size_t>(i);
        EXPECT_EQ(car.wheels->wheel[u], car.meshes[u]);
        WheelCollider* w = car.wheels->WheelColliders[u];
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->gameObject().name(), std::string(kNames[i]) + "-WheelCollider");
        EXPECT_EQ(w->transform().parent(), &car.root->transform());
        EXPECT_LT(glm::distance(w->transform().position(), car.meshes[u]->position()), 1e-4f);
        EXPECT_LT(engine::Angle(w->transform().rotation(), car.root->transform().rotation()), 0.01f);
        EXPECT_FLOAT_EQ(w->suspensionDistance(), 0.05f);
        EXPECT_NEAR(w->radius(), ExpectedRadius(i), 1e-5f);
        EXPECT_FLOAT_EQ(w->mass(), 2000);
    }
}

TEST_F(CarWheelsTest, ConfigureTwiceReplacesTheColliders) {
    TrafficCar car = Car("Angkot");
    car.wheels->Configure();
    // By id: a new collider may take the memory of the one it replaces.
    std::set<std::uint64_t> first;
    for (WheelCollider* w : car.wheels->WheelColliders) first.insert(w->instanceId());
    car.wheels->Configure();

    EXPECT_EQ(ColliderChildren(*car.root), 4);
    std::set<std::uint64_t> below;
    for (WheelCollider* w : car.root->GetComponentsInChildren<WheelCollider>(true)) below.insert(w->instanceId());
    ASSERT_EQ(below.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        WheelCollider* w = car.wheels->WheelColliders[i];
        ASSERT_NE(w, nullptr) << kNames[i];
        EXPECT_EQ(first.count(w->instanceId()), 0u) << kNames[i] << " is a new collider";
        EXPECT_EQ(below.count(w->instanceId()), 1u) << kNames[i] << " is one of the car's";
    }
    EXPECT_EQ(car.root->GetComponents<engine::CarMove>().size(), 1u);
}

TEST_F(CarWheelsTest, WheelSearchStaysOnThisCarAndKeepsWheelsSetByHand) {
    TrafficCar other = Car("Bajaj", {10, 0.1f, 0});
    TrafficCar car = Car("Angkot");
    // A front-right wheel set by hand under another name keeps its place in the list.
    GameObject& custom = world.Object("VelgKhusus", kPlaces[0], &car.root->transform());
    custom.AddComponent<engine::MeshRenderer>().mesh = mesh_.get();
    car.wheels->wheelsTransforms.WheelFR = &custom.transform();
    car.wheels->Configure();

    EXPECT_EQ(car.wheels->wheelsTransforms.WheelFR, &custom.transform());
    EXPECT_EQ(car.wheels->WheelColliders[0]->gameObject().name(), "VelgKhusus-WheelCollider");
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(car.wheels->wheel[i], car.meshes[i]) << kNames[i];
        EXPECT_NE(car.wheels->wheel[i], other.meshes[i]) << kNames[i];
    }
    EXPECT_EQ(CollidersBelow(*other.root), 0);
}

TEST_F(CarWheelsTest, AMissingWheelMeshIsReportedAndLeavesItsSlotEmpty) {
    engine::Log::SetEcho(false);
    Ground();
    TrafficCar car = Car("Angkot", {0, 0.1f, 0}, 0, std::nullopt, {"WheelRL"});
    car.wheels->Configure();
    engine::Log::SetEcho(true);

    EXPECT_EQ(WarningsWith("'WheelRL'"), 1);
    ASSERT_EQ(car.wheels->WheelColliders.size(), 4u);
    EXPECT_EQ(car.wheels->WheelColliders[3], nullptr);
    EXPECT_EQ(CollidersBelow(*car.root), 3);
    world.RunFrames(10);   // the run-time steps skip the empty slot
    Vec3 position;
    Quat rotation;
    car.wheels->WheelColliders[0]->GetWorldPose(position, rotation);
    EXPECT_LT(glm::distance(car.meshes[0]->position(), position), 1e-4f);
}

TEST_F(CarWheelsTest, CarMoveDrivesTheListAndSteersTheFrontPair) {
    Ground();
    TrafficCar car = Car("Angkot");
    car.wheels->Configure();
    auto* move = car.root->GetComponent<engine::CarMove>();
    ASSERT_NE(move, nullptr);
    world.RunFrames(2);

    const std::span<WheelCollider* const> list = move->wheels();
    ASSERT_EQ(list.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(list[i], car.wheels->WheelColliders[i]) << kNames[i];

    move->Move(0, 0, 0, 1);
    EXPECT_FLOAT_EQ(list[0]->steerAngle(), move->maxSteerAngle);   // front right
    EXPECT_FLOAT_EQ(list[1]->steerAngle(), move->maxSteerAngle);   // front left
    EXPECT_FLOAT_EQ(list[2]->steerAngle(), 0);
    EXPECT_FLOAT_EQ(list[3]->steerAngle(), 0);
}

TEST_F(CarWheelsTest, WheelMeshesRideOnTheirCollidersPoses) {
    Ground();
    TrafficCar car = Car("Angkot");
    car.wheels->Configure();
    auto* move = car.root->GetComponent<engine::CarMove>();
    const Vec3 start = car.root->transform().position();
    Run([&] { move->Move(1, 0, 0, 0.5f); }, nullptr, 2.0f);
    ASSERT_GT(glm::distance(car.root->transform().position(), start), 1.0f) << "the car drove off";

    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kNames[i]);
        Vec3 position;
        Quat rotation;
        car.wheels->WheelColliders[i]->GetWorldPose(position, rotation);
        EXPECT_LT(glm::distance(car.meshes[i]->position(), position), 1e-4f);
        EXPECT_LT(engine::Angle(car.meshes[i]->rotation(), rotation), 0.05f);
    }
    // The pose carries the steering: the front axles turn away from the rear ones.
    const Vec3 frontAxle = car.meshes[1]->rotation() * engine::Axis::Right;
    const Vec3 rearAxle = car.meshes[3]->rotation() * engine::Axis::Right;
    EXPECT_GT(engine::Angle(frontAxle, rearAxle), 5.0f);
}

// The centre of mass is the model's own unless the template asks for the offset.
class CarWheelsCentreOfMassTest : public CarWheelsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CarWheelsCentreOfMassTest, AppliedAtStartOnlyWhenAsked) {
    const bool custom = GetParam();
    TrafficCar car = Car("Angkot", {0, 0.1f, 0}, 0, 1200.0f);
    auto* body = car.root->GetComponent<engine::RigidBody>();
    car.wheels->useCustomCenterOfMass = custom;
    car.wheels->centerOfMassOffset = {0.1f, -0.3f, 0.4f};
    world.RunFrames(1);

    EXPECT_EQ(body->automaticCenterOfMass(), !custom);
    if (custom) {
        EXPECT_LT(glm::distance(body->centerOfMass(), Vec3(0.1f, -0.3f, 0.4f)), 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Offset, CarWheelsCentreOfMassTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Custom" : "Automatic"; });

}  // namespace
