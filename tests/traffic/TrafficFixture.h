// Shared pieces of the traffic tests: a headless world with 0.02 s frames (one physics step
// per frame), flat ground, a small traffic car template written as the world builder writes
// them, the pool, a player's vehicle and traffic paths built in code.
#pragma once
#include "engine/math/Math.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class CarAIController;
class TrafficManager;
namespace Kavra {
class ObjectPooler;
}
namespace engine {
class GameObject;
class RigidBody;
}  // namespace engine

namespace traffic_test {

// One path as the tiles author it.
struct PathLayout {
    std::vector<engine::Vec3> points;   // centre line, world frame
    int lanes = 2;
    float spacing = 2;
    bool loop = false;
};

class TrafficTest : public ::testing::Test {
public:
    TrafficTest();
    ~TrafficTest() override;

    // Flat ground 4 km square centred on the origin, its surface at y = 0.
    void Ground();
    // Writes a car template at `path` ("Traffic/…" or "TrafficSlow/…"): a 4 m box collider,
    // a 2000 kg body, CarMove and CarWheels with four wheel colliders, tag "Car", layer 15.
    void WriteCar(const std::string& path);
    // The driving scene's pool with `amount` copies of every template written so far.
    Kavra::ObjectPooler& Pool(int amount);
    // The player's vehicle: tag "Player", a kinematic body with a 2 × 2 × 5 m box, on layer 0.
    engine::GameObject& Player(engine::Vec3 at);
    // A path object tagged "TrafficManager" with one child point (TrafficPoint) per entry;
    // its fields are set before its creation, as a tile scene sets them.
    TrafficManager& Path(const PathLayout& layout);

    // The AI driver of each handed-out car, in pool order.
    std::vector<CarAIController*> Drivers() const;

    test::World world{0.02f};
};

// A straight line of `count` points along +z from `from`, `step` metres apart.
std::vector<engine::Vec3> Line(engine::Vec3 from, int count, float step);

}  // namespace traffic_test
