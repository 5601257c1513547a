// Trigger zones: enter, a stay every step, exit; exits when the zone or the body leaves by
// any road (moved away, deactivated, disabled, destroyed); events reach both objects.
#include "PhysicsFixture.h"

#include "engine/app/MainLoop.h"
#include "engine/scene/World.h"

#include <functional>

using namespace engine;
using physics_test::EventLog;

namespace {

class TriggerTest : public physics_test::PhysicsTest {
public:
    // A 2 m trigger cube at the origin and a floating 0.5 m body inside or beside it.
    void Build(Vec3 bodyAt = {0, 0, 0}) {
        zone = &Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
        zoneLog = &zone->gameObject().AddComponent<EventLog>();
        body = &Body("Car", bodyAt, {0.5f, 0.5f, 0.5f});
        body->setUseGravity(false);
        bodyLog = &body->gameObject().AddComponent<EventLog>();
    }
    BoxCollider* zone = nullptr;
    RigidBody* body = nullptr;
    EventLog* zoneLog = nullptr;
    EventLog* bodyLog = nullptr;
};

TEST_F(TriggerTest, BodyPassingThroughGetsOneEnterAStayEveryStepAndOneExit) {
    Build({-5, 0, 0});
    body->setVelocity({5, 0, 0});
    world.RunSeconds(3.0);

    for (EventLog* log : {zoneLog, bodyLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->exits, 1);
        // A stay in every step from the entering one up to (not including) the leaving one.
        EXPECT_EQ(static_cast<std::uint64_t>(log->stays), log->exitStep - log->enterStep);
    }
    // 2.5 m of overlap (2 m zone + 0.5 m body) at 5 m/s is 0.5 s: 25 steps of 0.02 s.
    EXPECT_NEAR(static_cast<double>(zoneLog->stays), 25.0, 1.0);
    EXPECT_EQ(zoneLog->others.front(), body->gameObject().GetComponent<BoxCollider>());
    EXPECT_EQ(bodyLog->others.front(), zone);
}

TEST_F(TriggerTest, MovingTheZoneTenUnitsDownEndsTheOverlapAtTheNextStep) {
    Build();
    world.RunFrames(100);   // the body falls asleep inside the zone: overlaps must persist
    ASSERT_EQ(zoneLog->enters, 1);
    ASSERT_EQ(zoneLog->exits, 0);
    EXPECT_GE(zoneLog->stays, 99);

    zone->transform().setPosition({0, -10, 0});
    world.RunFrames(1);
    EXPECT_EQ(zoneLog->exits, 1);
    EXPECT_EQ(bodyLog->exits, 1);
    const int stays = zoneLog->stays;
    world.RunFrames(20);
    EXPECT_EQ(zoneLog->stays, stays);
    EXPECT_EQ(zoneLog->enters, 1);

    // And back up: a fresh enter.
    zone->transform().setPosition({0, 0, 0});
    world.RunFrames(1);
    EXPECT_EQ(bodyLog->enters, 2);
}

TEST_F(TriggerTest, TheSideThatStaysGetsAnExitWhenTheOtherGoesAway) {
    struct Case {
        const char* name;
        bool zoneGoes;   // which side goes away; the other one is checked
        std::function<void(TriggerTest&)> leave;
    };
    const Case cases[] = {
        {"zone deactivated", true, [](TriggerTest& t) { t.zone->gameObject().SetActive(false); }},
        {"zone collider disabled", true, [](TriggerTest& t) { t.zone->setEnabled(false); }},
        {"zone destroyed", true, [](TriggerTest& t) { Destroy(&t.zone->gameObject()); }},
        {"zone destroyed now", true, [](TriggerTest& t) { DestroyNow(&t.zone->gameObject()); }},
        {"body deactivated", false, [](TriggerTest& t) { t.body->gameObject().SetActive(false); }},
        {"body destroyed", false, [](TriggerTest& t) { Destroy(&t.body->gameObject()); }},
        {"body teleported away", false, [](TriggerTest& t) { t.body->Teleport({0, 50, 0}, Quat(1, 0, 0, 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainLoop::Shutdown();
        Build();
        world.RunFrames(3);
        ASSERT_EQ(zoneLog->enters, 1);
        EventLog* stays = c.zoneGoes ? bodyLog : zoneLog;
        c.leave(*this);
        world.RunFrames(1);
        EXPECT_EQ(stays->exits, 1);
        const int before = stays->stays;
        world.RunFrames(5);
        EXPECT_EQ(stays->stays, before);
        EXPECT_EQ(stays->exits, 1);
    }
}

TEST_F(TriggerTest, EventsReachTheZoneTheChildColliderAndTheBodyObject) {
    zone = &Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    zoneLog = &zone->gameObject().AddComponent<EventLog>();
    GameObject& car = world.Object("Car", {0, 0, -6});
    car.setTag("Player");
    auto& rb = car.AddComponent<RigidBody>();
    rb.setUseGravity(false);
    auto& carLog = car.AddComponent<EventLog>();
    GameObject& bumper = world.Object("Bumper", {0, 0, 1}, &car.transform());
    auto& bumperBox = bumper.AddComponent<BoxCollider>();
    auto& bumperLog = bumper.AddComponent<EventLog>();
    rb.setVelocity({0, 0, 5});
    world.RunSeconds(1.2);

    ASSERT_EQ(zoneLog->enters, 1);
    Collider& other = *zoneLog->others.front();
    EXPECT_EQ(&other, &bumperBox);
    EXPECT_EQ(other.attachedRigidbody(), &rb);
    EXPECT_EQ(other.transform().parent(), &car.transform());
    EXPECT_TRUE(other.attachedRigidbody()->gameObject().CompareTag("Player"));
    for (EventLog* log : {&carLog, &bumperLog}) {
        ASSERT_EQ(log->enters, 1);
        EXPECT_EQ(log->others.front(), zone);
        EXPECT_EQ(log->stays, zoneLog->stays);
    }
}

TEST_F(TriggerTest, TriggerRidingOnABodyFollowsItAndSkipsItsOwnBody) {
    // A sensor under a moving body: it must not see its own body, and must find the wall.
    GameObject& car = world.Object("Car", {0, 0.5f, -10});
    auto& rb = car.AddComponent<RigidBody>();
    rb.setUseGravity(false);
    car.AddComponent<BoxCollider>();
    GameObject& sensor = world.Object("Sensor", {0, 0, 1}, &car.transform());
    auto& sensorBox = sensor.AddComponent<BoxCollider>();
    sensorBox.setIsTrigger(true);
    auto& sensorLog = sensor.AddComponent<EventLog>();
    auto& wall = Box("Wall", {0, 0.5f, 0}, {4, 4, 0.5f});
    auto& wallLog = wall.gameObject().AddComponent<EventLog>();
    world.RunFrames(5);
    EXPECT_EQ(sensorLog.enters, 0);

    rb.setVelocity({0, 0, 10});
    world.RunSeconds(0.88);   // the sensor reaches the wall after 0.825 s, the car's box after 0.925 s
    ASSERT_EQ(sensorLog.enters, 1);
    EXPECT_EQ(sensorLog.others.front(), &wall);
    EXPECT_EQ(wallLog.others.front(), &sensorBox);
    EXPECT_EQ(sensorBox.attachedRigidbody(), &rb);
}

}  // namespace
