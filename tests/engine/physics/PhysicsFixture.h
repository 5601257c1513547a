// Shared pieces of the physics tests: a headless world with 0.02 s frames (one physics step
// per frame), builders for the few objects a test needs, and a component that records the
// physics events it receives.
#pragma once
#include "engine/app/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Behaviour.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace physics_test {

// Counts the zone and collision events that reach its object, with the step each came in.
class EventLog : public engine::Behaviour {
public:
    int enters = 0, stays = 0, exits = 0;
    std::uint64_t enterStep = 0, exitStep = 0;
    std::vector<engine::Collider*> others;   // the other collider of every enter
    std::vector<engine::Collision> collisions;

    void OnZoneEnter(engine::Collider& other) override {
        ++enters;
        enterStep = Step();
        others.push_back(&other);
    }
    void OnZoneStay(engine::Collider&) override { ++stays; }
    void OnZoneExit(engine::Collider&) override {
        ++exits;
        exitStep = Step();
    }
    void OnCollision(engine::Collision& c) override { collisions.push_back(c); }

private:
    static std::uint64_t Step() { return engine::PhysicsWorld::Instance().stepCount(); }
};

class PhysicsTest : public ::testing::Test {
public:
    PhysicsTest() { engine::Physics::ResetSettings(); }
    ~PhysicsTest() override { engine::Physics::ResetSettings(); }

    engine::BoxCollider& Box(const std::string& name, engine::Vec3 position, engine::Vec3 size, bool trigger = false) {
        auto& box = world.Object(name, position).AddComponent<engine::BoxCollider>();
        box.setSize(size);
        box.setIsTrigger(trigger);
        return box;
    }
    // A 40 × 1 × 40 m static slab whose top is at y = 0.
    engine::BoxCollider& Ground(int layer = 0) {
        auto& g = Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        g.gameObject().setLayer(layer);
        return g;
    }
    engine::RigidBody& Body(const std::string& name, engine::Vec3 position, engine::Vec3 size = {1, 1, 1}) {
        Box(name, position, size);
        return engine::FindByName(name)->AddComponent<engine::RigidBody>();
    }
    // Warnings written since the world was made that mention `text`.
    static int WarningsWith(const std::string& text) {
        int n = 0;
        for (const engine::LogLine& line : engine::Log::History()) {
            if (line.level == engine::LogLevel::Warning && line.text.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    test::World world{0.02f};
};

}  // namespace physics_test
