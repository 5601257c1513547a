// The traffic cars, waiting passengers and finish marker as the world builder writes them:
// every car template is equipped for CarMove and the AI driver, and loads in a stable order;
// each car reaches and holds its cruise speed on a flat road, runs straight, brakes to a
// stop and takes a 50 m bend at 15 m/s on all its wheels; the passenger groups hold what the
// passenger detector reads, standing on their kerb; the finish trigger sets the vehicle's
// finish flag in every lane, and the AI's rays see neither trigger. Pictures of all of them are
// written to <build>/screenshots/traffic-*.png.
#include "engine/vehicles/VehicleFixture.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/figures/Figures.h"
#include "content/traffic/Traffic.h"
#include "content/traffic/TrafficCars.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/resources/Resources.h"
#include "engine/scene/World.h"
#include "engine/vehicles/CarMove.h"
#include "engine/vehicles/WaypointFollower.h"
#include "engine/vehicles/WheelCollider.h"
#include "vehicle/CarWheels.h"
#include "vehicle/VehicleSound.h"

#include "support/Offscreen.h"

#include "PictureStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <cmath>
#include <exception>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using world::traffic::CarModel;

namespace {

const char* const kWheels[4] = {"WheelFR", "WheelFL", "WheelRR", "WheelRL"};

void WriteAll(const test::World& world) {
    world::Assets assets(world.dataDir() / "resources");
    ASSERT_TRUE(world::WriteTraffic(assets));
}

GameObject* Child(GameObject& parent, const std::string& name) {
    for (engine::Transform* c : parent.transform().children())
        if (c->gameObject().name() == name) return &c->gameObject();
    return nullptr;
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::vector<CarModel> AllCars() {
    std::vector<CarModel> all = world::traffic::FastCars();
    for (const CarModel& c : world::traffic::SlowCars()) all.push_back(c);
    return all;
}

bool Fast(const CarModel& c) { return c.path.starts_with("Traffic/"); }

}  // namespace

namespace world::traffic {
// Test names and failure lines show the template, not the bytes of its figures.
void PrintTo(const CarModel& model, std::ostream* out) { *out << model.path; }
}  // namespace world::traffic

TEST(TrafficTemplates, BothSetsLoadInNameOrderAndEachCarIsEquippedForTheAiDriver) {
    test::World world;
    WriteAll(world);
    struct Set {
        const char* folder;
        const std::vector<CarModel>* models;
        std::size_t atLeast;
    };
    std::set<std::string> bodyMaterials;
    for (const Set& set : {Set{"Traffic/", &world::traffic::FastCars(), 6}, Set{"TrafficSlow/", &world::traffic::SlowCars(), 3}}) {
        SCOPED_TRACE(set.folder);
        const std::vector<GameObject*> loaded = engine::Resources::LoadAllTemplates(set.folder);
        ASSERT_GE(loaded.size(), set.atLeast);
        ASSERT_EQ(loaded.size(), set.models->size());
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            const CarModel& model = (*set.models)[i];
            GameObject& car = *loaded[i];
            SCOPED_TRACE(model.path);
            // The pool numbers its tags by load order, so the order is part of the data.
            EXPECT_EQ(car.name(), FileName(model.path));
            EXPECT_EQ(car.tag(), "Car");
            EXPECT_EQ(car.layer(), 15);
            const auto* body = car.GetComponent<engine::RigidBody>();
            ASSERT_NE(body, nullptr);
            EXPECT_GE(body->mass(), 2000);
            EXPECT_GE(body->mass(), model.mass);
            EXPECT_EQ(body->interpolation(), engine::Interpolation::Interpolate);
            ASSERT_NE(car.GetComponent<engine::CarMove>(), nullptr);
            // The clearance test and the other cars' rays find the car by its body's box.
            const auto* box = car.GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isTrigger());
            EXPECT_GT(box->center().y - box->size().y * 0.5f, 0.1f) << "the box must ride above the wheels' reach";
            EXPECT_GT(box->center().y + box->size().y * 0.5f, 1.2f) << "the AI's rays run 1 m above the origin";
            // The rays start at half the box's length ahead of the origin: outside the box.
            EXPECT_LT(box->center().z + box->size().z * 0.5f, box->size().z * 0.5f);

            const auto* wheels = car.GetComponent<CarWheels>();
            ASSERT_NE(wheels, nullptr);
            EXPECT_TRUE(wheels->useCustomCenterOfMass);
            ASSERT_EQ(wheels->wheel.size(), 4u);
            ASSERT_EQ(wheels->WheelColliders.size(), 4u);
            const engine::Transform* byField[4] = {wheels->wheelsTransforms.WheelFR, wheels->wheelsTransforms.WheelFL,
                                                   wheels->wheelsTransforms.WheelRR, wheels->wheelsTransforms.WheelRL};
            for (std::size_t w = 0; w < 4; ++w) {
                SCOPED_TRACE(kWheels[w]);
                ASSERT_NE(byField[w], nullptr);
                EXPECT_EQ(byField[w]->gameObject().name(), kWheels[w]);
                EXPECT_EQ(wheels->wheel[w], byField[w]);
                const engine::WheelCollider* collider = wheels->WheelColliders[w];
                ASSERT_NE(collider, nullptr);
                EXPECT_EQ(collider->gameObject().name(), std::string(kWheels[w]) + "-WheelCollider");
                EXPECT_EQ(collider->transform().parent(), &car.transform());
                EXPECT_EQ(Child(car, std::string(kWheels[w]) + "-WheelCollider"), &collider->gameObject());
                // Configure sized it from the tyre mesh: 92 % of its radius.
                const auto* tyre = byField[w]->GetComponent<engine::MeshRenderer>();
                ASSERT_NE(tyre, nullptr);
                ASSERT_NE(tyre->mesh, nullptr);
                EXPECT_NEAR(collider->radius(), tyre->mesh->bounds().size().z * 0.5f * 0.92f, 1e-4f);
                EXPECT_NEAR(collider->radius(), model.tyreRadius * 0.92f, 0.005f);
                EXPECT_FLOAT_EQ(collider->suspensionDistance(), 0.05f);
                // Front wheels ahead of the origin (the AI steers wheels with z > 0), rights on +x.
                const Vec3 at = collider->transform().localPosition();
                EXPECT_EQ(at.z > 0, w < 2);
                EXPECT_EQ(at.x > 0, w % 2 == 0);
            }
            const auto* paint = Child(car, "Body")->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(paint, nullptr);
            ASSERT_FALSE(paint->sharedMaterials.empty());
            bodyMaterials.insert(engine::Resources::PathOf(paint->sharedMaterial()));
        }
    }
    EXPECT_EQ(bodyMaterials.size(), AllCars().size()) << "each template has its own body material";
}

