// The world frame and the angle helpers every steering, camera and AI script leans on:
// left-handed, y up, a positive turn about +y takes +z toward +x, Euler angles z-x-y.
#include "engine/math/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace engine;

namespace {

std::string Show(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    // The tolerance bounds the length of the difference, not each component. A NaN makes the
    // comparison false and so counts as a failure.
    if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

// Two quaternions are the same rotation when the angle between them is (about) zero; q and
// -q count as the same.
::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float degrees = 0.02f) {
    // This leans on Angle, which has tests of its own below, including for very small angles and
    // for q against -q.
    const float angle = Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// Degrees equal modulo 360.
::testing::AssertionResult SameAngle(float actual, float expected, float eps = 0.01f) {
    // Going through DeltaAngle lets 359.995 match 0, since they are 0.005 apart. It also lets 360
    // match 0, so tests that care about the range must check it separately.
    const float d = std::fabs(DeltaAngle(actual, expected));
    if (d <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not " << expected << " (mod 360)";
}

const Vec3 kRight = Axis::Right, kUp = Axis::Up, kForward = Axis::Forward;

// ---- the frame ----------------------------------------------------------------------------

TEST(MathFrame, PositiveTurnsFollowTheLeftHandedYUpFrame) {
    // Apart from the zero axis, each row is a quarter turn that carries one axis onto another. A
    // turn with the wrong sign lands on the opposite axis, a distance of 2 away, so it cannot slip
    // through the tolerance.
    struct Case {
        const char* what;
        Quat rotation;
        Vec3 in, out;
    };
    const Case cases[] = {
        {"90 about up: forward turns right", AngleAxis(90, kUp), kForward, kRight},
        {"90 about up: right turns back", AngleAxis(90, kUp), kRight, -kForward},
        {"axis need not be unit length", AngleAxis(90, Vec3(0, 5, 0)), kForward, kRight},
        {"-90 about up: forward turns left", AngleAxis(-90, kUp), kForward, -kRight},
        {"90 about right: nose down", AngleAxis(90, kRight), kForward, -kUp},
        {"90 about forward: bank to the left", AngleAxis(90, kForward), kRight, kUp},
        {"zero axis: no rotation", AngleAxis(90, Vec3(0)), kForward, kForward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Near(c.rotation * c.in, c.out));
    }
}

TEST(MathFrame, SignedAngleIsPositiveForTheFramesPositiveTurn) {
    struct Case {
        Vec3 from, to, axis;
        float expected;
    };
    // The size is the angle between the directions and the sign tells which way the turn goes
    // about the axis. (-1, 0, -1) lies 135 degrees from +z by way of -x, against the positive turn
    // about up, hence -135.
    const Case cases[] = {
        {kForward, kRight, kUp, 90},
        {kForward, -kRight, kUp, -90},
        {kRight, kForward, kUp, -90},
        {kForward, kForward, kUp, 0},
        {kForward * 3.0f, kRight * 0.5f, kUp, 90},           // lengths do not matter
        {kForward, Vec3(1, 0, 1), kUp, 45},
        {kForward, Vec3(-1, 0, -1), kUp, -135},
        {kForward, kRight, -kUp, -90},                       // the axis decides the sign
        {kForward, -kUp, kRight, 90},                        // nose down is positive about right
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.from) + " -> " + Show(c.to) + " about " + Show(c.axis));
        EXPECT_NEAR(SignedAngle(c.from, c.to, c.axis), c.expected, 1e-3f);
    }
    // Opposite directions can be joined by a half turn either way, so the sign is left open and
    // only the size is checked.
    EXPECT_NEAR(std::fabs(SignedAngle(kForward, -kForward, kUp)), 180.0f, 1e-3f);
}

TEST(MathFrame, AngleBetweenDirectionsIsUnsigned) {
    struct Case {
        Vec3 from, to;
        float expected;
    };
    // Swapping the two directions gives 90 both times, where SignedAngle would change sign.
    const Case cases[] = {
        {kForward, kRight, 90}, {kRight, kForward, 90}, {kForward, -kRight, 90},
        {kForward, -kForward, 180}, {kForward, kForward * 7.0f, 0}, {Vec3(1, 1, 0), kRight, 45},
        {Vec3(0), kRight, 0},   // a zero vector has no direction: 0, not NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.from) + " / " + Show(c.to));
        EXPECT_NEAR(Angle(c.from, c.to), c.expected, 1e-2f);
    }
}

// Steering and camera code compares small angles; they must not vanish or appear from noise.
TEST(MathFrame, SmallAnglesKeepTheirSize) {
    // An angle taken from a float cosine fails here: the cosine of 0.01 degrees is about 1.5e-8
    // below 1, which is less than a float can show next to 1, so the result would be 0.
    const float cases[] = {0.0f, 0.001f, 0.01f, 0.1f, 1.0f};
    for (float degrees : cases) {
        SCOPED_TRACE(std::to_string(degrees) + " degrees");
        // The small turn is multiplied on the left, so it is applied after the Euler rotation. The
        // shared base cancels out and the angle between the two rotations is exactly the small
        // turn.
        const Quat q = AngleAxis(degrees, kUp) * Euler(20, 130, -40);
        EXPECT_NEAR(Angle(Euler(20, 130, -40), q), degrees, 1e-3f);
        EXPECT_NEAR(Angle(q, q), 0.0f, 1e-3f);
        const Vec3 d = Euler(20, 130, -40) * kForward;
        // A turn about up sweeps only the horizontal part of d, whose length is the square root of
        // 1 - d.y * d.y. With a pitch of 20 degrees that is cos 20, about 0.94, so a turn of 1
        // degree moves the direction by about 0.94 degrees.
        EXPECT_NEAR(Angle(d, AngleAxis(degrees, kUp) * d), degrees * std::sqrt(1 - d.y * d.y), 1e-3f);
        EXPECT_NEAR(Angle(d, d), 0.0f, 1e-3f);
    }
}

// ---- Euler angles ----------------------------------------------------------------------------

TEST(MathEuler, TurnsAboutZThenXThenY) {
    // Pairs of turns on two axes, where the order of the two changes the result.
    struct Case {
        Vec3 euler;
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 90, 0}, kForward, kRight},
        {{90, 0, 0}, kForward, -kUp},
        {{0, 0, 90}, kRight, kUp},
        // x before y: right stays right under the pitch, then the heading takes it to -z.
        {{90, 90, 0}, kRight, -kForward},
        // z before y: right banks up to +y, then the heading leaves +y alone.
        {{0, 90, 90}, kRight, kUp},
        // z before x: right banks up to +y, then the pitch tips +y toward +z.
        {{90, 0, 90}, kRight, kForward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.euler));
        EXPECT_TRUE(Near(Euler(c.euler) * c.in, c.out));
    }
    // The rightmost factor acts on a vector first, so this product spells out bank, then pitch,
    // then heading. Reordering the factors gives a different rotation.
    EXPECT_TRUE(SameRotation(Euler(20, 30, 40), AngleAxis(30, kUp) * AngleAxis(20, kRight) * AngleAxis(40, kForward)));
}

