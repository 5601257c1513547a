// The AI driver: what its obstacle rays stop for, the speed command and its horizontal cap,
// steering angles with a zero direction, advancing along the lane, and the rules that give a
// car back to the pool (far away, off course, standing, overturned, end of path, held by a
// vehicle too long).
#include "traffic/TrafficFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/WheelCollider.h"
#include "traffic/CarAIController.h"
#include "traffic/MovePath.h"
#include "traffic/ObjectPooler.h"
#include "traffic/TrafficManager.h"
#include "vehicle/CarWheels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using engine::GameObject;
using engine::Vec3;
using traffic_test::Line;

namespace {

class DriverTest : public traffic_test::TrafficTest {
protected:
    DriverTest() {
        Ground();
        WriteCar("Traffic/Sedan");
        pool = &Pool(4);
        player = &Player({40, 0, 0});   // beside the road, out of every ray
    }

    // A one-lane path along +z, 20 m between points; its own spawner is switched off, so
    // only the cars a test places drive on it.
    TrafficManager& Road(bool loop = false, int points = 21) {
        TrafficManager& path = Path({Line({0, 0, 0}, points, 20), 1, 2, loop});
        path.setEnabled(false);
        return path;
    }

    CarAIController& Car(TrafficManager& path, int column, float speed = 15) {
        CarAIController* d = path.PlaceCar(0, column, false, TrafficManager::SpeedClass::Mid);
        EXPECT_NE(d, nullptr);
        d->moveSpeed = speed;
        return *d;
    }

    // A box across the lane `ahead` metres in front of the driver's ray origin, tagged
    // `tag`; vehicles get a body moving along +z at `speed`, markers are triggers.
    GameObject& Obstacle(const CarAIController& d, const std::string& tag, float ahead, float speed = 0) {
        GameObject& o = world.Object("Obstacle-" + tag, {0, 0, d.fwdVector.z + ahead + 0.5f});
        o.setTag(tag);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.setSize({3, 2, 1});
        box.setCenter({0, 1, 0});
        if (tag == "LampuMerah") {
            box.setIsTrigger(true);
        } else {
            auto& body = o.AddComponent<engine::RigidBody>();
            body.setUseGravity(false);
            body.setVelocity({0, 0, speed});
        }
        return o;
    }

    // By the car's object: a driver that gave its car back is destroyed at the end of that frame.
    bool HandedOut(const GameObject& car) const { return pool->IsHandedOut("Car1", &car); }

    Kavra::ObjectPooler* pool = nullptr;
    GameObject* player = nullptr;
};

// What stands ahead of a car rolling at 10 m/s, and whether it stops for it.
struct ObstacleCase {
    const char* name;
    const char* tag;
    float ahead;    // m from the ray origin
    float speed;    // m/s of the obstacle along the car's way
    bool stops;
};

class ObstacleTable : public DriverTest, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(ObstacleTable, StopsForWhatTheRaysSee) {
    const ObstacleCase& c = GetParam();
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1);
    world.RunFrames(1);
    d.SetRayOrigins();
    Obstacle(d, c.tag, c.ahead, c.speed);
    d.rigbody->setVelocity({0, 0, 10});
    d.PushRay();
    EXPECT_EQ(d.TEMP_STOP(), c.stops);
}

std::string ObstacleName(const ::testing::TestParamInfo<ObstacleCase>& param) { return param.param.name; }
INSTANTIATE_TEST_SUITE_P(Obstacles, ObstacleTable,
                         ::testing::Values(ObstacleCase{"SlowerCarTenMetresAheadStops", "Car", 10, 5, true},
                                           ObstacleCase{"FasterCarTenMetresAheadDoesNot", "Car", 10, 15, false},
                                           ObstacleCase{"AnyVehicleNearerThanFiveMetresStops", "Car", 3, 15, true},
                                           ObstacleCase{"ThePlayersVehicleStandingAheadStops", "Player", 10, 0, true},
                                           ObstacleCase{"ATrailerIsAVehicle", "Trailer", 10, 0, true},
                                           ObstacleCase{"ARedLampWithin15MetresStops", "LampuMerah", 14, 0, true},
                                           ObstacleCase{"ARedLampBeyond15MetresIsNotSeen", "LampuMerah", 16, 0, false},
                                           ObstacleCase{"AnythingElseDoesNotStop", "Untagged", 10, 0, false}),
                         ObstacleName);

TEST_F(DriverTest, AHiddenRedLampReleasesTheCarOnTheNextTick) {
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1);
    world.RunFrames(1);
    d.SetRayOrigins();
    GameObject& lamp = Obstacle(d, "LampuMerah", 12);
    world.RunFrames(1);
    EXPECT_TRUE(d.TEMP_STOP());
    lamp.SetActive(false);
    world.RunFrames(1);
    EXPECT_FALSE(d.TEMP_STOP());
}

