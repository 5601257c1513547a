/*
 * Builds in code what the traffic tests drive on: ground, a car template saved to disk, a car
 * pool, a player's vehicle and paths. WriteCar assembles a car in the test world, writes it under
 * the world's resources folder and destroys it, so only the file remains. Templates have to be
 * written before Pool, which copies those present by then. Pool and Path keep their object
 * inactive until its fields are set, so activation sees the final values. Drivers reads the pool's
 * static instance to list the AI of the cars handed out.
 */
#include "traffic/TrafficFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/vehicles/CarMove.h"
#include "engine/vehicles/WheelCollider.h"
#include "traffic/CarAIController.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"
#include "traffic/TrafficPoint.h"
#include "vehicle/CarWheels.h"

#include <cmath>

using engine::GameObject;
using engine::Vec3;

namespace traffic_test {

// Physics settings are global, so they are reset on both sides of a test and a change in one
// cannot reach the next.
TrafficTest::TrafficTest() { engine::Physics::ResetSettings(); }
TrafficTest::~TrafficTest() { engine::Physics::ResetSettings(); }

void TrafficTest::Ground() {
    auto& o = world.Object("Ground", {-2000, 0, -2000});
    o.AddComponent<engine::TerrainCollider>().SetHeights({0, 0, 0, 0}, 2, 4000, 4000);
}

void TrafficTest::WriteCar(const std::string& path) {
    GameObject& car = world.Object("TestCar");
    // The box ends 5 cm behind the point the obstacle rays start from (half its length
    // ahead of the origin), so they never hit their own car.
    auto& box = car.AddComponent<engine::BoxCollider>();
    box.setSize({1.8f, 1.2f, 4.0f});
    // The front face lies at z = -0.05 + 2 = 1.95, while the rays start at z = 2.
    box.setCenter({0, 0.9f, -0.05f});
    car.AddComponent<engine::RigidBody>().setMass(2000);
    GameObject& body = world.Object("Body", {}, &car.transform());
    // Wheel objects at the top of their 0.05 m travel: at rest the 0.35 m wheels stand on
    // the ground under the car's origin.
    const char* names[4] = {"WheelFR", "WheelFL", "WheelRR", "WheelRL"};
    const Vec3 at[4] = {{0.8f, 0.36f, 1.3f}, {-0.8f, 0.36f, 1.3f}, {0.8f, 0.36f, -1.3f}, {-0.8f, 0.36f, -1.3f}};
    for (int i = 0; i < 4; ++i) world.Object(names[i], at[i], &body.transform());
    auto& wheels = car.AddComponent<CarWheels>();
    wheels.Configure();
    // CarMove is not added here; it must be on the car by the time Configure() returns.
    auto* move = car.GetComponent<engine::CarMove>();
    move->topSpeed = 26;
    // Springs that settle each corner 0.015 m under its quarter of the weight.
    const float corner = 500, spring = corner * 9.81f / 0.015f;
    for (engine::WheelCollider* w : wheels.WheelColliders) {
        w->setRadius(0.35f);
        w->setSpring(spring);
        // 0.6 of critical damping, 2 * sqrt(k * m): with k = 327000 and m = 500 this gives about
        // 15344.
        w->setDamper(0.6f * 2.0f * std::sqrt(spring * corner));
        // The target is half of the travel, 0.025 m below the top. The weight pushes the wheel
        // 0.015 m back up, so its centre rests at 0.36 - 0.01 = 0.35 m, exactly its radius.
        w->setTargetPosition(0.5f);
    }
    const auto file = world.dataDir() / "resources" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // A failed write returns from here, which leaves the car in the world.
    ASSERT_TRUE(engine::SceneWriter::Write(file, {&car}));
    engine::DestroyNow(&car);
}

Kavra::ObjectPooler& TrafficTest::Pool(int amount) {
    GameObject& o = world.Object("ObjectPooler");
    o.SetActive(false);
    auto& pool = o.AddComponent<Kavra::ObjectPooler>();
    pool.amountCar = amount;
    o.SetActive(true);
    return pool;
}

GameObject& TrafficTest::Player(Vec3 at) {
    GameObject& o = world.Object("PlayerVehicle", at);
    o.setTag("Player");
    auto& body = o.AddComponent<engine::RigidBody>();
    body.setIsKinematic(true);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.setSize({2, 2, 5});
    box.setCenter({0, 1, 0});
    return o;
}

TrafficManager& TrafficTest::Path(const PathLayout& layout) {
    GameObject& o = world.Object("Jalan");
    o.setTag("TrafficManager");
    o.SetActive(false);
    auto& path = o.AddComponent<TrafficManager>();
    path.numberOfWays = layout.lanes;
    path.lineSpacing = layout.spacing;
    path.loopPath = layout.loop;
    int n = 0;
    for (const Vec3& p : layout.points) {
        GameObject& point = world.Object("Point" + std::to_string(n++), {}, &o.transform());
        // Layout points are in the world frame, so the world position is set after parenting.
        point.transform().setPosition(p);
        point.AddComponent<TrafficPoint>();
        path.pathPoint.push_back(&point);
    }
    o.SetActive(true);
    return path;
}

std::vector<CarAIController*> TrafficTest::Drivers() const {
    std::vector<CarAIController*> out;
    auto* pool = Kavra::ObjectPooler::_instance;
    if (!pool) return out;
    for (const auto& [tag, list] : pool->activeObjects) {
        for (GameObject* o : list) {
            if (auto* d = o->GetComponent<CarAIController>()) out.push_back(d);
        }
    }
    return out;
}

std::vector<Vec3> Line(Vec3 from, int count, float step) {
    std::vector<Vec3> out;
    // Computed from the index, so rounding errors do not add up: step 10 gives offsets 0, 10, 20.
    for (int i = 0; i < count; ++i) out.push_back(from + Vec3(0, 0, step * static_cast<float>(i)));
    return out;
}

}  // namespace traffic_test