namespace {

class TrafficDrive : public vehicle_test::VehicleTest, public ::testing::WithParamInterface<CarModel> {
protected:
    struct Car {
        GameObject* root = nullptr;
        engine::CarMove* move = nullptr;
        engine::RigidBody* body = nullptr;
        CarWheels* wheels = nullptr;

        int grounded() const {
            int n = 0;
            for (engine::WheelCollider* w : wheels->WheelColliders) n += w->isGrounded() ? 1 : 0;
            return n;
        }
    };

    Car Place(const CarModel& model, Vec3 at) {
        WriteAll(world);
        GameObject* t = engine::Resources::LoadTemplate(model.path);
        EXPECT_NE(t, nullptr);
        Car car;
        if (!t) return car;
        car.root = &engine::Instantiate(*t, at, engine::Quat(1, 0, 0, 0));
        car.move = car.root->GetComponent<engine::CarMove>();
        car.body = car.root->GetComponent<engine::RigidBody>();
        car.wheels = car.root->GetComponent<CarWheels>();
        return car;
    }

    // Throttle toward `target` m/s, lifting off above it, as the AI's speed command does.
    static float Throttle(const Car& car, float target) { return std::clamp((target - car.move->speed()) * 2.0f, 0.0f, 1.0f); }
};

std::string CaseName(const ::testing::TestParamInfo<CarModel>& info) {
    std::string name = FileName(info.param.path);
    std::erase(name, '-');
    return name;
}

}  // namespace

