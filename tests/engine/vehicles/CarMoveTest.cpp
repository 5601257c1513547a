// Traffic cars: input limits, steering on the front pair, drive up to the top speed with
// no brake of its own, the footbrake and handbrake only while asked for, wheels from the
// game's provider, refused non-finite input.
#include "VehicleFixture.h"

#include "engine/vehicles/CarMove.h"
#include "engine/vehicles/WheelProvider.h"

#include <array>

using namespace engine;

namespace {

// Stands in for the game's wheel setup: lists the wheels in its own order.
class TestWheels : public Behaviour, public IWheelProvider {
public:
    // Null until Car() fills it, and in the provider's order, which differs from the order in the
    // hierarchy.
    std::array<WheelCollider*, 4> list{};
    // A view of the member array, so it is usable for as long as this component lives.
    std::span<WheelCollider* const> wheels() override { return list; }
};

// Builds the car that the tests below share, with the two wheel orders made different on purpose:
// code that took its wheels from the hierarchy would steer the rear pair.
class CarMoveTest : public vehicle_test::VehicleTest {
public:
    // A 1,200 kg traffic car; the provider lists the wheels front-left, front-right,
    // rear-left, rear-right although the hierarchy has them rear first.
    CarMove& Car(Vec3 at = {0, 0.05f, 0}) {
        GameObject& root = world.Object("Traffic", at);
        auto& box = root.AddComponent<BoxCollider>();
        box.setSize({1.7f, 1.0f, 4.2f});
        box.setCenter({0, 0.85f, 0});
        auto& rb = root.AddComponent<RigidBody>();
        rb.setMass(1200);
        // The forward direction is +z, so the first two places, at z = -1.3, are the rear pair.
        const Vec3 places[4] = {{-0.75f, 0.4f, -1.3f}, {0.75f, 0.4f, -1.3f}, {-0.75f, 0.4f, 1.3f}, {0.75f, 0.4f, 1.3f}};
        auto& provider = root.AddComponent<TestWheels>();
        for (int i = 0; i < 4; ++i) {
            auto& w = world.Object("Wheel", places[i], &root.transform()).AddComponent<WheelCollider>();
            w.setRadius(0.3f);
            w.setSuspensionDistance(0.2f);
            w.setSpring(40000);
            w.setDamper(4000);
            w.setTargetPosition(0.3f);
            // Shifts by two places: wheels 0 and 1, the rear pair, go to slots 2 and 3, and wheels
            // 2 and 3 go to slots 0 and 1.
            provider.list[static_cast<std::size_t>((i + 2) % 4)] = &w;   // front pair first
        }
        // Added once the provider already lists all four wheels.
        auto& car = root.AddComponent<CarMove>();
        car.topSpeed = 15;
        return car;
    }
    // Returns the wheels as the car itself holds them, so the tests can take 0 and 1 as the front
    // pair and 2 and 3 as the rear.
    static std::span<WheelCollider* const> Wheels(CarMove& car) { return car.wheels(); }
};

TEST_F(CarMoveTest, ClampsInputsAndSteersTheFrontPairOnly) {
    Ground();
    CarMove& car = Car();
    world.RunFrames(5);
    // The arguments are throttle, footbrake, handbrake and steering, each out of range here. The
    // footbrake runs from 0 down to -1, so -3 becomes -1, and steering -4 becomes a full lock to
    // the left.
    car.Move(2, -3, 5, -4);
    EXPECT_FLOAT_EQ(car.accelInput(), 1);
    EXPECT_FLOAT_EQ(car.brakeInput(), -1);
    auto w = Wheels(car);
    EXPECT_FLOAT_EQ(w[0]->steerAngle(), -car.maxSteerAngle);
    EXPECT_FLOAT_EQ(w[1]->steerAngle(), -car.maxSteerAngle);
    EXPECT_FLOAT_EQ(w[2]->steerAngle(), 0);
    EXPECT_FLOAT_EQ(w[3]->steerAngle(), 0);
    EXPECT_GT(w[0]->bodyLocalPosition().z, 0) << "the provider's first wheels are the front ones";
    EXPECT_FLOAT_EQ(w[2]->brakeTorque(), car.maxHandbrakeTorque) << "handbrake clamped to 1, rear only";
    EXPECT_FLOAT_EQ(w[0]->brakeTorque(), 0) << "stopped: the footbrake backs up instead";
    // With the throttle released, the same footbrake input at a standstill drives the car
    // backwards, which shows as negative motor torque.
    car.Move(0, -1, 0, 0);
    EXPECT_LT(w[0]->motorTorque(), 0);
}

TEST_F(CarMoveTest, ThrottleAloneReachesTopSpeedAndNeverBrakes) {
    Ground();
    CarMove& car = Car();
    world.RunFrames(20);
    float fastest = 0, mostBrake = 0;
    // The second callback is the stop condition. Returning false keeps the run going for its full
    // 40 seconds, and on the way it samples the peak speed and the largest brake torque.
    const float t = Run([&] { car.Move(1, 0, 0, 0); }, [&] {
        fastest = std::max(fastest, car.speed());
        for (WheelCollider* w : Wheels(car)) mostBrake = std::max(mostBrake, w->brakeTorque());
        return false;
    }, 40);
    (void)t;
    std::printf("[ feel     ] CarMove  top speed (m/s) %.2f of %.2f\n", car.speed(), car.topSpeed);
    EXPECT_NEAR(car.speed(), car.topSpeed, 0.05f * car.topSpeed);
    // The peak is held tighter than the final speed: at 15 m/s the check above allows 0.75 either
    // way, while the car may overshoot by less than 0.3.
    EXPECT_LT(fastest, car.topSpeed + 0.3f);
    // Exactly zero, since the car has to hold its top speed by easing off the drive and not by
    // braking.
    EXPECT_EQ(mostBrake, 0.0f);
    // Gears count from 0, so this is the highest one.
    EXPECT_EQ(car.currentGear(), car.gearCount - 1);
    EXPECT_GT(car.revs(), 0.5f);
    EXPECT_LE(car.revs(), 1.0f);
}

TEST_F(CarMoveTest, BrakesOnlyWhileAskedAndReleasesFully) {
    Ground();
    CarMove& car = Car();
    world.RunFrames(20);
    Run([&] { car.Move(1, 0, 0, 0); }, [&] { return car.speed() > 10; }, 20);
    // Both brakes at once. The handbrake acts on the rear pair, so torque on the front wheels has
    // to come from the footbrake.
    car.Move(0, -1, 1, 0);
    for (WheelCollider* w : Wheels(car)) EXPECT_GT(w->brakeTorque(), 0);
    // Ends at 1 m/s and not at a standstill, because at rest the same input would start to back
    // the car up.
    const float t = Run([&] { car.Move(0, -1, 0, 0); }, [&] { return car.speed() < 1; }, 10);
    EXPECT_LT(t, 3.0f);
    car.Move(0.3f, 0, 0, 0);
    // Compared with exactly zero: torque left over from the last Move would drag on the car
    // without being asked for.
    for (WheelCollider* w : Wheels(car)) EXPECT_EQ(w->brakeTorque(), 0.0f);
}

TEST_F(CarMoveTest, SteeringTurnsTheCarThatWay) {
    Ground();
    CarMove& car = Car();
    world.RunFrames(20);
    Run([&] { car.Move(0.6f, 0, 0, 0.5f); }, nullptr, 2);
    const Vec3 f = car.transform().forward();
    // The angle from +z towards +x, so 0 is straight ahead and 90 is to the right. A left turn, or
    // one past 180 degrees, comes out negative and fails the first check.
    const float heading = std::atan2(f.x, f.z) * kRadToDeg;
    EXPECT_GT(heading, 10.0f) << "positive steering turns right (toward +x)";
    EXPECT_LT(heading, 180.0f);
}

TEST_F(CarMoveTest, RefusesNonFiniteInputAndKeepsTheLast) {
    Ground();
    CarMove& car = Car();
    world.RunFrames(5);
    car.Move(0.5f, 0, 0, 0.2f);
    // The whole call is refused, not just the bad number: its steering of 0 is valid, yet the
    // earlier 0.2 has to survive.
    car.Move(NAN, 0, 0, 0);
    car.Move(0, 0, 0, INFINITY);
    EXPECT_FLOAT_EQ(car.accelInput(), 0.5f);
    EXPECT_FLOAT_EQ(Wheels(car)[0]->steerAngle(), 0.2f * car.maxSteerAngle);
    // Two calls were refused, but one warning is expected, so a bad input repeated frame after
    // frame does not flood the log.
    EXPECT_EQ(WarningsWith("car 'Traffic'"), 1) << "reported once, naming the car";
}

}  // namespace