TEST(MathEuler, ReadsBackInZeroTo360) {
    struct Case {
        Vec3 in, expected;
    };
    // Whole turns are dropped and negative angles wrap upward: 730 reads as 730 - 720 = 10, and
    // -20 reads as 340.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{45, 0, 0}, {45, 0, 0}},
        {{0, 90, 0}, {0, 90, 0}},
        {{0, 0, 90}, {0, 0, 90}},
        {{0, 180, 0}, {0, 180, 0}},
        {{0, 0, 180}, {0, 0, 180}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -45}, {0, 0, 315}},
        {{0, 450, 0}, {0, 90, 0}},
        {{0, 730, 0}, {0, 10, 0}},
        {{0, -370, 0}, {0, 350, 0}},
        {{30, 60, 20}, {30, 60, 20}},
        {{-20, 200, 350}, {340, 200, 350}},
        {{10, 370, -10}, {10, 10, 350}},
        {{300, 45, 120}, {300, 45, 120}},
        {{89, 10, 20}, {89, 10, 20}},
        // Past 90 the pitch folds back: the same rotation reads as pitch 60 facing the other way.
        {{120, 0, 0}, {60, 180, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.in));
        const Vec3 read = EulerAngles(Euler(c.in));
        // The range needs its own checks because SameAngle ignores whole turns and would accept
        // 360 or -30.
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(read[i], 0.0f);
            EXPECT_LT(read[i], 360.0f);
            EXPECT_TRUE(SameAngle(read[i], c.expected[i]));
        }
        // Different angle triples can describe one rotation, so the triple read back must also
        // rebuild the rotation that went in.
        EXPECT_TRUE(SameRotation(Euler(read), Euler(c.in)));
    }
}

