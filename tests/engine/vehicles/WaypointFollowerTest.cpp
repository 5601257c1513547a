// Followers: speed along the path, turning rate, arrive/leave operations by name in order,
// unknown names, standing still while disabled, open paths and loops, a derived hold.
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WaypointFollower.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down the operations the follower calls on its object.
class Journal : public Behaviour {
public:
    // Kept in call order, which the tests compare directly.
    std::vector<std::string> calls;
    // Waypoints name operations by these strings, so a test can only use "Sit" and "Wave" to leave
    // a mark here.
    static void Reflect(Reflector<Journal>& r) {
        r.operation("Sit", &Journal::Sit);
        r.operation("Wave", &Journal::Wave);
    }
    void Sit() { calls.push_back("Sit"); }
    void Wave() { calls.push_back("Wave"); }
};
ENGINE_REGISTER_TYPE(Journal)

// A follower the game would make: holds at every waypoint until released.
class HoldingFollower : public WaypointFollower {
public:
    bool release = false;
protected:
    // The argument is ignored, so one flag holds or frees the follower at every waypoint.
    bool ReadyToLeave(int) override { return release; }
};

class WaypointFollowerTest : public ::testing::Test {
public:
    Transform* Point(Vec3 p) { return &world.Object("Point", p).transform(); }
    // `journal` points at the latest walker's journal; a second walker in the same test would
    // replace it.
    template <class F = WaypointFollower> F& Walker(Vec3 at = {0, 0, 0}) {
        GameObject& o = world.Object("Walker", at);
        journal = &o.AddComponent<Journal>();
        return o.AddComponent<F>();
    }
    test::World world{0.02f};
    Journal* journal = nullptr;
};

TEST_F(WaypointFollowerTest, MovesAtItsSpeedTowardTheNextPoint) {
    auto& f = Walker();
    f.speed = 2;
    f.waypoints = {{Point({0, 0, 10}), "", ""}};
    // 1 s at 2 m/s covers 2 m; the 0.05 tolerance is a little more than one frame's 0.04 m.
    world.RunSeconds(1.0);
    EXPECT_NEAR(f.transform().position().z, 2.0f, 0.05f);
    EXPECT_NEAR(f.transform().position().x, 0.0f, 1e-4f);
    EXPECT_TRUE(f.inMove());
}

TEST_F(WaypointFollowerTest, TurnsTowardThePointAtItsTurnSpeed) {
    auto& f = Walker();
    f.turnSpeed = 90;
    // Almost no travel, so the bearing to the point stays at 90° throughout the turn.
    f.speed = 0.01f;
    f.waypoints = {{Point({10, 0, 0}), "", ""}};   // a quarter turn to the right
    // Half a second at 90°/s gives 45°. The further second would reach 135° if turning did not
    // stop at the point.
    world.RunSeconds(0.5);
    EXPECT_NEAR(f.transform().eulerAngles().y, 45.0f, 2.5f);
    world.RunSeconds(1.0);
    EXPECT_NEAR(f.transform().eulerAngles().y, 90.0f, 0.5f) << "stops turning once it faces the point";
}

TEST_F(WaypointFollowerTest, CallsArriveAndLeaveNamesInOrderAndIgnoresUnknownOnes) {
    auto& f = Walker();
    f.speed = 5;
    // The path takes about 0.4 s of the 2 s run. The last point's "Sit" is a leave operation, and
    // an open path does not leave its last point, so no third call is expected.
    f.waypoints = {{Point({0, 0, 1}), "Sit", "NoSuchOperation"}, {Point({0, 0, 2}), "Wave", "Sit"}};
    world.RunSeconds(2.0);
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"Sit", "Wave"}));
    EXPECT_FALSE(f.inMove()) << "an open path ends at its last point";
    EXPECT_NEAR(f.transform().position().z, 2.0f, 1e-4f);
}

TEST_F(WaypointFollowerTest, LoopGoesRoundAndLeavesTheLastPoint) {
    auto& f = Walker();
    f.speed = 10;
    f.loop = true;
    f.waypoints = {{Point({0, 0, 1}), "Sit", ""}, {Point({0, 0, 2}), "", "Wave"}};
    // Sit at z = 1, Wave on leaving z = 2 and Sit again back at z = 1 take about 3 m of the 6 m
    // available. More calls may follow, hence the check for at least three.
    world.RunSeconds(0.6);
    ASSERT_GE(journal->calls.size(), 3u);
    EXPECT_EQ(journal->calls[0], "Sit");
    EXPECT_EQ(journal->calls[1], "Wave");
    EXPECT_EQ(journal->calls[2], "Sit");
}

TEST_F(WaypointFollowerTest, StandsStillWhileDisabled) {
    auto& f = Walker();
    f.waypoints = {{Point({0, 0, 10}), "", ""}};
    world.RunSeconds(0.2);
    f.setEnabled(false);
    const Vec3 at = f.transform().position();
    world.RunSeconds(1.0);
    EXPECT_EQ(f.transform().position(), at);
    EXPECT_FALSE(f.inMove());
    f.setEnabled(true);
    world.RunSeconds(0.2);
    EXPECT_GT(f.transform().position().z, at.z);
}

TEST_F(WaypointFollowerTest, SkipsWaypointsWithoutATransform) {
    auto& f = Walker();
    f.speed = 5;
    // The whole entry is passed over: its arrive name is not called either.
    f.waypoints = {{nullptr, "Wave", ""}, {Point({0, 0, 1}), "Sit", ""}};
    world.RunSeconds(1.0);
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"Sit"}));
}

TEST_F(WaypointFollowerTest, ADerivedFollowerCanHoldAtAWaypoint) {
    auto& f = Walker<HoldingFollower>();
    f.speed = 5;
    f.waypoints = {{Point({0, 0, 1}), "Sit", "Wave"}, {Point({0, 0, 3}), "", ""}};
    // The first point is reached after about 0.2 s; the rest of the second is spent holding, with
    // Sit called on arrival and Wave still pending.
    world.RunSeconds(1.0);
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"Sit"}));
    EXPECT_FALSE(f.inMove());
    EXPECT_NEAR(f.transform().position().z, 1.0f, 1e-4f);
    f.release = true;
    // The next point is 2 m off, about 0.4 s away, so the follower is still moving after 0.1 s.
    world.RunSeconds(0.1);
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"Sit", "Wave"}));
    EXPECT_TRUE(f.inMove());
}

}  // namespace
