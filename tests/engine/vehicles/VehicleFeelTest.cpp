// How the player vehicles drive on flat ground, measured against the figures of their
// class: acceleration, top speed, braking, a full-lock circle, the handbrake on a slope,
// reverse and coasting. Each measurement is printed so a tuning change can be compared.
#include "VehicleFixture.h"

#include <cstdio>

using namespace engine;
using vehicle_test::Shape;
using vehicle_test::Vehicle;

namespace {

// The accel and top limits are inclusive, the brake limit is not. The instantiation below fills
// the fields by position, so their order matters.
struct Feel {
    const Shape* shape;
    float accelMin, accelMax;       // s, 0 → 50 km/h at full throttle
    float topMin, topMax;           // km/h on the flat
    float brakeMax;                 // s, 50 → 0 km/h at full brake
};

// GoogleTest calls this to print a parameter; without it a failure shows the struct as raw bytes.
void PrintTo(const Feel& f, std::ostream* os) { *os << f.shape->name; }

class VehicleFeel : public vehicle_test::VehicleTest, public ::testing::WithParamInterface<Feel> {
public:
    // Settle holds the full brake for 2 s while the springs take the weight, then leaves throttle
    // and brake at zero.
    Vehicle Make(Vec3 at = {0, 0.05f, 0}, float heading = 0) {
        Ground();
        Vehicle v = Build(*GetParam().shape, at, heading);
        Settle(v);
        return v;
    }
    // Full throttle until `kmh`; false if it never got there.
    bool SpeedUpTo(Vehicle& v, float kmh) {
        v.controller->setThrottle(1);
        // Run returns at least the timeout when the speed is never reached, so t < 120 means
        // success. The vehicle is still rolling when this returns.
        const float t = Run(nullptr, [&] { return v.kmh() >= kmh; }, 120);
        v.controller->setThrottle(0);
        return t < 120;
    }
    void Report(const char* what, float value) {
        std::printf("[ feel     ] %-8s %-28s %8.2f\n", GetParam().shape->name.c_str(), what, value);
    }
};

TEST_P(VehicleFeel, PullsAwayToFiftyInTheClassTime) {
    Vehicle v = Make();
    v.controller->setThrottle(1);
    const float t = Run(nullptr, [&] { return v.kmh() >= 50; }, 60);
    Report("0-50 km/h (s)", t);
    EXPECT_GE(t, GetParam().accelMin);
    EXPECT_LE(t, GetParam().accelMax);
    EXPECT_GE(v.controller->gear(), 1);
    EXPECT_LE(v.controller->engineRpm(), v.controller->settings.engine.redlineRpm * 1.05f);
}

TEST_P(VehicleFeel, ReachesItsTopSpeedAndHoldsIt) {
    // The ground spans z = -10000 to 10000, which leaves 19.5 km ahead; even 200 km/h for all 240
    // s needs only about 13.3 km.
    Vehicle v = Make({0, 0.05f, -9500});
    v.controller->setThrottle(1);
    float best = 0, bestAt = 0, t = 0;
    // Until the speed has not grown by 0.2 km/h for 10 s.
    Run(nullptr, [&] {
        t += 0.02f;
        // best moves only on a gain of more than 0.2 km/h, so slow growth adds up: 0.05 km/h per
        // second passes the mark after just over 4 s and restarts the 10 s wait.
        if (v.kmh() > best + 0.2f) {
            best = v.kmh();
            bestAt = t;
        }
        return t - bestAt > 10;
    }, 240);
    // The speed at the end is judged, not best, so a peak that fades does not count.
    Report("top speed (km/h)", v.kmh());
    EXPECT_GE(v.kmh(), GetParam().topMin);
    EXPECT_LE(v.kmh(), GetParam().topMax);
    EXPECT_NEAR(v.heading(), 0.0f, 1.0f) << "ran straight";
    EXPECT_LE(v.controller->engineRpm(), v.controller->settings.engine.redlineRpm * 1.05f);
    const int top = static_cast<int>(v.controller->settings.gearbox.forwardRatios.size());
    EXPECT_GE(v.controller->gear(), top - 1) << "changed up through the box";
}

TEST_P(VehicleFeel, FullBrakeFromFiftyStopsStraight) {
    Vehicle v = Make();
    ASSERT_TRUE(SpeedUpTo(v, 50));
    const float heading = v.heading();
    const float x = v.position().x;
    v.controller->setBrake(1);
    const float t = Run(nullptr, [&] { return v.speed() < 0.05f; }, 20);
    Report("50-0 km/h (s)", t);
    EXPECT_LT(t, GetParam().brakeMax);
    EXPECT_NEAR(v.heading(), heading, 2.0f);
    EXPECT_NEAR(v.position().x, x, 0.5f);
    Run(nullptr, nullptr, 1);
    EXPECT_NEAR(v.speed(), 0.0f, 0.05f) << "stays stopped, does not roll back";
}

TEST_P(VehicleFeel, FullLockAtTwentyDrivesASteadyCircle) {
    Vehicle v = Make();
    ASSERT_TRUE(SpeedUpTo(v, 20));
    v.controller->setSteer(1);
    // A driver holding 20 km/h on the throttle.
    auto hold = [&] { v.controller->setThrottle(Clamp((20.0f - v.kmh()) * 0.3f, 0.0f, 1.0f)); };
    // Lets speed and yaw settle before sampling. hold asks for 0.3 throttle per km/h missing, so
    // 0.6 at 18 km/h and none from 20 up; it never brakes.
    Run(hold, nullptr, 8);
    float minR = 1e9f, maxR = 0, minUp = 1, yawSum = 0;
    int n = 0;
    Run(hold, [&] {
        const float yaw = v.body->angularVelocity().y;   // rad/s, > 0 turning right
        // Radius is speed over yaw rate: 5.56 m/s at 0.5 rad/s gives 11.1 m. The abs drops the
        // direction, so yawSum keeps it for the check below.
        const float r = std::abs(v.speed() / yaw);
        minR = std::min(minR, r);
        maxR = std::max(maxR, r);
        // The cosine of the lean from vertical, so the smallest value is the largest lean; pitch
        // counts as well as roll.
        minUp = std::min(minUp, v.up().y);
        yawSum += yaw;
        ++n;
        return false;
    }, 10);
    Report("circle radius (m)", 0.5f * (minR + maxR));
    Report("radius spread (%)", 100.0f * (maxR - minR) / minR);
    Report("body roll (deg)", std::acos(minUp) * kRadToDeg);
    EXPECT_GT(yawSum / static_cast<float>(n), 0.0f) << "full right lock turns right";
    EXPECT_LT((maxR - minR) / minR, 0.1f) << "a steady circle";
    EXPECT_GT(minUp, std::cos(8.0f * kDegToRad)) << "leans, never tips";
    EXPECT_NEAR(v.kmh(), 20.0f, 3.0f);
}

TEST_P(VehicleFeel, FullLockAtEightyDoesNotSpin) {
    Vehicle v = Make();
    ASSERT_TRUE(SpeedUpTo(v, 80));
    v.controller->setSteer(1);
    float worstSlip = 0, minUp = 1;
    // SpeedUpTo left the throttle at zero, so this is a coasting turn; returning false makes Run
    // last the full 4 s.
    Run(nullptr, [&] {
        const Vec3 vel = v.body->velocity();
        // Flattening both vectors keeps body roll and pitch out of the slip angle.
        worstSlip = std::max(worstSlip, Angle(ProjectOnPlane(v.forward(), Axis::Up), ProjectOnPlane(vel, Axis::Up)));
        minUp = std::min(minUp, v.up().y);
        return false;
    }, 4);
    Report("slip angle at 80 (deg)", worstSlip);
    EXPECT_LT(worstSlip, 12.0f);
    EXPECT_GT(minUp, std::cos(10.0f * kDegToRad));
}

TEST_P(VehicleFeel, HandbrakeHoldsOnATenPercentSlope) {
    const float slope = std::atan(0.1f) * kRadToDeg;
    Ground(0.1f);
    for (float heading : {0.0f, 180.0f}) {   // nose uphill, then downhill
        // The grade rises along z only, so both starts, 60 m apart in x, sit over ground at height
        // 0. Build applies the tilt after the heading, about the world x axis, so the same 5.71
        // degrees fits the slope whichever way the nose points.
        Vehicle v = Build(*GetParam().shape, {heading == 0 ? -30.0f : 30.0f, 0.1f, 0}, heading,
                          Euler(-slope, 0, 0));
        v.controller->setHandbrake(1);
        Run(nullptr, nullptr, 3);
        const Vec3 start = v.position();
        Run(nullptr, nullptr, 5);
        const float moved = glm::length(v.position() - start);
        Report(heading == 0 ? "uphill creep in 5 s (m)" : "downhill creep in 5 s (m)", moved);
        EXPECT_LT(moved, 0.03f);
        v.body->gameObject().SetActive(false);
    }
}

TEST_P(VehicleFeel, NegativeThrottleReversesWithinItsLimit) {
    Vehicle v = Make();
    v.controller->setThrottle(-1);
    Run(nullptr, nullptr, 8);
    Report("reverse speed (km/h)", v.kmh());
    EXPECT_EQ(v.controller->gear(), -1);
    EXPECT_LT(v.speed(), -1.0f);
    // Speed is negative in reverse, so the limit is a lower bound: the bus, limited to 10, must
    // stay above -12 km/h.
    EXPECT_GT(v.kmh(), -(v.controller->settings.chassis.maxReverseSpeed + 2.0f));
    EXPECT_LT(v.position().z, -3.0f);
}

TEST_P(VehicleFeel, NegativeThrottleBrakesBeforeItReverses) {
    Vehicle v = Make();
    ASSERT_TRUE(SpeedUpTo(v, 30));
    v.controller->setThrottle(-1);
    float gearWhileRolling = 99;
    Run(nullptr, [&] {
        // Keeps the lowest gear seen above 2 m/s; below that, reverse may engage without failing
        // the test.
        if (v.speed() > 2.0f) gearWhileRolling = std::min(gearWhileRolling, static_cast<float>(v.controller->gear()));
        return v.speed() < -0.5f;
    }, 20);
    EXPECT_GE(gearWhileRolling, 0.0f) << "no reverse gear while still rolling forward";
    EXPECT_LT(v.speed(), -0.5f) << "then it backs up";
}

TEST_P(VehicleFeel, ReleasingEverythingCoastsToAStop) {
    Vehicle v = Make();
    ASSERT_TRUE(SpeedUpTo(v, 30));
    float slowest = 1e9f;
    const float t = Run(nullptr, [&] {
        // Sampled before the stop check so the final frame counts too; a rollback shows as a
        // negative speed.
        slowest = std::min(slowest, v.speed());
        return std::abs(v.speed()) < 0.05f;
    }, 120);
    Report("coast 30-0 km/h (s)", t);
    EXPECT_LT(t, 120.0f);
    EXPECT_GT(t, 5.0f) << "coasts rather than brakes";
    EXPECT_GT(slowest, -0.05f) << "never rolls backward";
    Run(nullptr, nullptr, 3);
    EXPECT_NEAR(v.speed(), 0.0f, 0.05f);
    EXPECT_EQ(v.controller->gear(), 0);
}

// From 50 km/h (13.9 m/s) the bus at its 0.5 g brake tuning needs about 2.8 s and the car at 0.8 g
// about 1.8 s, which leaves room under the 4 s and 3 s limits.
INSTANTIATE_TEST_SUITE_P(Classes, VehicleFeel,
                         ::testing::Values(Feel{&vehicle_test::kCityBus, 12, 25, 90, 115, 4},
                                           Feel{&vehicle_test::kCar, 4, 9, 150, 200, 3}),
                         [](const auto& p) { return p.param.shape->name; });

}  // namespace