TEST(MathEuler, GimbalLockPutsTheWholeTurnInY) {
    struct Case {
        Vec3 in;
        float expectedX;
    };
    // With the nose straight down or up, bank and heading turn about the same vertical line, so
    // only their combination can be recovered. (90, 30, 20) amounts to a heading of 30 - 20 = 10,
    // and (-90, 40, 10) to 40 + 10 = 50; z reads as 0 in both.
    const Case cases[] = {
        {{90, 30, 0}, 90}, {{90, 30, 20}, 90}, {{90, 0, 45}, 90}, {{-90, 40, 10}, 270}, {{270, 200, 0}, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.in));
        const Vec3 read = EulerAngles(Euler(c.in));
        EXPECT_TRUE(SameAngle(read.x, c.expectedX));
        EXPECT_TRUE(SameAngle(read.z, 0));
        EXPECT_GE(read.y, 0.0f);
        EXPECT_LT(read.y, 360.0f);
        // The expected heading is not listed in the table; rebuilding the rotation is what proves
        // that y took up the bank.
        EXPECT_TRUE(SameRotation(Euler(read), Euler(c.in), 0.05f));
    }
    // With no bank, the heading reads back as it went in.
    EXPECT_TRUE(SameAngle(EulerAngles(Euler(90, 30, 0)).y, 30));
}

// ---- angles in degrees ---------------------------------------------------------------------

TEST(MathAngles, DeltaAngleIsTheShortestSignedDifference) {
    struct Case {
        float a, b, expected;
    };
    // Whole turns are removed first: 540 - 0 becomes 180, and 30 - (-720) = 750 becomes 30. From
    // 170 to -170 the raw difference of -340 becomes 20.
    const Case cases[] = {
        {0, 90, 90}, {90, 0, -90}, {350, 10, 20}, {10, 350, -20}, {0, 540, 180},
        {-720, 30, 30}, {170, -170, 20}, {0, 359, -1}, {45, 45, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b));
        const float d = DeltaAngle(c.a, c.b);
        EXPECT_NEAR(d, c.expected, 1e-3f);
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

TEST(MathAngles, LerpAngleGoesTheShortestWayRound) {
    struct Case {
        float a, b, t, expected;
    };
    // The blend runs along the shortest difference, with t held to 0..1. From 350 to 10 that is
    // +20, so a quarter of the way is 355; from 0 to 270 it is -90, so halfway is -45, the same
    // angle as 315.
    const Case cases[] = {
        {350, 10, 0.5f, 0},    {350, 10, 0.25f, 355}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, 315},
        {0, 90, 0.5f, 45},     {0, 90, 2.0f, 90},     {0, 90, -1.0f, 0},  {350, 10, 1.0f, 10},
        {-10, 10, 0.5f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " -> " + std::to_string(c.b) + " at " + std::to_string(c.t));
        EXPECT_TRUE(SameAngle(LerpAngle(c.a, c.b, c.t), c.expected));
    }
}