TEST_F(DriverTest, SpeedCommandEasesToExactlyZeroAndTheCapLeavesTheVerticalAlone) {
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1, 10);
    world.RunFrames(1);
    d.curMoveSpeed = 10;
    d.rigbody->setVelocity({0, -5, 30});
    d.Drive();
    EXPECT_NEAR(d.rigbody->velocity().z, 10, 1e-4f);
    EXPECT_NEAR(d.rigbody->velocity().y, -5, 1e-4f);   // falling is not capped
    d.rigbody->setVelocity({3, -5, 6});                   // under the cap: untouched
    d.Drive();
    EXPECT_NEAR(d.rigbody->velocity().x, 3, 1e-4f);
    EXPECT_NEAR(d.rigbody->velocity().z, 6, 1e-4f);

    d.tempStop = true;
    d.curMoveSpeed = 0.21f;
    d.Drive();   // 4 % of the way to 0: 0.2016, not yet below 0.2
    EXPECT_GT(d.curMoveSpeed, 0.2f);
    d.Drive();
    EXPECT_EQ(d.curMoveSpeed, 0.0f);
    EXPECT_EQ(glm::length(engine::Vec3(d.rigbody->velocity().x, 0, d.rigbody->velocity().z)), 0.0f);
}

TEST_F(DriverTest, AnglesOfAZeroDirectionAreZero) {
    const Vec3 up{0, 1, 0}, ahead{0, 0, 1};
    EXPECT_NEAR(CarAIController::AngleSigned(ahead, {1, 0, 0}, up), 90, 1e-3f);   // right is positive
    EXPECT_NEAR(CarAIController::AngleSigned(ahead, {-1, 0, 0}, up), -90, 1e-3f);
    EXPECT_EQ(CarAIController::AngleSigned(ahead, Vec3(0), up), 0.0f);
    EXPECT_EQ(CarAIController::AngleSigned(Vec3(0), ahead, up), 0.0f);

    // A target on the car itself steers straight, with no NaN reaching the wheels.
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1);
    world.RunFrames(1);
    d.movePath->finishPos = d.transform().position();
    d.Drive();
    for (engine::WheelCollider* w : d.GetComponent<CarWheels>()->WheelColliders) EXPECT_EQ(w->steerAngle(), 0.0f);
}

// Arrival at the last point in the car's direction: the end of an open path gives the car
// back, a closed path goes round.
TEST_F(DriverTest, TheEndOfAnOpenPathGivesTheCarBackAClosedOneGoesRound) {
    for (bool loop : {false, true}) {
        TrafficManager& road = Road(loop, 3);   // points at z = 0, 20, 40
        CarAIController& d = Car(road, 2);
        ASSERT_EQ(d.movePath->targetPoint, 3);
        d.rigbody->Teleport({0, 0, 35}, engine::Quat(1, 0, 0, 0));
        d.GetPath();
        EXPECT_EQ(d.discarded(), !loop) << loop;
        if (loop) {
            EXPECT_EQ(d.movePath->targetPoint, 0);
            EXPECT_EQ(d.movePath->finishPos, road.getStartPoint(0));
        }
        world.RunFrames(1);
    }
}

TEST_F(DriverTest, ABackwardCarAtTheFirstPointTargetsItThenTheEndCopyThenLeaves) {
    TrafficManager& road = Road(false, 3);
    CarAIController* d = road.PlaceCar(0, 1, false, TrafficManager::SpeedClass::Mid);
    ASSERT_NE(d, nullptr);
    d->movePath->forward = false;   // as lane 1 would be
    d->movePath->InitStartPosition(0, 1, false, false);
    EXPECT_EQ(d->movePath->targetPoint, 1);
    d->GetPath();
    EXPECT_EQ(d->movePath->targetPoint, 0);
    EXPECT_FALSE(d->discarded());
    d->GetPath();
    EXPECT_TRUE(d->discarded());
}

TEST_F(DriverTest, NoBendBrakingBeforeTheNextPointIsKnown) {
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1);
    d.movePath->finishPos = d.transform().position() + Vec3(0, 0, 5);   // near, straight ahead
    d.maxAngleToMoveBreak = 0;   // any angle would latch it
    d.GetPath();
    EXPECT_FALSE(d.moveBrake);
}

TEST_F(DriverTest, FarFromThePlayerGoesBackAtOnce) {
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1);
    GameObject& dCar = d.gameObject();
    player->transform().setPosition({0, 0, 499});
    world.RunFrames(1);
    EXPECT_TRUE(HandedOut(dCar));
    player->transform().setPosition({0, 0, -501});
    world.RunFrames(1);
    EXPECT_FALSE(HandedOut(dCar));
    EXPECT_FALSE(dCar.activeSelf());
}

