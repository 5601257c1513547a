// Placement through parent chains: the mirrors, wheels and cameras all hang off rotated and
// scaled parents, so local and world values must agree both ways.
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

using engine::Euler;
using engine::GameObject;
using engine::Quat;
using engine::Space;
using engine::Transform;
using engine::Vec3;

namespace {

std::string Show(const Vec3& v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float eps = 1e-4f) {
    // Compares the distance between the points, not each component. A NaN in either vector makes
    // the comparison false and so fails the check.
    if (glm::length(actual - expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Show(actual) << " is not " << Show(expected);
}

::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected, float degrees = 0.02f) {
    // Measured as an angle because q and -q are the same rotation, which a comparison of
    // components would reject.
    const float angle = engine::Angle(actual, expected);
    if (angle <= degrees) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rotations differ by " << angle << " degrees";
}

// A car at (10, 0, 0) heading +x (90 about up) and scaled 2, its body 5 m ahead banked 90
// to the left, and a mirror 1 m to the body's right.
//   car:    world (10, 0, 0)
//   body:   (10, 0, 0) + heading * (2 * (0, 0, 5)) = (20, 0, 0)
//   mirror: body + heading * bank * (2 * (1, 0, 0)) = (20, 2, 0)
class TransformChain : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the world must exist before its objects,
    // and each parent before the child that takes its transform.
    test::World world;
    GameObject& car = world.Object("Car", {10, 0, 0});
    GameObject& body = world.Object("Body", {0, 0, 5}, &car.transform());
    GameObject& mirror = world.Object("Mirror", {1, 0, 0}, &body.transform());
    // Turns local +z to world +x and local +x to world -z, leaving up alone.
    const Quat heading = engine::AngleAxis(90, engine::Axis::Up);
    // Turns +x to +y and +y to -x. The parent's heading is applied after it, so the body's up goes
    // to -x and from there to world +z.
    const Quat bank = engine::AngleAxis(90, engine::Axis::Forward);

    // Rotation and scale arrive after the children are attached, so the world values read by the
    // tests must follow later changes of a parent. The scale is uniform, which keeps rotated
    // children free of shear and gives them a plain lossy scale of 2.
    void SetUp() override {
        car.transform().setLocalRotation(heading);
        car.transform().setLocalScale(Vec3(2));
        body.transform().setLocalRotation(bank);
    }
};

TEST_F(TransformChain, WorldPlacementFollowsEveryAncestor) {
    Transform& m = mirror.transform();
    EXPECT_TRUE(Near(body.transform().position(), {20, 0, 0}));
    EXPECT_TRUE(Near(m.position(), {20, 2, 0}));
    // The parent's rotation stands on the left. The mirror has no rotation of its own, so it
    // shares the body's axes.
    EXPECT_TRUE(SameRotation(m.rotation(), heading * bank));
    EXPECT_TRUE(Near(m.lossyScale(), Vec3(2)));
    EXPECT_TRUE(Near(m.forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(m.right(), {0, 1, 0}));
    EXPECT_TRUE(Near(m.up(), {0, 0, 1}));
    // The locals are untouched by the parents.
    EXPECT_EQ(m.localPosition(), Vec3(1, 0, 0));
    // (1, 0, 0, 0) has w first and is the identity.
    EXPECT_TRUE(SameRotation(m.localRotation(), Quat(1, 0, 0, 0)));
}

TEST_F(TransformChain, SettingWorldValuesComputesTheLocals) {
    Transform& m = mirror.transform();
    // The position is read back only after the rotation is set as well, so the check also shows
    // that turning the mirror leaves its world position alone.
    m.setPosition({20, 0, 4});
    m.setRotation(engine::AngleAxis(45, engine::Axis::Up));
    EXPECT_TRUE(Near(m.position(), {20, 0, 4}));
    EXPECT_TRUE(SameRotation(m.rotation(), engine::AngleAxis(45, engine::Axis::Up)));
    // 4 m along world +z from the body is along the body's up, halved by the car's scale.
    EXPECT_TRUE(Near(m.localPosition(), {0, 2, 0}));
    // Sets both at once; the world origin and identity still need non-trivial locals under the
    // turned and scaled parents.
    m.SetPositionAndRotation({0, 0, 0}, Quat(1, 0, 0, 0));
    EXPECT_TRUE(Near(m.position(), {0, 0, 0}));
    EXPECT_TRUE(SameRotation(m.rotation(), Quat(1, 0, 0, 0)));
}

TEST_F(TransformChain, EulerAnglesReadThroughTheChain) {
    // Replaces the fixture's heading and bank with two turns about up, which simply add: 30 + 60 =
    // 90.
    car.transform().setLocalEulerAngles({0, 30, 0});
    body.transform().setLocalEulerAngles({0, 60, 0});
    EXPECT_NEAR(body.transform().eulerAngles().y, 90.0f, 0.01f);
    body.transform().setEulerAngles({10, 200, 0});
    EXPECT_TRUE(SameRotation(body.transform().rotation(), Euler(10, 200, 0)));
    // The local rotation is the world one with the car's 30 degree yaw taken off on the left: 200
    // - 30 = 170, followed by the pitch of 10. It is compared as a rotation because several Euler
    // triples can describe the same one.
    EXPECT_TRUE(SameRotation(body.transform().localRotation(), Euler(0, 170, 0) * Euler(10, 0, 0)));
}

TEST_F(TransformChain, ReparentingKeepsWorldPlacementOrLocalValues) {
    // A root whose position, rotation and scale all differ from the body's, so each part of the
    // placement has to be converted. Keeping a world scale of 2 under its 0.5, for instance, takes
    // a local scale of 4.
    GameObject& trailer = world.Object("Trailer", {0, 3, -7});
    trailer.transform().setLocalRotation(engine::AngleAxis(-90, engine::Axis::Up));
    trailer.transform().setLocalScale(Vec3(0.5f));
    Transform& m = mirror.transform();
    struct Case {
        const char* what;
        Transform* newParent;
        bool keepWorld;
    };
    const Case cases[] = {
        {"to another parent, keeping world placement", &trailer.transform(), true},
        {"to the root, keeping world placement", nullptr, true},
        {"to another parent, keeping the locals", &trailer.transform(), false},
        {"to the root, keeping the locals", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before leaves the mirror under another parent with converted locals, so its
        // parent and locals are set again here. The mirror then stands at (20, 2, 0) with a world
        // scale of 2.
        m.SetParent(&body.transform(), false);
        m.setLocalPosition({1, 0, 0});
        m.setLocalRotation(engine::AngleAxis(30, engine::Axis::Right));
        m.setLocalScale(Vec3(1));
        // Taken before the move, as SetParent changes either the world values or the locals.
        const Vec3 worldPos = m.position(), localPos = m.localPosition();
        const Quat worldRot = m.rotation(), localRot = m.localRotation();
        const Vec3 worldScale = m.lossyScale();

        m.SetParent(c.newParent, c.keepWorld);
        EXPECT_EQ(m.parent(), c.newParent);
        if (c.keepWorld) {
            EXPECT_TRUE(Near(m.position(), worldPos));
            EXPECT_TRUE(SameRotation(m.rotation(), worldRot));
            EXPECT_TRUE(Near(m.lossyScale(), worldScale));
        } else {
            EXPECT_TRUE(Near(m.localPosition(), localPos));
            EXPECT_TRUE(SameRotation(m.localRotation(), localRot));
            // Under the trailer, (1, 0, 0) is halved, turned to +z and added to (0, 3, -7), which
            // gives (0, 3, -6.5). At the root the local position is the world position.
            const Vec3 expected = c.newParent ? c.newParent->TransformPoint(localPos) : localPos;
            EXPECT_TRUE(Near(m.position(), expected));
        }
        // The lists on both sides must agree with the parent pointer: the scene's roots hold the
        // mirror exactly when it has no parent, and the body no longer lists it as a child.
        const auto& roots = mirror.scene()->roots();
        const bool isRoot = std::find(roots.begin(), roots.end(), &mirror) != roots.end();
        EXPECT_EQ(isRoot, c.newParent == nullptr);
        const auto& bodyChildren = body.transform().children();
        EXPECT_EQ(std::count(bodyChildren.begin(), bodyChildren.end(), &m), 0);
    }
}

TEST_F(TransformChain, AParentCannotMoveUnderItsOwnDescendant) {
    // The mirror hangs below the car through the body, so accepting this would close a loop. The
    // call leaves the car a root, as does the attempt to parent it to itself.
    car.transform().SetParent(&mirror.transform());
    EXPECT_EQ(car.transform().parent(), nullptr);
    car.transform().SetParent(&car.transform());
    EXPECT_EQ(car.transform().parent(), nullptr);
    // The refused moves must not have altered the chain below the car either.
    EXPECT_EQ(mirror.transform().parent(), &body.transform());
}

TEST_F(TransformChain, FindAndGetChildWalkTheHierarchyByName) {
    GameObject& door = world.Object("Door", {}, &body.transform());
    door.SetActive(false);
    GameObject& pivot = world.Object("Pivot", {}, &door.transform());
    Transform& t = car.transform();
    struct Case {
        const char* path;
        Transform* expected;
    };
    // A path is followed one child name per slash, starting with the children of the transform it
    // is called on. A step with no match gives null for the whole path, and so does an empty path.
    const Case cases[] = {
        {"Body", &body.transform()},
        {"Body/Mirror", &mirror.transform()},
        {"Body/Door/Pivot", &pivot.transform()},   // through an inactive object
        {"Body/Nope", nullptr},
        {"Mirror", nullptr},                        // only from this transform down
        {"Body/Mirror/Extra", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(t.Find(c.path), c.expected);
    }
    // Counts direct children, the inactive door included and the pivot below it left out. They
    // keep the order in which they were attached, the mirror coming from the fixture.
    EXPECT_EQ(body.transform().childCount(), 2);
    EXPECT_EQ(body.transform().GetChild(0), &mirror.transform());
    EXPECT_EQ(body.transform().GetChild(1), &door.transform());
    // An index past the end or below zero gives null.
    EXPECT_EQ(body.transform().GetChild(2), nullptr);
    EXPECT_EQ(body.transform().GetChild(-1), nullptr);
    EXPECT_EQ(&pivot.transform().root(), &t);
    EXPECT_TRUE(pivot.transform().IsChildOf(t));
    EXPECT_FALSE(t.IsChildOf(pivot.transform()));
}

TEST_F(TransformChain, PointsDirectionsAndVectorsConvertBothWays) {
    Transform& b = body.transform();
    // A point takes scale, rotation and position, a direction the rotation alone, and a vector
    // rotation and scale. For (1, -2, 3) the direction is 1 * (+y) - 2 * (+z) + 3 * (+x) = (3, 1,
    // -2), the vector twice that, and the point that vector plus (20, 0, 0).
    struct Case {
        Vec3 local, worldPoint, worldDirection, worldVector;
    };
    // The body's axes in the world: right = +y, up = +z, forward = +x; scale 2 from the car.
    const Case cases[] = {
        {{0, 0, 0}, {20, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {{1, 0, 0}, {20, 2, 0}, {0, 1, 0}, {0, 2, 0}},
        {{0, 1, 0}, {20, 0, 2}, {0, 0, 1}, {0, 0, 2}},
        {{0, 0, 1}, {22, 0, 0}, {1, 0, 0}, {2, 0, 0}},
        {{1, -2, 3}, {26, 2, -4}, {3, 1, -2}, {6, 2, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.local));
        EXPECT_TRUE(Near(b.TransformPoint(c.local), c.worldPoint));
        EXPECT_TRUE(Near(b.TransformDirection(c.local), c.worldDirection));
        EXPECT_TRUE(Near(b.TransformVector(c.local), c.worldVector));
        // The inverses start from the table's world values, not from the results above, so an
        // error made in both directions cannot cancel out.
        EXPECT_TRUE(Near(b.InverseTransformPoint(c.worldPoint), c.local));
        EXPECT_TRUE(Near(b.InverseTransformDirection(c.worldDirection), c.local));
        EXPECT_TRUE(Near(b.InverseTransformVector(c.worldVector), c.local));
    }
}

TEST_F(TransformChain, TranslateAndRotateInSelfAndWorldSpace) {
    Transform& b = body.transform();
    struct Case {
        const char* what;
        void (*move)(Transform&);
        Vec3 expectedPosition;
        Quat expectedRotation;
    };
    const Quat start = engine::AngleAxis(90, engine::Axis::Up) * engine::AngleAxis(90, engine::Axis::Forward);
    // A turn in self space multiplies start on the right, a turn in world space on the left. As
    // the body is already turned, the two orders end in different rotations, and neither may move
    // it.
    const Case cases[] = {
        // Self space is rotation only: one metre along the body's forward (+x in the world).
        {"Translate self", [](Transform& t) { t.Translate({0, 0, 1}, Space::Self); }, {21, 0, 0}, start},
        {"Translate world", [](Transform& t) { t.Translate({0, 0, 1}, Space::World); }, {20, 0, 1}, start},
        {"Rotate self", [](Transform& t) { t.Rotate({0, 90, 0}, Space::Self); }, {20, 0, 0},
         start * engine::AngleAxis(90, engine::Axis::Up)},
        {"Rotate world", [](Transform& t) { t.Rotate({0, 90, 0}, Space::World); }, {20, 0, 0},
         engine::AngleAxis(90, engine::Axis::Up) * start},
        {"Rotate about an axis, self", [](Transform& t) { t.Rotate(engine::Axis::Right, 45, Space::Self); }, {20, 0, 0},
         start * engine::AngleAxis(45, engine::Axis::Right)},
        {"Rotate about an axis, world", [](Transform& t) { t.Rotate(engine::Axis::Right, 45, Space::World); },
         {20, 0, 0}, engine::AngleAxis(45, engine::Axis::Right) * start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The moves add up, so the body is put back before each case; the assert stops the test if
        // it does not begin at start.
        b.setLocalPosition({0, 0, 5});
        b.setLocalRotation(engine::AngleAxis(90, engine::Axis::Forward));
        ASSERT_TRUE(SameRotation(b.rotation(), start));
        c.move(b);
        EXPECT_TRUE(Near(b.position(), c.expectedPosition));
        EXPECT_TRUE(SameRotation(b.rotation(), c.expectedRotation));
    }
}

TEST_F(TransformChain, LookAtTurnsForwardTowardTheTarget) {
    Transform& m = mirror.transform();   // at (20, 2, 0)
    struct Case {
        Vec3 target, up, expectedForward, expectedUp;
    };
    // In the third row the offset is (5, 5, 0). World up less its part along forward is (0, 1, 0)
    // - (0.5, 0.5, 0) = (-0.5, 0.5, 0), which normalised gives the expected up. In the other rows
    // the given up is already at right angles to forward.
    const Case cases[] = {
        {{20, 2, 10}, engine::Axis::Up, {0, 0, 1}, {0, 1, 0}},
        {{10, 2, 0}, engine::Axis::Up, {-1, 0, 0}, {0, 1, 0}},
        {{25, 7, 0}, engine::Axis::Up, glm::normalize(Vec3(1, 1, 0)), glm::normalize(Vec3(-1, 1, 0))},
        {{20, 2, 10}, engine::Axis::Right, {0, 0, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.target));
        // There is no reset between cases, so the result must not depend on how the mirror was
        // turned before.
        m.LookAt(c.target, c.up);
        EXPECT_TRUE(Near(m.forward(), c.expectedForward));
        EXPECT_TRUE(Near(m.up(), c.expectedUp));
        EXPECT_TRUE(Near(m.position(), {20, 2, 0}));
    }
    // Looking at its own position changes nothing.
    const Quat before = m.rotation();
    // The direction to itself has zero length and cannot be normalised.
    m.LookAt(m.position());
    EXPECT_TRUE(SameRotation(m.rotation(), before));
}

TEST_F(TransformChain, VersionGrowsWhenTheTransformOrAnAncestorMoves) {
    GameObject& other = world.Object("Other");
    struct Case {
        const char* what;
        std::function<void()> change;
        bool mirrorMoves;
    };
    // The cases build on one another, so their order matters: reparenting comes last because the
    // mirror then leaves the car's chain, and changes to the car would no longer move it.
    const Case cases[] = {
        {"the car moves", [&] { car.transform().setLocalPosition({0, 5, 0}); }, true},
        {"the car turns", [&] { car.transform().setLocalRotation(Quat(1, 0, 0, 0)); }, true},
        {"the car grows", [&] { car.transform().setLocalScale(Vec3(3)); }, true},
        {"the body moves", [&] { body.transform().Translate({1, 0, 0}); }, true},
        {"the mirror itself moves", [&] { mirror.transform().setPosition({0, 0, 0}); }, true},
        {"another object moves", [&] { other.transform().setLocalPosition({9, 9, 9}); }, false},
        {"the mirror is reparented", [&] { mirror.transform().SetParent(&other.transform()); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read anew for each case. Growth is checked without a step size, so one change may raise
        // the version more than once, while a move of an unrelated object must leave it equal.
        const auto before = mirror.transform().version();
        c.change();
        if (c.mirrorMoves) {
            EXPECT_GT(mirror.transform().version(), before);
        } else {
            EXPECT_EQ(mirror.transform().version(), before);
        }
    }
}

TEST(Transform, ReparentingToAnInactiveParentDeactivatesInHierarchy) {
    test::World world;
    GameObject& shelf = world.Object("Shelf");
    shelf.SetActive(false);
    GameObject& box = world.Object("Box");
    box.transform().SetParent(&shelf.transform());
    // The box keeps its own flag; only the state that takes its ancestors into account follows the
    // shelf.
    EXPECT_TRUE(box.activeSelf());
    EXPECT_FALSE(box.activeInHierarchy());
    // Leaving the inactive parent is enough to make the box active again, with no SetActive call
    // on it.
    box.transform().SetParent(nullptr);
    EXPECT_TRUE(box.activeInHierarchy());
}

}  // namespace
