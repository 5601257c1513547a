// Bodies: resting heights, compounds, collisions with contacts, kinematic pushes, forces,
// teleports, refused non-finite input and the world floor.
#include "PhysicsFixture.h"

#include "engine/app/MainLoop.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/time/Time.h"

#include <cmath>
#include <functional>

using namespace engine;
using physics_test::EventLog;

namespace {

class RigidBodyTest : public physics_test::PhysicsTest {};

// Moves a kinematic body along +x at a steady speed through MovePosition.
class Pusher : public Behaviour {
public:
    float speed = 3.0f;   // m/s
protected:
    void OnPhysicsStep() override {
        auto* rb = GetComponent<RigidBody>();
        rb->MovePosition(rb->position() + Vec3(speed * Time::kPhysicsStep, 0, 0));
    }
};

TEST_F(RigidBodyTest, BoxDroppedOnTerrainRestsOnTheSurface) {
    // 100 × 100 m, 1 m cells, gentle waves; the crate lands where the ground is flat enough
    // to hold it, at 2 m + a small wave.
    const int n = 101;
    std::vector<float> heights(static_cast<std::size_t>(n * n));
    auto ground = [](float x, float z) { return 2.0f + 0.5f * std::sin(x * 0.05f) * std::cos(z * 0.05f); };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            heights[static_cast<std::size_t>(z * n + x)] = ground(static_cast<float>(x), static_cast<float>(z));
    auto& terrain = world.Object("Terrain", {-50, 0, -50}).AddComponent<TerrainCollider>();
    terrain.SetHeights(std::move(heights), n, 100, 100);

    auto& crate = Body("Crate", {0, 8, 0});
    crate.setMass(20);
    world.RunSeconds(4.0);
    // At the origin the map coordinates are (50, 50); the slope there is below 2 %.
    const float surface = ground(50, 50);
    EXPECT_NEAR(crate.position().y, surface + 0.5f, 0.03f);
    EXPECT_LT(glm::length(crate.velocity()), 0.05f);
    EXPECT_NEAR(crate.position().x, 0.0f, 0.2f);
}

TEST_F(RigidBodyTest, ChildCollidersFormOneBodyAndMoveWithIt) {
    Ground();
    GameObject& root = world.Object("Cart", {0, 3, 0});
    auto& rb = root.AddComponent<RigidBody>();
    GameObject& left = world.Object("Left", {-1, 0, 0}, &root.transform());
    GameObject& right = world.Object("Right", {1, 0, 0}, &root.transform());
    auto& leftBox = left.AddComponent<BoxCollider>();
    auto& rightBox = right.AddComponent<BoxCollider>();
    world.RunSeconds(3.0);

    ASSERT_EQ(rb.colliders().size(), 2u);
    EXPECT_EQ(leftBox.attachedRigidbody(), &rb);
    // Symmetric: the centre of mass is the root's origin, and it lands level on both boxes.
    EXPECT_NEAR(glm::length(rb.centerOfMass()), 0.0f, 1e-5f);
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.03f);
    EXPECT_LT(Angle(root.transform().rotation(), Quat(1, 0, 0, 0)), 0.5f);
    EXPECT_NEAR(right.transform().position().x, 1.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({1, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider, &rightBox);
    EXPECT_EQ(hit.rigidbody, &rb);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.03f);
    EXPECT_NEAR(leftBox.bounds().center.x, -1.0f, 0.05f);

    // Turning the whole body turns its children's shapes with it.
    rb.Teleport({0, 5, 0}, AngleAxis(90, Axis::Up));
    ASSERT_TRUE(Physics::Raycast({0, 10, 1}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider, &leftBox);   // +90° about y turns local -x to world +z
    EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);

    // A collider moved on its body (a tipper) goes with it.
    left.transform().setLocalPosition({-1, 2, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 1}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 7.5f, 1e-3f);
}

TEST_F(RigidBodyTest, LandingGivesOneCollisionOnEachSideWithContacts) {
    auto& ground = Ground();
    auto& groundLog = ground.gameObject().AddComponent<EventLog>();
    auto& crate = Body("Crate", {0, 3, 0});
    auto& crateLog = crate.gameObject().AddComponent<EventLog>();
    world.RunSeconds(3.0);   // lands after about 0.7 s, then rests

    ASSERT_EQ(crateLog.collisions.size(), 1u);
    ASSERT_EQ(groundLog.collisions.size(), 1u);
    const Collision& c = crateLog.collisions[0];
    EXPECT_EQ(c.collider, &ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.thisCollider, crate.gameObject().GetComponent<BoxCollider>());
    ASSERT_GE(c.pointCount, 1);
    for (const ContactPoint& p : c.contacts()) {
        // Found in the step of impact, up to one step of fall (0.14 m) deep: the point lies
        // midway between the two surfaces.
        EXPECT_LT(p.separation, 0.0f);
        EXPECT_NEAR(p.point.y, 0.5f * p.separation, 0.01f);
        EXPECT_NEAR(std::abs(p.point.x), 0.5f, 0.05f);
        EXPECT_GT(p.normal.y, 0.99f);   // pushes the crate up
    }
    // Fell 2.5 m: about 7 m/s downward relative to the ground at impact.
    EXPECT_NEAR(c.relativeVelocity.y, -std::sqrt(2 * 9.81f * 2.5f), 0.3f);
    EXPECT_GT(c.impulse.y, 0.0f);
    const Collision& g = groundLog.collisions[0];
    EXPECT_EQ(g.collider, c.thisCollider);
    EXPECT_EQ(g.rigidbody, &crate);
    EXPECT_LT(g.contacts()[0].normal.y, -0.99f);
    EXPECT_NEAR(g.relativeVelocity.y, -c.relativeVelocity.y, 1e-4f);
}

TEST_F(RigidBodyTest, KinematicMovePositionPushesADynamicBody) {
    Ground();
    auto& crate = Body("Crate", {0, 0.5f, 0});
    auto& plough = Body("Plough", {-3, 0.5f, 0}, {1, 1, 2});
    plough.setIsKinematic(true);
    plough.gameObject().AddComponent<Pusher>();
    world.RunSeconds(2.0);

    // The plough travelled 6 m at 3 m/s, exactly as told, untouched by the crate.
    EXPECT_NEAR(plough.position().x, 3.0f, 0.02f);
    EXPECT_NEAR(plough.transform().position().x, 3.0f, 0.02f);
    EXPECT_NEAR(plough.position().y, 0.5f, 1e-4f);
    // The crate was shoved ahead of its front face (at x = 3.5).
    EXPECT_GT(crate.position().x, 3.4f);
    EXPECT_GT(crate.velocity().x, 1.0f);
}

TEST_F(RigidBodyTest, ForceModesChangeVelocityByTheirOwnLaw) {
    struct Case {
        ForceMode mode;
        float expectedDv;   // m/s after one 0.02 s step, 10 units on a 2 kg body
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        MainLoop::Shutdown();
        auto& rb = Body("Puck", {0, 0, 0});
        rb.setMass(2);
        rb.setUseGravity(false);
        rb.setAngularDrag(0);
        world.RunFrames(1);
        rb.AddForce({10, 0, 0}, c.mode);
        world.RunFrames(1);
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-4f);
        world.RunFrames(1);   // a force lasts one step, an impulse is not repeated
        EXPECT_NEAR(rb.velocity().x, c.expectedDv, 1e-4f);

        // Off-centre at the same point: the same push plus a spin about -y... (force +x at
        // +z of the centre turns +z toward +x: a positive turn about y).
        rb.setAngularVelocity({0, 0, 0});
        rb.AddForceAtPosition({10, 0, 0}, rb.worldCenterOfMass() + Vec3(0, 0, 0.5f), c.mode);
        world.RunFrames(1);
        EXPECT_NEAR(rb.velocity().x, 2 * c.expectedDv, 1e-3f);
        EXPECT_GT(rb.angularVelocity().y, 0.0f);
    }
}