TEST_P(TrafficDrive, ReachesAndHoldsItsCruiseSpeedStraightAndUprightThenBrakesToAStop) {
    const CarModel& model = GetParam();
    const float cruise = Fast(model) ? 24.0f : 14.0f;
    Ground();
    Car car = Place(model, {0, 0.05f, -9000});
    ASSERT_NE(car.root, nullptr);
    Run(nullptr, nullptr, 1.5f);
    // The wheels were placed so the body settles with its origin on the ground.
    EXPECT_NEAR(car.root->transform().position().y, 0, 0.05f);

    const float reached = Run([&] { car.move->Move(Throttle(car, cruise + 0.5f), 0, 0, 0); },
                              [&] { return car.move->speed() >= cruise; }, 30);
    ASSERT_LT(reached, 30) << "topped out at " << car.move->speed() << " m/s";
    float slowest = 1e9f, fastest = 0, lowestUp = 1;
    int leastGrounded = 4;
    Run([&] {
            car.move->Move(Throttle(car, cruise + 0.5f), 0, 0, 0);
            slowest = std::min(slowest, car.move->speed());
            fastest = std::max(fastest, car.move->speed());
            lowestUp = std::min(lowestUp, car.root->transform().up().y);
            leastGrounded = std::min(leastGrounded, car.grounded());
        },
        nullptr, 5);
    EXPECT_GT(slowest, cruise - 0.5f);
    EXPECT_LT(fastest, cruise + 1.5f);
    EXPECT_GT(lowestUp, 0.995f);
    EXPECT_EQ(leastGrounded, 4);
    // No steering at all the whole way: the car runs true by itself.
    const Vec3 p = car.root->transform().position();
    EXPECT_LT(std::abs(p.x), 0.5f) << "drifted sideways";
    EXPECT_LT(engine::Angle(car.root->transform().forward(), Vec3(0, 0, 1)), 1.0f);

    // Full footbrake: the fast set stops from 24 m/s at 0.6 g or better, the slow set from
    // 14 m/s at 0.4 g or better, upright and in its lane.
    const float from = car.move->speed(), startZ = car.root->transform().position().z;
    const float took = Run([&] { car.move->Move(0, -1, 0, 0); }, [&] { return car.move->speed() < 0.3f; }, 15);
    const float distance = car.root->transform().position().z - startZ;
    const float deceleration = from * from / (2 * distance);
    EXPECT_LT(took, 15);
    EXPECT_GT(deceleration, (Fast(model) ? 0.6f : 0.4f) * 9.81f) << "stopped in " << distance << " m";
    EXPECT_GT(car.root->transform().up().y, 0.99f);
    EXPECT_LT(std::abs(car.root->transform().position().x), 0.8f);
}

TEST_P(TrafficDrive, TakesA50mBendAt15mpsWithItsWheelsOnTheRoad) {
    const CarModel& model = GetParam();
    Ground();
    Car car = Place(model, {0, 0.05f, -9000});
    ASSERT_NE(car.root, nullptr);
    Run(nullptr, nullptr, 1.0f);
    // A right-hand circle of 50 m radius from the start, followed by pure pursuit 12 m ahead.
    constexpr float kRadius = 50, kSpeed = 15, kAhead = 12;
    const Vec3 centre = car.root->transform().position() + Vec3(kRadius, 0, 0);
    const float wheelbase = model.wheelbase;
    const auto steer = [&] {
        const Vec3 p = car.root->transform().position();
        Vec3 r = p - centre;
        r.y = 0;
        const Vec3 along = glm::normalize(glm::cross(Vec3(0, 1, 0), r));
        const Vec3 target = centre + glm::normalize(glm::normalize(r) * kRadius + along * kAhead) * kRadius;
        const float alpha = engine::SignedAngle(car.root->transform().forward(), target - p, {0, 1, 0}) / engine::kRadToDeg;
        const float wheel = std::atan(2 * wheelbase * std::sin(alpha) / kAhead) * engine::kRadToDeg;
        return wheel / car.move->maxSteerAngle;
    };
    const float reached = Run([&] { car.move->Move(Throttle(car, kSpeed + 0.3f), 0, 0, steer()); },
                              [&] { return car.move->speed() >= kSpeed; }, 30);
    ASSERT_LT(reached, 30);
    float lowestUp = 1, slowest = 1e9f, worstRadius = 0;
    int leastGrounded = 4;
    Run([&] {
            car.move->Move(Throttle(car, kSpeed + 0.3f), 0, 0, steer());
            lowestUp = std::min(lowestUp, car.root->transform().up().y);
            leastGrounded = std::min(leastGrounded, car.grounded());
            slowest = std::min(slowest, car.move->speed());
            Vec3 r = car.root->transform().position() - centre;
            r.y = 0;
            worstRadius = std::max(worstRadius, std::abs(glm::length(r) - kRadius));
        },
        nullptr, 12);
    EXPECT_EQ(leastGrounded, 4) << "a wheel lifted in the bend";
    EXPECT_GT(lowestUp, std::cos(6.0f / engine::kRadToDeg)) << "leaned over";
    EXPECT_GT(slowest, kSpeed - 1.0f);
    EXPECT_LT(worstRadius, 2.0f) << "ran wide or cut in: the tyres lost their grip";
}