TEST(MathAngles, MoveTowardsStepsButNeverOvershoots) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {0, 10, 3, 3}, {0, 10, 20, 10}, {10, 0, 3, 7}, {9, 10, 3, 10}, {0, -1, 0.5f, -0.5f}, {5, 5, 1, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
        EXPECT_FLOAT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    }
    // Stepping from either side lands exactly on the target and stays there.
    for (float start : {0.0f, 20.0f}) {
        float v = start;
        // Twenty steps of 0.7 cover 14, more than the 7.3 or 12.7 to go. From 0, ten full steps
        // reach about 7.0 and the next covers only the remaining 0.3; the steps left over check
        // that the value then stays put.
        for (int i = 0; i < 20; ++i) {
            const float before = v;
            v = MoveTowards(v, 7.3f, 0.7f);
            EXPECT_LE(std::fabs(v - 7.3f), std::fabs(before - 7.3f));
            EXPECT_TRUE(start < 7.3f ? v <= 7.3f : v >= 7.3f) << v;
        }
        // Exact equality holds only if the target itself is returned once it is within reach,
        // rather than a sum that carries rounding error.
        EXPECT_EQ(v, 7.3f);
    }
    // The step is measured along the line, not per component: the distance is 5, so a step of 1
    // covers a fifth of (3, 4, 0). A step equal to the distance, as in the next check, already
    // lands exactly on the target.
    EXPECT_TRUE(Near(MoveTowards(Vec3(0), Vec3(3, 4, 0), 1.0f), Vec3(0.6f, 0.8f, 0)));
    EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 5.0f), Vec3(3, 4, 0));
    EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 50.0f), Vec3(3, 4, 0));
}

TEST(MathAngles, MoveTowardsAngleTakesTheShortWayAndStopsOnTheTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // From 10 to 350 the short way is -20, so a step of 5 goes down to 5. At exactly 180 apart
    // both ways are equally long, and the positive one is expected.
    const Case cases[] = {
        {350, 10, 5, 355}, {350, 10, 30, 10}, {10, 350, 5, 5}, {0, 180, 10, 10}, {90, 90, 10, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.current) + " -> " + std::to_string(c.target));
        EXPECT_TRUE(SameAngle(MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expected));
    }
}

TEST(MathAngles, Repeat360WrapsIntoZeroTo360) {
    struct Case {
        float in, expected;
    };
    // The tiny negative input guards the upper bound: 360 - 1e-6 rounds to 360 in a float, so
    // simply adding a turn would return a value outside the range.
    const Case cases[] = {{0, 0}, {360, 0}, {370, 10}, {-10, 350}, {-360, 0}, {725, 5}, {-1e-6f, 0}};
    for (const Case& c : cases) {
        const float r = Repeat360(c.in);
        EXPECT_NEAR(r, c.expected, 1e-3f) << c.in;
        EXPECT_GE(r, 0.0f) << c.in;
        EXPECT_LT(r, 360.0f) << c.in;
    }
}

// ---- rotations ----------------------------------------------------------------------------------

TEST(MathRotation, LookRotationPointsForwardAndKeepsUpClosest) {
    struct Case {
        const char* what;
        Vec3 forward, up, expectedUp;
    };
    // Forward is met exactly, and up gives way by losing its part along forward. When climbing 45
    // degrees, (0, 1, 0) less (0, 0.5, 0.5) leaves (0, 0.5, -0.5), which is then normalised.
    const Case cases[] = {
        {"along +z", kForward, kUp, kUp},
        {"along +x", kRight, kUp, kUp},
        {"backwards", -kForward, kUp, kUp},
        {"unnormalised", Vec3(0, 0, 9), kUp, kUp},
        {"climbing 45", Vec3(0, 1, 1), kUp, glm::normalize(Vec3(0, 1, -1))},
        {"banked: up is +x", kForward, kRight, kRight},
        {"up need not be perpendicular", kForward, Vec3(0, 1, 1), kUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Quat q = LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * kForward, glm::normalize(c.forward)));
        EXPECT_TRUE(Near(q * kUp, c.expectedUp));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    }
    // Forward along up still gives a proper rotation that faces that way.
    const Quat straightUp = LookRotation(kUp, kUp);
    // An up parallel to forward has nothing left once that part is removed, so it cannot fix the
    // bank. The checks ask only for finite values and the right facing, not for a particular bank.
    EXPECT_TRUE(IsFinite(straightUp));
    EXPECT_TRUE(Near(straightUp * kForward, kUp));
    // A zero forward gives no direction to face, and the result is the identity rotation.
    EXPECT_TRUE(SameRotation(LookRotation(Vec3(0)), Quat(1, 0, 0, 0)));
}