TEST_F(DriverTest, StandingWithoutAReasonGoesBackAfterFiveSeconds) {
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1, 0);   // no cruise speed: it never moves
    GameObject& dCar = d.gameObject();
    world.RunSeconds(4.9);
    EXPECT_TRUE(HandedOut(dCar));
    world.RunSeconds(0.3);
    EXPECT_FALSE(HandedOut(dCar));
}

TEST_F(DriverTest, WaitingAtARedLampIsNeverStanding) {
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1);
    GameObject& dCar = d.gameObject();
    world.RunFrames(1);
    d.SetRayOrigins();
    Obstacle(d, "LampuMerah", 8);
    world.RunSeconds(40);
    EXPECT_TRUE(HandedOut(dCar));
    EXPECT_TRUE(d.TEMP_STOP());
    EXPECT_LT(glm::length(d.rigbody->velocity()), 0.5f);
}

TEST_F(DriverTest, PointingAwayFromTheTargetGoesBackAfterTenSeconds) {
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1);
    GameObject& dCar = d.gameObject();
    world.RunFrames(1);
    d.SetRayOrigins();
    Obstacle(d, "LampuMerah", 8);   // it stands, so only the heading rule can act
    d.movePath->finishPos = d.transform().position() - Vec3(0, 0, 50);
    world.RunSeconds(9.8);
    EXPECT_TRUE(HandedOut(dCar));
    world.RunSeconds(0.4);
    EXPECT_FALSE(HandedOut(dCar));
}

// Wheels off the ground, with the car held at a red lamp so that only the overturn rule can
// act: three wheels down is still upright.
TEST_F(DriverTest, FewerThanThreeWheelsDownForFiveSecondsGoesBack) {
    for (int lifted : {1, 2}) {
        TrafficManager& road = Road();
        CarAIController& d = Car(road, 1);
        GameObject& dCar = d.gameObject();
        world.RunFrames(1);
        d.SetRayOrigins();
        GameObject& lamp = Obstacle(d, "LampuMerah", 8);
        world.RunSeconds(1);
        CarWheels& wheels = *d.GetComponent<CarWheels>();
        for (int i = 0; i < lifted; ++i) wheels.WheelColliders[static_cast<std::size_t>(i)]->setEnabled(false);
        world.RunSeconds(4.9);
        EXPECT_TRUE(HandedOut(dCar)) << lifted;
        world.RunSeconds(0.3);
        EXPECT_EQ(HandedOut(dCar), lifted == 1) << lifted;
        for (int i = 0; i < lifted; ++i) wheels.WheelColliders[static_cast<std::size_t>(i)]->setEnabled(true);
        if (HandedOut(dCar)) d.DiscardToPool();
        engine::DestroyNow(&lamp);
        world.RunFrames(1);
    }
}

TEST_F(DriverTest, HeldByAVehicleTooLongGoesBackButAQueueAtARedLampWaits) {
    TrafficManager& road = Road();
    // Behind the player's vehicle standing on the lane: it stops short and gives up in time.
    CarAIController& d = Car(road, 1);
    GameObject& dCar = d.gameObject();
    world.RunFrames(1);
    d.SetRayOrigins();
    player->transform().setPosition({0, 0, d.fwdVector.z + 25});
    const float playerZ = player->transform().position().z;
    world.RunSeconds(10);
    EXPECT_TRUE(d.TEMP_STOP());
    EXPECT_LT(d.transform().position().z + 2, playerZ - 2.5f);   // stopped before touching it
    world.RunSeconds(CarAIController::kHeldByVehicleLimit);
    EXPECT_FALSE(HandedOut(dCar));
    player->transform().setPosition({40, 0, 0});

    // Two cars queued at a red lamp: the second waits for the first as long as the lamp.
    CarAIController& front = Car(road, 4);
    GameObject& frontCar = front.gameObject();
    CarAIController& back = Car(road, 2);
    GameObject& backCar = back.gameObject();
    world.RunFrames(1);
    front.SetRayOrigins();
    Obstacle(front, "LampuMerah", 10);
    world.RunSeconds(CarAIController::kHeldByVehicleLimit + 20);
    EXPECT_TRUE(HandedOut(frontCar));
    EXPECT_TRUE(HandedOut(backCar));
    EXPECT_TRUE(back.TEMP_STOP());
    EXPECT_TRUE(back.WaitsForRedLamp());
}

TEST_F(DriverTest, GivesItselfBackOnlyOnce) {
    TrafficManager& road = Road();
    CarAIController& d = Car(road, 1);
    GameObject& car = d.gameObject();
    d.DiscardToPool();
    d.DiscardToPool();
    EXPECT_EQ(pool->poolDictionary["Car1"].size(), 4u);
    EXPECT_EQ(std::count(pool->poolDictionary["Car1"].begin(), pool->poolDictionary["Car1"].end(), &car), 1);
}

}  // namespace
