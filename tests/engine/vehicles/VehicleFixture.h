// Shared pieces of the vehicle tests: a headless world with 0.02 s frames (one physics step
// per frame), flat ground, and builders for a city bus and a car on WheelColliders driven
// by a VehicleController, shaped after the vehicle classes they stand for.
#pragma once
#include "engine/app/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/WheelCollider.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vehicle_test {

// The tests' own tunings, written like the game's vehicle tables: a 12 t city bus governed
// at 100 km/h and a car on the engine's defaults with brakes for 0.8 g. Each names only what
// differs from the defaults; the tests' figures (top speeds, stopping distances, steering
// locks) are measured against these values.
constexpr float BrakesFor(float mass, float g, float radius) { return mass * 9.81f * g * radius; }

inline const engine::VehicleSettings kCityBusSettings{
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
    .brakes = {.brakeTorque = BrakesFor(12000, 0.5f, 0.52f), .frontShare = 0.55f, .handbrakeTorque = 20000},
    .chassis = {.mass = 11500,
                .centerOfMassHeight = 1.0f,
                .centerOfMassForward = -0.4f,
                .antiRollStiffness = 250000,
                .dragArea = 6.0f,
                .topSpeed = 100,
                .maxReverseSpeed = 10},
    .wheels = {.radius = 0.52f, .suspensionDistance = 0.25f, .mass = 90, .rideFrequency = 1.3f, .dampingRatio = 0.4f},
};

inline const engine::VehicleSettings kCarSettings{
    .brakes = {.brakeTorque = BrakesFor(engine::ChassisSettings{}.mass, 0.8f, engine::WheelSettings{}.radius)},
};

// Body and wheel layout of one test vehicle, metres in the body frame (origin on the
// ground between the axles at rest).
struct Shape {
    std::string name;
    engine::VehicleSettings settings;   // the body's mass below replaces settings.chassis.mass
    float mass;            // kg
    engine::Vec3 box;      // body collider size
    float clearance;       // ground to the body collider's underside
    float track;           // between left and right wheel centres
    float frontZ, rearZ;   // axle positions
    bool frontDrive;
};

inline const Shape kCityBus{"CityBus", kCityBusSettings, 12000, {2.5f, 2.9f, 12.0f}, 0.45f, 2.1f, 3.0f, -3.0f, false};
inline const Shape kCar{"Car", kCarSettings, 1400, {1.8f, 0.9f, 4.4f}, 0.3f, 1.55f, 1.3f, -1.3f, true};

struct Vehicle {
    engine::RigidBody* body = nullptr;
    engine::VehicleController* controller = nullptr;
    std::vector<engine::WheelCollider*> wheels;   // FL, FR, RL, RR

    float speed() const { return controller->speed(); }   // m/s
    float kmh() const { return controller->speed() * 3.6f; }
    engine::Vec3 position() const { return body->position(); }
    engine::Vec3 forward() const { return body->rotation() * engine::Axis::Forward; }
    engine::Vec3 up() const { return body->rotation() * engine::Axis::Up; }
    float heading() const {   // degrees about +y, 0 = +z
        const engine::Vec3 f = forward();
        return std::atan2(f.x, f.z) * engine::kRadToDeg;
    }
};

class VehicleTest : public ::testing::Test {
public:
    VehicleTest() { engine::Physics::ResetSettings(); }
    ~VehicleTest() override { engine::Physics::ResetSettings(); }

    // Flat ground 2 km wide along x and 20 km long along z, centred on the origin, its
    // surface at y = 0 there and rising along +z by `grade` (0.1 = 10 %). A height field:
    // rays against it are exact however large it is.
    engine::TerrainCollider& Ground(float grade = 0) {
        auto& o = world.Object("Ground", {-1000, -grade * 10000, -10000});
        auto& t = o.AddComponent<engine::TerrainCollider>();
        const float rise = grade * 20000;
        t.SetHeights({0, 0, rise, rise}, 2, 2000, 20000);
        return t;
    }

    Vehicle Build(const Shape& s, engine::Vec3 position = {0, 0.05f, 0}, float headingDegrees = 0,
                  const engine::Quat& tilt = engine::Quat(1, 0, 0, 0)) {
        Vehicle v;
        engine::GameObject& root = world.Object(s.name, position);
        root.transform().setRotation(tilt * engine::Euler(0, headingDegrees, 0));
        auto& box = root.AddComponent<engine::BoxCollider>();
        box.setSize(s.box);
        box.setCenter({0, s.clearance + s.box.y * 0.5f, 0.5f * (s.frontZ + s.rearZ)});
        v.body = &root.AddComponent<engine::RigidBody>();
        v.body->setMass(s.mass);
        v.body->setDrag(0);
        v.body->setAngularDrag(0);

        engine::VehicleSettings settings = s.settings;
        settings.chassis.mass = s.mass;
        const engine::WheelSettings& ws = settings.wheels;
        // The wheel rests half-way down its travel or at the spring's sag, whichever is lower.
        const float sag = 9.81f / std::pow(2.0f * engine::kPi * ws.rideFrequency, 2.0f);
        const float rest = std::min(ws.suspensionDistance, std::max(0.5f * ws.suspensionDistance, sag));
        const float mountY = ws.radius + ws.suspensionDistance - rest;
        const engine::Vec3 places[4] = {{-s.track / 2, mountY, s.frontZ}, {s.track / 2, mountY, s.frontZ},
                                        {-s.track / 2, mountY, s.rearZ}, {s.track / 2, mountY, s.rearZ}};
        const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        auto& controller = root.AddComponent<engine::VehicleController>();
        for (int i = 0; i < 4; ++i) {
            engine::GameObject& w = world.Object(names[i], places[i], &root.transform());
            auto& wheel = w.AddComponent<engine::WheelCollider>();
            v.wheels.push_back(&wheel);
            engine::VehicleWheel entry;
            entry.collider = &wheel;
            const bool front = i < 2;
            entry.steer = front;
            entry.drive = front == s.frontDrive;
            entry.brake = true;
            entry.handbrake = !front;
            controller.wheels.push_back(entry);
        }
        controller.settings = settings;
        v.controller = &controller;
        return v;
    }

    // Runs physics steps with `drive` called before each, until `done` or `timeout` seconds.
    // Returns the seconds it took (timeout when it never held).
    float Run(const std::function<void()>& drive, const std::function<bool()>& done, float timeout) {
        float t = 0;
        while (t < timeout) {
            if (drive) drive();
            world.RunFrames(1);
            t += 0.02f;
            if (done && done()) return t;
        }
        return t;
    }
    void Settle(Vehicle& v, float seconds = 2.0f) {
        v.controller->setThrottle(0);
        v.controller->setBrake(1);
        Run(nullptr, nullptr, seconds);
        v.controller->setBrake(0);
    }

    static int WarningsWith(const std::string& text) {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    test::World world{0.02f};
};

}  // namespace vehicle_test