INSTANTIATE_TEST_SUITE_P(EveryCar, TrafficDrive, ::testing::ValuesIn(AllCars()), CaseName);

namespace {

struct ZoneCounter : public engine::Behaviour {
    std::string tag;
    int stays = 0;

protected:
    void OnZoneStay(engine::Collider& other) override {
        if (other.gameObject().CompareTag(tag)) ++stays;
    }
};

// A vehicle as the finish sees it: a box on a rigid body carrying VehicleSound.
GameObject& Vehicle(test::World& world, Vec3 at, const std::string& name = "Player") {
    GameObject& v = world.Object(name, at);
    v.setTag("Player");
    v.AddComponent<engine::BoxCollider>().setSize({1.9f, 1.8f, 4.5f});
    auto& body = v.AddComponent<engine::RigidBody>();
    body.setUseGravity(false);
    body.setMass(1500);
    return v;
}

}  // namespace

TEST(TrafficPassengers, EachGroupHoldsAStopWithItsWaitingFiguresOnItsKerb) {
    test::World world{0.02f};
    WriteAll(world);
    struct Case {
        const char* path;
        float kerb;   // −1: left of the lane (keep-left traffic), +1: right
    };
    for (const Case& c : {Case{"Passengers/PenumpangKiri", -1}, Case{"Passengers/PenumpangKanan", 1}}) {
        SCOPED_TRACE(c.path);
        GameObject* t = engine::Resources::LoadTemplate(c.path);
        ASSERT_NE(t, nullptr);
        // A spawn point somewhere, facing east: the group lines up with it.
        const engine::Quat east = engine::Euler(0, 90, 0);
        const Vec3 spawn{1000, 12.5f, 20};
        GameObject& stop = engine::Instantiate(*t, spawn, east);
        ASSERT_GE(stop.transform().childCount(), 2);
        GameObject& marker = stop.transform().GetChild(0)->gameObject();
        GameObject& group = stop.transform().GetChild(1)->gameObject();
        EXPECT_EQ(marker.tag(), "Penumpang");
        auto* zone = marker.GetComponent<engine::BoxCollider>();
        ASSERT_NE(zone, nullptr);
        EXPECT_TRUE(zone->isTrigger());
        EXPECT_EQ(marker.layer(), engine::Layers::kIgnoreRaycast);

        const int n = group.transform().childCount();
        EXPECT_GE(n, 4);
        EXPECT_LE(n, 6);
        std::set<float> heights;
        for (int i = 0; i < n; ++i) {
            GameObject& figure = group.transform().GetChild(i)->gameObject();
            SCOPED_TRACE(figure.name());
            auto* anim = figure.GetComponent<engine::AnimationController>();
            ASSERT_NE(anim, nullptr);
            std::set<std::string> states;
            for (const auto& s : anim->states) states.insert(s.name);
            EXPECT_EQ(states, (std::set<std::string>{"idle", "walk", "run", "sit"}));
            EXPECT_EQ(anim->defaultState, "idle");
            EXPECT_NE(figure.GetComponent<engine::SoundSource>(), nullptr);
            auto* walker = figure.GetComponent<engine::WaypointFollower>();
            ASSERT_NE(walker, nullptr);
            EXPECT_FALSE(walker->enabled()) << "waiting passengers start still";
            // On the pavement beside the lane: 3–4.5 m toward the kerb, 0.35 m below the
            // spawn point (the spawn point is 0.5 m above the road, the pavement 0.15 m).
            const Vec3 local = glm::inverse(east) * (figure.transform().position() - spawn);
            EXPECT_GT(local.x * c.kerb, 3.0f);
            EXPECT_LT(local.x * c.kerb, 4.5f);
            EXPECT_NEAR(local.y, -0.35f, 0.01f);
            // Facing the road, not away from it.
            const Vec3 facing = glm::inverse(east) * figure.transform().forward();
            EXPECT_LT(facing.x * c.kerb, -0.8f);
            float top = 0;
            for (auto* r : figure.GetComponentsInChildren<engine::MeshRenderer>()) top = std::max(top, r->worldBounds().max().y);
            heights.insert(std::round((top - figure.transform().position().y) * 100) / 100);
        }
        EXPECT_GE(heights.size(), 3u) << "the figures differ in height";

        // A vehicle standing at the spawn point stands in the stop's trigger.
        GameObject& bus = Vehicle(world, spawn + Vec3(0, 1.0f, 0));
        bus.transform().setRotation(east);
        auto& counter = bus.AddComponent<ZoneCounter>();
        counter.tag = "Penumpang";
        world.RunFrames(3);
        EXPECT_GT(counter.stays, 0);
        engine::DestroyNow(&bus);
        engine::DestroyNow(&stop);
    }
}