TEST_F(RigidBodyTest, DragAndFrozenRotation) {
    auto& rb = Body("Puck", {0, 0, 0});
    rb.setUseGravity(false);
    rb.setDrag(1.0f);
    rb.setVelocity({10, 0, 0});
    world.RunFrames(1);
    EXPECT_NEAR(rb.velocity().x, 10.0f / (1.0f + 0.02f), 1e-3f);

    rb.setFreezeRotation(true);
    rb.AddTorque({0, 50, 0}, ForceMode::Impulse);
    rb.AddTorque({0, 50, 0});
    world.RunFrames(5);
    EXPECT_EQ(rb.angularVelocity(), Vec3(0));
    rb.setConstraints(kFreezeRotationX | kFreezeRotationZ);
    rb.AddTorque({0, 6, 0}, ForceMode::VelocityChange);
    world.RunFrames(1);
    EXPECT_NEAR(rb.angularVelocity().y, 6.0f, 0.05f);   // rad/s, less one step of angular drag
}

TEST_F(RigidBodyTest, MovingTheTransformTeleportsAndKeepsVelocityUnlessTold) {
    struct Case {
        const char* name;
        std::function<void(RigidBody&)> move;
        float velocityAfter;
        float xAfter;   // m, one step after the move
    };
    const Case cases[] = {
        {"transform set", [](RigidBody& rb) { rb.transform().setPosition({10, 0, 0}); }, 1.0f, 10.02f},
        {"teleport keeping velocity", [](RigidBody& rb) { rb.Teleport({10, 0, 0}, Quat(1, 0, 0, 0), true); }, 1.0f, 10.02f},
        {"teleport", [](RigidBody& rb) { rb.Teleport({10, 0, 0}, Quat(1, 0, 0, 0)); }, 0.0f, 10.0f},
        // The tile shifts by 10 m with the car 0.1 m along it (a floating-origin shift).
        {"parent moved", [](RigidBody& rb) { rb.transform().parent()->setPosition({10, 0, 0}); }, 1.0f, 10.12f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainLoop::Shutdown();
        GameObject& tile = world.Object("Tile");
        GameObject& car = world.Object("Car", {0, 0, 0}, &tile.transform());
        car.AddComponent<BoxCollider>();
        auto& rb = car.AddComponent<RigidBody>();
        rb.setUseGravity(false);
        rb.setDrag(0);
        rb.setVelocity({1, 0, 0});
        world.RunFrames(5);
        c.move(rb);
        world.RunFrames(1);
        EXPECT_NEAR(car.transform().position().x, c.xAfter, 1e-4f);
        EXPECT_NEAR(rb.velocity().x, c.velocityAfter, 1e-5f);
    }
}

TEST_F(RigidBodyTest, NonFiniteInputIsRefusedWithAWarningNamingTheObject) {
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::function<void(RigidBody&)> poison;
    };
    const Case cases[] = {
        {"velocity", [&](RigidBody& rb) { rb.setVelocity({nan, 0, 0}); }},
        {"angular velocity", [&](RigidBody& rb) { rb.setAngularVelocity({0, inf, 0}); }},
        {"force", [&](RigidBody& rb) { rb.AddForce({0, nan, 0}); }},
        {"impulse", [&](RigidBody& rb) { rb.AddForce({inf, 0, 0}, ForceMode::Impulse); }},
        {"force position", [&](RigidBody& rb) { rb.AddForceAtPosition({1, 0, 0}, {nan, 0, 0}); }},
        {"torque", [&](RigidBody& rb) { rb.AddTorque({0, 0, -inf}); }},
        {"move position", [&](RigidBody& rb) { rb.MovePosition({nan, nan, nan}); }},
        {"teleport", [&](RigidBody& rb) { rb.Teleport({0, inf, 0}, Quat(1, 0, 0, 0)); }},
        {"transform", [&](RigidBody& rb) { rb.transform().setPosition({nan, 0, 0}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainLoop::Shutdown();
        Log::ClearHistory();
        Ground();
        auto& bystander = Body("Bystander", {3, 0.5f, 0});
        auto& rb = Body("Truk-7", {0, 0.5f, 0});
        world.RunFrames(2);
        c.poison(rb);
        world.RunFrames(10);
        EXPECT_EQ(WarningsWith("'Truk-7'"), 1);
        EXPECT_TRUE(IsFinite(rb.position())) << rb.position().x;
        EXPECT_TRUE(IsFinite(rb.velocity()));
        EXPECT_NEAR(bystander.position().y, 0.5f, 0.02f);
        // Raycasts still work and find the body where it was.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
        EXPECT_EQ(hit.rigidbody, &rb);
    }
}

TEST_F(RigidBodyTest, FallingBelowTheFloorIsReportedOnceAndParksTheBody) {
    Physics::settings().floorY = -20.0f;
    auto& rb = Body("Lost", {0, -15, 0});
    world.RunSeconds(3.0);
    EXPECT_EQ(WarningsWith("'Lost' fell below the world floor"), 1);
    const float parked = rb.position().y;
    EXPECT_LT(parked, -20.0f);
    EXPECT_GT(parked, -21.0f);
    world.RunSeconds(1.0);
    EXPECT_EQ(rb.position().y, parked);

    rb.Teleport({0, 5, 0}, Quat(1, 0, 0, 0));
    world.RunSeconds(0.5);
    EXPECT_LT(rb.position().y, 4.0f);   // falling again
    EXPECT_EQ(WarningsWith("fell below the world floor"), 1);
}

}  // namespace