TEST(MathRotation, SlerpAndLerpTakeTheShortWay) {
    // Halfway between these two is heading 0; averaging the plain numbers 10 and 350 would give
    // 180.
    const Quat a = AngleAxis(10, kUp);
    const Quat b = AngleAxis(350, kUp);      // 20 degrees away through 0
    const Quat flipped = -AngleAxis(90, kUp);  // the same rotation as +90, other hemisphere
    struct Case {
        const char* what;
        Quat (*mix)(const Quat&, const Quat&, float);
    };
    // The cast picks the quaternion version of Lerp, since a bare name with several overloads has
    // no single address to store.
    const Case cases[] = {{"Slerp", &Slerp}, {"Lerp", static_cast<Quat (*)(const Quat&, const Quat&, float)>(&Lerp)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(SameRotation(c.mix(a, b, 0.5f), Quat(1, 0, 0, 0)));
        // The sign of one quaternion has to be flipped before mixing. Without that the blend goes
        // the long way round and is at -135 degrees halfway, not 45.
        EXPECT_TRUE(SameRotation(c.mix(Quat(1, 0, 0, 0), flipped, 0.5f), AngleAxis(45, kUp), 0.05f));
        EXPECT_TRUE(SameRotation(c.mix(a, b, 0.0f), a));
        EXPECT_TRUE(SameRotation(c.mix(a, b, 1.0f), b));
        EXPECT_TRUE(SameRotation(c.mix(a, b, 3.0f), b));   // t is clamped
        EXPECT_TRUE(SameRotation(c.mix(a, b, -1.0f), a));
        // A plain blend of components comes out shorter than 1 between its ends, so Lerp has to
        // normalise its result.
        EXPECT_NEAR(glm::length(c.mix(a, flipped, 0.3f)), 1.0f, 1e-5f);
    }
    // Slerp moves at an even rate: a quarter of the way is a quarter of the angle.
    EXPECT_NEAR(Angle(Slerp(Quat(1, 0, 0, 0), AngleAxis(120, kUp), 0.25f), Quat(1, 0, 0, 0)), 30.0f, 0.05f);
}

TEST(MathRotation, AngleBetweenRotationsAndRotateTowards) {
    EXPECT_NEAR(Angle(AngleAxis(30, kUp), AngleAxis(-30, kUp)), 60.0f, 0.05f);
    // A quaternion and its negative are one rotation, so the angle between them must be 0 and not
    // a full turn.
    EXPECT_NEAR(Angle(AngleAxis(30, kUp), -AngleAxis(30, kUp)), 0.0f, 0.05f);
    EXPECT_NEAR(Angle(Quat(1, 0, 0, 0), AngleAxis(180, kRight)), 180.0f, 0.05f);

    const Quat from = Quat(1, 0, 0, 0), to = AngleAxis(90, kUp);
    // The third argument is a limit in degrees, not a fraction: 30 of the 90 degrees are covered
    // here, and a limit equal to the whole angle arrives at the target.
    EXPECT_NEAR(Angle(RotateTowards(from, to, 30), from), 30.0f, 0.05f);
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 90), to));
    EXPECT_TRUE(SameRotation(RotateTowards(from, to, 400), to));   // never past the target
}

}  // namespace