TEST(TrafficPassengers, SittingLowersTheHipsToSeatHeightWithTheThighsForwardAndTheFeetDown) {
    test::World world;
    world::Assets assets(world.dataDir() / "resources");
    const auto& look = world::figures::Looks().front();
    const auto meshes = world::figures::MakeMeshes(assets, look);
    GameObject& figure = world::figures::BuildFigure(assets, look, meshes, "Penumpang1", nullptr);
    const auto sole = [&] {
        float low = 1e9f;
        for (auto* r : figure.GetComponentsInChildren<engine::MeshRenderer>()) low = std::min(low, r->worldBounds().min().y);
        return low;
    };
    world.RunFrames(2);
    EXPECT_NEAR(sole(), 0, 0.01f) << "standing on the ground";
    engine::Transform* hip = figure.transform().Find("Tubuh/KakiKiri");
    engine::Transform* knee = figure.transform().Find("Tubuh/KakiKiri/LututKiri");
    ASSERT_NE(hip, nullptr);
    ASSERT_NE(knee, nullptr);
    const float standingHip = hip->position().y;

    // As a seat's waypoint sits it (the animation driver holds the pose it starts).
    figure.SendMessage("Sit");
    world.RunSeconds(1.0);
    EXPECT_NEAR(hip->position().y, 0.28f * look.height, 0.02f) << "hips at seat height";
    EXPECT_LT(hip->position().y, standingHip - 0.3f);
    EXPECT_GT(knee->position().z - hip->position().z, 0.3f) << "the knees come forward, not back";
    EXPECT_NEAR(knee->position().y, hip->position().y, 0.03f);
    EXPECT_NEAR(sole(), 0, 0.03f) << "the feet stay on the floor";
}

TEST(TrafficFinish, TheTriggerSetsTheFinishFlagInEveryLaneAndDirectionAndIsNoObstacleToTheAi) {
    test::World world{0.02f};
    WriteAll(world);
    GameObject* t = engine::Resources::LoadTemplate("Markers/Finish");
    ASSERT_NE(t, nullptr);
    const engine::Quat east = engine::Euler(0, 90, 0);
    const Vec3 spawn{4250, 14.5f, 1.75f};
    engine::Instantiate(*t, spawn, east);

    // Across the lane in the marker's frame (x): the kerb-side lane, its neighbour, and the
    // lanes of a four-lane road's other side; +1 arrives along the marker's +z, −1 against it.
    struct Lane {
        float x;
        float direction;
    };
    for (const Lane& lane : {Lane{0, 1}, Lane{3.5f, 1}, Lane{3.5f, -1}, Lane{7, -1}, Lane{10.5f, -1}}) {
        SCOPED_TRACE(::testing::Message() << "lane at " << lane.x << " going " << lane.direction);
        const Vec3 start = spawn + east * Vec3(lane.x, 0.5f, -lane.direction * 30);
        GameObject& v = Vehicle(world, start);
        auto& sound = v.AddComponent<VehicleSound>();
        auto* body = v.GetComponent<engine::RigidBody>();
        body->setVelocity(east * Vec3(0, 0, lane.direction * 15));
        world.RunSeconds(1.0);
        EXPECT_FALSE(sound.Finish) << "set before it got there";
        body->setVelocity(east * Vec3(0, 0, lane.direction * 15));
        world.RunSeconds(3.0);
        EXPECT_TRUE(sound.Finish);
        engine::DestroyNow(&v);
    }

    // Beside the road (well past the far pavement) nothing happens.
    GameObject& v = Vehicle(world, spawn + east * Vec3(-12, 0.5f, -30));
    auto& sound = v.AddComponent<VehicleSound>();
    v.GetComponent<engine::RigidBody>()->setVelocity(east * Vec3(0, 0, 15));
    world.RunSeconds(4.0);
    EXPECT_FALSE(sound.Finish);
    engine::DestroyNow(&v);

    // An AI car's obstacle ray along any lane passes the finish as if it were not there.
    for (float x : {0.0f, 3.5f, 7.0f, 10.5f}) {
        engine::RaycastHit hit;
        const Vec3 from = spawn + east * Vec3(x, 0.5f, -10);
        EXPECT_FALSE(engine::Physics::Raycast(from, east * Vec3(0, 0, 1), 15, hit)) << "lane " << x;
    }
}

