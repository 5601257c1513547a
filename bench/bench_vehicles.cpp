// One physics step of the driving world: the player's city bus (VehicleController, full
// throttle, gentle steering) and 100 traffic cars (CarMove, driving in slow circles) on a
// 1025² height field over 1 km². Each iteration is one 0.02 s step: every OnPhysicsStep,
// the wheels, Bullet's step and the syncs around it. The median is the figure to watch.
#include "engine/app/MainLoop.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/vehicles/CarMove.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/WheelCollider.h"

#include "support/BenchWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace engine;

// The traffic AI in its simplest form: accelerator on, a fixed steering.
class CircleDriver : public Behaviour {
public:
    float steering = 0.2f;
protected:
    void OnPhysicsStep() override {
        if (auto* car = GetComponent<CarMove>()) car->Move(0.7f, 0, 0, steering);
    }
};

// A 12 t city bus governed at 100 km/h: the drivetrain and chassis figures of the game's
// city bus, so the step costs what the player's bus costs.
const VehicleSettings kBusSettings{
    .engine = {.torqueCurve = {{600, 550}, {1000, 850}, {1200, 900}, {1800, 900}, {2100, 820}, {2400, 650}, {2500, 560}, {2650, 0}},
               .idleRpm = 600,
               .redlineRpm = 2500,
               .engineBrakeTorque = 250,
               .launchRpm = 1100},
    .gearbox = {.forwardRatios = {2.8f, 1.8f, 1.35f, 1.0f, 0.85f, 0.73f},
                .reverseRatio = 3.0f,
                .finalDrive = 6.2f,
                .efficiency = 0.8f,
                .upshiftRpm = 1900,
                .downshiftRpm = 1050,
                .shiftSeconds = 0.6f},
    .steering = {.maxSteerAngle = 42, .fullLockSpeed = 10, .highSpeedSteerAngle = 4, .steerSpeed = 80},
    .brakes = {.brakeTorque = 12000 * 9.81f * 0.5f * 0.52f, .frontShare = 0.55f, .handbrakeTorque = 20000},
    .chassis = {.mass = 11500,
                .centerOfMassHeight = 1.0f,
                .centerOfMassForward = -0.4f,
                .antiRollStiffness = 250000,
                .dragArea = 6.0f,
                .topSpeed = 100,
                .maxReverseSpeed = 10},
    .wheels = {.radius = 0.52f, .suspensionDistance = 0.25f, .mass = 90, .rideFrequency = 1.3f, .dampingRatio = 0.4f},
};

GameObject& Vehicle(const char* name, Vec3 at, Vec3 box, float mass, float track, float front, float rear, float radius) {
    GameObject& o = GameObject::Create(name);
    o.transform().setPosition(at);
    auto& c = o.AddComponent<BoxCollider>();
    c.setSize(box);
    c.setCenter({0, radius + box.y * 0.5f + 0.1f, 0});
    o.AddComponent<RigidBody>().setMass(mass);
    for (Vec3 p : {Vec3{-track / 2, radius + 0.15f, front}, Vec3{track / 2, radius + 0.15f, front},
                   Vec3{-track / 2, radius + 0.15f, rear}, Vec3{track / 2, radius + 0.15f, rear}}) {
        GameObject& w = GameObject::Create("Wheel", &o.transform());
        w.transform().setLocalPosition(p);
        auto& wheel = w.AddComponent<WheelCollider>();
        wheel.setRadius(radius);
        wheel.setSuspensionDistance(0.25f);
        wheel.setSpring(mass * 25.0f);
        wheel.setDamper(mass * 2.5f);
        wheel.setTargetPosition(0.3f);
    }
    return o;
}

float GroundAt(float x, float z) { return 6.0f * std::sin((x + 512) * 0.013f) * std::cos((z + 512) * 0.011f); }

void BM_BusAnd100TrafficCars(benchmark::State& state) {
    MainLoop::Shutdown();
    bench::MakeTerrainCollider();
    GameObject& bus = Vehicle("Bus", {0, GroundAt(0, 0) + 0.3f, 0}, {2.5f, 2.9f, 12}, 12000, 2.1f, 3, -3, 0.52f);
    auto& controller = bus.AddComponent<VehicleController>();
    controller.settings = kBusSettings;
    for (Transform* t : bus.transform().children()) {
        VehicleWheel w;
        w.collider = t->gameObject().GetComponent<WheelCollider>();
        w.steer = t->localPosition().z > 0;
        w.drive = !w.steer;
        w.handbrake = !w.steer;
        controller.wheels.push_back(w);
    }
    std::vector<CarMove*> traffic;
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i % 10) * 40.0f - 180.0f, z = static_cast<float>(i / 10) * 40.0f - 180.0f + 20.0f;
        GameObject& car = Vehicle("Traffic", {x, GroundAt(x, z) + 0.3f, z}, {1.7f, 1.0f, 4.2f}, 1200, 1.5f, 1.3f, -1.3f, 0.3f);
        auto& move = car.AddComponent<CarMove>();
        move.topSpeed = 12;
        traffic.push_back(&move);
        car.AddComponent<CircleDriver>();   // all turn alike, so the grid moves as one and no two meet
    }
    MainLoop::RunFrames(50, Time::kPhysicsStep);   // land, start every component
    controller.setThrottle(1);
    controller.setSteer(0.1f);
    MainLoop::RunFrames(150, Time::kPhysicsStep);   // everyone under way
    for (auto _ : state) MainLoop::RunFrames(1, Time::kPhysicsStep);
    state.counters["busKmh"] = controller.speed() * 3.6f;
    int moving = 0;
    for (CarMove* car : traffic) moving += car->speed() > 3.0f ? 1 : 0;
    state.counters["carsMoving"] = moving;
    MainLoop::Shutdown();
}
BENCHMARK(BM_BusAnd100TrafficCars)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
