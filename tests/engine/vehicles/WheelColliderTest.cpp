// Wheels on their own: resting on their springs, settling after a drop at 50 Hz for light
// and heavy vehicles, contact reports, the world pose with travel, steering and spin,
// airborne spin and braking, layers the collision matrix keeps apart, refused input, and
// no allocation in steady running.
#include "VehicleFixture.h"

#include "engine/vehicles/WheelSystem.h"
#include "support/AllocationCount.h"

using namespace engine;


namespace {

// Puts four WheelColliders under a plain body with no VehicleController, so a test sets torque,
// brake and steer on the wheels itself.
class WheelTest : public vehicle_test::VehicleTest {
public:
    // A 1 × 0.5 × 2 m body of `mass` on four wheels of the given spring, dropped from `drop`.
    std::vector<WheelCollider*> Cart(float mass, float spring, float damper, float drop = 0.0f,
                                     RigidBody** bodyOut = nullptr) {
        GameObject& root = world.Object("Cart", {0, drop, 0});
        auto& box = root.AddComponent<BoxCollider>();
        box.setSize({1.0f, 0.5f, 2.0f});
        box.setCenter({0, 0.75f, 0});
        auto& rb = root.AddComponent<RigidBody>();
        rb.setMass(mass);
        // Level with the wheel mounts and centred between them, so each wheel carries a quarter of
        // the weight; the load figures below rely on it.
        rb.setCenterOfMass({0, 0.5f, 0});
        std::vector<WheelCollider*> out;
        for (Vec3 p : {Vec3{-0.6f, 0.5f, 0.8f}, Vec3{0.6f, 0.5f, 0.8f}, Vec3{-0.6f, 0.5f, -0.8f}, Vec3{0.6f, 0.5f, -0.8f}}) {
            auto& w = world.Object("CartWheel", p, &root.transform()).AddComponent<WheelCollider>();
            w.setRadius(0.3f);
            w.setSuspensionDistance(0.3f);
            w.setSpring(spring);
            w.setDamper(damper);
            // A fraction of the travel: the spring's force is zero at 0.2 · 0.3 = 0.06 m of
            // compression, and the load adds to that.
            w.setTargetPosition(0.2f);
            out.push_back(&w);
        }
        if (bodyOut) *bodyOut = &rb;
        return out;
    }
};

struct Load {
    const char* name;
    float mass, spring, damper;   // kg, N/m per wheel, N·s/m per wheel
};
class WheelLoad : public WheelTest, public ::testing::WithParamInterface<Load> {};

TEST_P(WheelLoad, SettlesOnItsSpringsAfterADrop) {
    Ground();
    RigidBody* rb = nullptr;
    const Load& l = GetParam();
    auto wheels = Cart(l.mass, l.spring, l.damper, 0.6f, &rb);
    // The drop gets 1.5 s to die away, then the peak vertical speed is watched for 2 s, so a
    // single still frame cannot pass the test.
    world.RunSeconds(1.5);
    float bounce = 0;
    Run(nullptr, [&] {
        bounce = std::max(bounce, std::abs(rb->velocity().y));
        return false;
    }, 2.0f);
    EXPECT_LT(bounce, 0.02f) << "the drop has died away";
    // Spring law: compression = target · travel + load / spring, the load a quarter each.
    const float expected = 0.2f * 0.3f + l.mass * 9.81f / 4.0f / l.spring;
    for (WheelCollider* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        // Car: 0.06 + 4905 / 60000 = 0.142 m. Bus: 0.06 + 29430 / 450000 = 0.125 m. Both lie
        // inside the 0.3 m travel, so the spring law holds.
        EXPECT_NEAR(w->compression(), expected, 0.01f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, l.mass * 9.81f / 4.0f, 0.03f * l.mass * 9.81f / 4.0f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NE(hit.collider, nullptr);
    }
}

// On a quarter of the mass each, the damping ratios are close: 6000 against a critical 2 ·
// sqrt(60000 · 500) = 10954 is 0.55 for the car, and the bus comes to 0.54, so one settling time
// suits both.
INSTANTIATE_TEST_SUITE_P(Masses, WheelLoad,
                         ::testing::Values(Load{"Car", 2000, 60000, 6000}, Load{"Bus", 12000, 450000, 40000}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(WheelTest, WorldPoseShowsTravelSteeringAndSpin) {
    Ground();
    RigidBody* rb = nullptr;
    auto wheels = Cart(800, 30000, 3000, 0, &rb);
    world.RunSeconds(1.5);
    WheelCollider& w = *wheels[0];
    Vec3 p;
    Quat q;
    w.GetWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.3f, 2e-3f) << "the wheel centre sits one radius above the ground";
    EXPECT_NEAR(p.x, -0.6f, 1e-3f);
    w.setSteerAngle(30);
    // No frame runs between the setter and this read, so the pose must take up the steer angle at
    // once.
    w.GetWorldPose(p, q);
    const Vec3 f = q * Axis::Forward;
    EXPECT_NEAR(std::atan2(f.x, f.z) * kRadToDeg, 30.0f, 0.5f) << "positive steer turns toward +x";
    // Straight again, so that velocity z is the rolling speed compared with rpm below.
    w.setSteerAngle(0);
    for (WheelCollider* x : wheels) x->setMotorTorque(150);
    Run(nullptr, nullptr, 1.0f);
    EXPECT_GT(rb->velocity().z, 0.5f);
    // Rolling without slip: 2.4 m/s over a 0.3 m radius is 8 rad/s, or 76.4 rpm.
    EXPECT_NEAR(w.rpm(), rb->velocity().z / 0.3f * 60.0f / (2 * kPi), 5.0f) << "rolls with the ground";
    w.GetWorldPose(p, q);
    const Vec3 spunForward = q * Axis::Forward;
    EXPECT_GT(std::abs(spunForward.y), 0.0f);
}

TEST_F(WheelTest, InTheAirTheMotorSpinsAndTheBrakeStops) {
    // No ground at all.
    auto wheels = Cart(500, 20000, 2000, 10);
    world.RunFrames(2);
    WheelCollider& w = *wheels[0];
    EXPECT_FALSE(w.isGrounded());
    WheelHit hit;
    EXPECT_FALSE(w.GetGroundHit(hit));
    w.setMotorTorque(50);
    world.RunSeconds(0.5);
    EXPECT_GT(w.rpm(), 100.0f);
    w.setMotorTorque(0);
    w.setBrakeTorque(500);
    world.RunSeconds(0.2);
    // Exactly zero: the brake has to stop the wheel without carrying it past into reverse spin.
    EXPECT_EQ(w.rpm(), 0.0f);
}

TEST_F(WheelTest, IgnoresGroundOnALayerTheMatrixKeepsApart) {
    auto& ground = Ground();
    ground.gameObject().setLayer(9);
    Physics::IgnoreLayerCollision(0, 9);
    auto wheels = Cart(500, 20000, 2000, 1);
    world.RunFrames(5);
    for (WheelCollider* w : wheels) EXPECT_FALSE(w->isGrounded());
}

TEST_F(WheelTest, RefusesNonFiniteValuesNamingTheObject) {
    auto wheels = Cart(500, 20000, 2000);
    WheelCollider& w = *wheels[0];
    // A valid value goes in first, so the check below can tell a refused NaN from a reset to the
    // default.
    w.setMotorTorque(40);
    w.setMotorTorque(NAN);
    w.setSteerAngle(INFINITY);
    w.setSpring(-INFINITY);
    FrictionCurve bad;
    bad.stiffness = NAN;
    w.setSidewaysFriction(bad);
    EXPECT_EQ(w.motorTorque(), 40.0f);
    EXPECT_EQ(w.steerAngle(), 0.0f);
    EXPECT_EQ(w.spring(), 20000.0f);
    EXPECT_TRUE(std::isfinite(w.sidewaysFriction().stiffness));
    // CartWheel is the name Cart gives its wheels, so the two must change together. The number of
    // warnings beyond the first is left open.
    EXPECT_GE(WarningsWith("wheel 'CartWheel'"), 1);
}

TEST_F(WheelTest, SteadyDrivingAllocatesNothingPerStep) {
    if (!test::kAllocationsCounted) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
    Ground();
    vehicle_test::Vehicle bus = Build(vehicle_test::kCityBus, {0, 0.05f, 0});
    bus.controller->setThrottle(1);
    bus.controller->setSteer(0.3f);
    // A warm-up, so that storage which grows on first use is not counted.
    world.RunSeconds(3);
    test::StartCountingAllocations();
    // Calls the wheel step directly instead of running frames, so the rest of the world's work
    // stays out of the count.
    for (int i = 0; i < 50; ++i) WheelSystem::Instance().BeforeBulletStep(0.02f);
    EXPECT_EQ(test::StopCountingAllocations(), 0);
}

}  // namespace