TEST(TrafficPictures, EveryCarFigureAndTheFinishRenderWithTheirMaterials) {
    test::World world;
    constexpr int kWidth = 1600, kHeight = 900;
    test::OffscreenGl gl(kWidth, kHeight);
    if (!gl) GTEST_SKIP() << "no offscreen GL context: " << gl.whyNot;
    WriteAll(world);

    const test::PictureStage stage(world, 400, engine::Color::Bytes(118, 122, 116), {50, -150, 0}, 1.1f);

    // Each group of models apart from the others, with its own shot: the fast cars in a row,
    // the slow set further on, the waiting group, the finish seen from both approaches.
    float x = -15.6f;
    for (const CarModel& model : world::traffic::FastCars()) {
        GameObject* t = engine::Resources::LoadTemplate(model.path);
        ASSERT_NE(t, nullptr) << model.path;
        engine::Instantiate(*t, {x, 0, 0}, engine::Euler(0, 150, 0));
        x += 5.2f;
    }
    x = -14;
    for (const CarModel& model : world::traffic::SlowCars()) {
        GameObject* t = engine::Resources::LoadTemplate(model.path);
        ASSERT_NE(t, nullptr) << model.path;
        engine::Instantiate(*t, {x, 0, 30}, engine::Euler(0, 120, 0));
        x += 12.5f;
    }
    GameObject* group = engine::Resources::LoadTemplate("Passengers/PenumpangKiri");
    ASSERT_NE(group, nullptr);
    GameObject& waiting = engine::Instantiate(*group, {0, 0.35f, -40}, engine::Euler(0, 90, 0));
    // Two of them show the walk and the seated pose (the sitter sinks to a seat's height).
    engine::Transform* figures = waiting.transform().GetChild(1);
    ASSERT_NE(figures, nullptr);
    figures->GetChild(1)->GetComponent<engine::AnimationController>()->Play("walk", 0, 0.0f);
    figures->GetChild(3)->GetComponent<engine::AnimationController>()->Play("sit");
    GameObject* finish = engine::Resources::LoadTemplate("Markers/Finish");
    ASSERT_NE(finish, nullptr);
    engine::Instantiate(*finish, {0, 0.5f, 80}, engine::Quat(1, 0, 0, 0));

    world.RunSeconds(1.0);   // the sitter settles

    struct Shot {
        const char* name;
        Vec3 eye, at;
        float fov;
    };
    const Shot shots[] = {
        {"cars", {1, 5.5f, -21}, {1, 0.6f, 0}, 50},          {"slow", {0, 5, 12}, {0, 1.5f, 30}, 55},
        {"figures", {0, 1.4f, -45}, {0, 0.9f, -36.5f}, 40}, {"finish", {2.5f, 2.0f, 64}, {2.5f, 4.5f, 80}, 62},
        {"finish-back", {2.5f, 2.0f, 96}, {2.5f, 4.5f, 80}, 62}, {"sedan-front", {-11.5f, 1.7f, -4.5f}, {-15.6f, 0.7f, 0}, 45},
        {"sedan-rear", {-19.2f, 1.9f, 4.2f}, {-15.6f, 0.7f, 0}, 45}};
    for (const Shot& shot : shots) {
        GameObject& eye = world.Object("Camera");
        eye.transform().setPosition(shot.eye);
        eye.transform().LookAt(shot.at);
        auto& cam = eye.AddComponent<engine::Camera>();
        cam.clearMode = engine::CameraClear::Color;
        cam.backgroundColor = {0.55f, 0.7f, 0.85f, 1};
        cam.fieldOfView = shot.fov;
        world.RunFrames(2);
        const auto frame = gl.renderer->CaptureFrame();
        const auto file = std::filesystem::path(LINTAS_BINARY_DIR) / "screenshots" / (std::string("traffic-") + shot.name + ".png");
        std::string error;
        EXPECT_TRUE(gl.renderer->Screenshot(file, &error)) << error;
        int magenta = 0;
        for (int py = 0; py < frame->height(); ++py) {
            for (int px = 0; px < frame->width(); ++px) {
                const engine::Color p = frame->GetPixel(px, py);
                if (p.r > 0.9f && p.g < 0.1f && p.b > 0.9f) ++magenta;
            }
        }
        EXPECT_EQ(magenta, 0) << shot.name << ": a part drew with the missing-material colour";
        engine::DestroyNow(&eye);
    }
}
