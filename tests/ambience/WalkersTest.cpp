// The people, cyclists and animals along the roads: which animation each plays as its path
// follower moves or stands, the pedestrian's sitting, the idlers' picks, and the follower's
// wait for a vehicle in its way.
#include "ambience/BicycleRun.h"
#include "ambience/CharacterWalk.h"
#include "ambience/IdleAnimal.h"
#include "ambience/SapiWalk.h"
#include "engine/animation/AnimationController.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "support/World.h"
#include "trips/WaypointMover.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

engine::AnimationClip Clip(const std::string& name, float length, bool loop) { return {name, length, loop, {}}; }

// A walker at the origin with an animator of the named states and a follower toward a point
// 20 m east (or with no way at all).
struct Walker {
    GameObject* self = nullptr;
    engine::AnimationController* anim = nullptr;
    WaypointMover* mover = nullptr;

    Walker(test::World& world, const std::vector<std::string>& states, bool hasWay) {
        self = &world.Object("Walker");
        anim = &self->AddComponent<engine::AnimationController>();
        for (const std::string& s : states) anim->states.push_back(Clip(s, s == "sit" ? 0.5f : 1.0f, s != "sit"));
        mover = &self->AddComponent<WaypointMover>();
        if (hasWay) mover->waypoints.push_back({&world.Object("Titik", {20, 0, 0}).transform(), "", ""});
    }
};

template <class W> void AddWalker(GameObject& o) { o.AddComponent<W>(); }

TEST(Walkers, PlayTheirStateForMovingAndStanding) {
    struct Case {
        const char* kind;
        void (*add)(GameObject&);
        const char* moving;
        const char* standing;
    };
    const Case cases[] = {{"CharacterWalk", AddWalker<CharacterWalk>, "walk", "idle1"},
                          {"SapiWalk", AddWalker<SapiWalk>, "walk", "eat"},
                          {"BicycleRun", AddWalker<BicycleRun>, "Take 001", "idle1"}};
    for (const Case& c : cases) {
        for (bool moving : {true, false}) {
            SCOPED_TRACE(std::string(c.kind) + (moving ? " moving" : " standing"));
            test::World world;
            Walker w(world, {"idle1", "walk", "eat", "Take 001", "run", "sit"}, moving);
            c.add(*w.self);
            world.RunFrames(5);
            EXPECT_EQ(w.anim->currentStateName(), moving ? c.moving : c.standing);
            if (moving) {
                // The walk carries on rather than starting over every frame.
                EXPECT_GT(w.anim->normalizedTime(), 0.05f);
                EXPECT_GT(w.self->transform().position().x, 0.05f);
            }
        }
    }
}

TEST(Walkers, SittingPedestrianStaysSeatedUntilTheAnimatorIsBackAtIdle) {
    test::World world;
    Walker w(world, {"idle1", "walk", "sit"}, true);
    auto& walk = w.self->AddComponent<CharacterWalk>();
    world.RunFrames(3);
    ASSERT_EQ(w.anim->currentStateName(), "walk");
    walk.Sit();
    // The sit plays out and holds its pose whether the follower moves or stops.
    world.RunSeconds(1.0);
    EXPECT_EQ(w.anim->currentStateName(), "sit");
    w.mover->setEnabled(false);
    world.RunSeconds(1.0);
    EXPECT_EQ(w.anim->currentStateName(), "sit");
    EXPECT_TRUE(walk.inSpecialAction);
    // The clip's end stands it up ("idle1"); from then on the stopped follower means idle.
    w.anim->Play("idle1");
    world.RunFrames(2);
    EXPECT_FALSE(walk.inSpecialAction);
    EXPECT_EQ(w.anim->currentStateName(), "idle1");
    w.mover->setEnabled(true);
    world.RunFrames(2);
    EXPECT_EQ(w.anim->currentStateName(), "walk");
}

TEST(Walkers, HilangHidesForGood) {
    test::World world;
    Walker w(world, {"idle1", "walk"}, true);
    auto& walk = w.self->AddComponent<CharacterWalk>();
    world.RunFrames(2);
    walk.Hilang();
    world.RunFrames(2);
    EXPECT_FALSE(w.self->activeSelf());
}

// The idler's picks: the state changes, the seconds between them and where each starts.
struct Pick {
    double at;
    std::string state;
    float startedAt;
};

std::vector<Pick> WatchIdler(const std::vector<std::string>& names, double seconds) {
    test::World world;
    GameObject& cow = world.Object("Sapi");
    auto& anim = cow.AddComponent<engine::AnimationController>();
    for (const char* n : {"eat", "look", "tail"}) anim.states.push_back(Clip(n, 2.0f, true));
    auto& idler = cow.AddComponent<CattleController>();
    idler.animNames = names;
    std::vector<Pick> picks;
    float lastTimer = -1;
    double t = 0;
    while (t < seconds) {
        world.RunFrames(1);
        t += world.frameSeconds();
        // A pick resets the timer to 3..5 s: it jumps up.
        if (idler.timer > lastTimer + 0.5f) picks.push_back({t, anim.currentStateName(), anim.normalizedTime()});
        lastTimer = idler.timer;
    }
    return picks;
}

TEST(Idlers, PickEveryThreeToFiveSecondsFromARandomPoint) {
    IdleAnimal::Random().seed(7);
    const std::vector<Pick> one = WatchIdler({"eat"}, 60.0);
    ASSERT_GE(one.size(), 12u);
    ASSERT_LE(one.size(), 21u);
    std::set<int> starts;
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].state, "eat");
        const float start = one[i].startedAt - std::floor(one[i].startedAt);
        starts.insert(static_cast<int>(start * 10));
        if (i > 0) {
            const double gap = one[i].at - one[i - 1].at;
            EXPECT_GE(gap, 3.0 - 0.05) << "pick " << i;
            EXPECT_LE(gap, 5.0 + 0.05) << "pick " << i;
        }
    }
    // A single state is entered again each time, from a fresh point of it.
    EXPECT_GE(starts.size(), 4u);

    const std::vector<Pick> three = WatchIdler({"eat", "look", "tail"}, 90.0);
    std::set<std::string> seen;
    for (const Pick& p : three) seen.insert(p.state);
    EXPECT_EQ(seen, (std::set<std::string>{"eat", "look", "tail"}));
}

TEST(Idlers, NoNamesOrAnUnknownNameOnlyKeepsTime) {
    test::World world;
    GameObject& goat = world.Object("Kambing");
    auto& anim = goat.AddComponent<engine::AnimationController>();
    anim.states.push_back(Clip("eat", 1.0f, true));
    auto& idler = goat.AddComponent<GoatController>();
    world.RunSeconds(10.0);
    EXPECT_EQ(anim.currentStateName(), "");
    EXPECT_GE(idler.timer, 0.0f);
    idler.animNames = {"fly"};
    world.RunSeconds(10.0);
    EXPECT_EQ(anim.currentStateName(), "");
}

TEST(Idlers, SetTargetTurnsAboutTheVerticalOnly) {
    test::World world;
    GameObject& hen = world.Object("Ayam", {0, 1, 0});
    auto& idler = hen.AddComponent<ChickenController>();
    idler.SetTarget({5, 10, 5});
    const Vec3 f = hen.transform().forward();
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-4f);
}

// A vehicle standing near a walker on its way east from the origin: a 2 × 1.5 × 4.5 m box
// facing +z, placed by the gap between the walker and the vehicle's near side.
TEST(WalkersWait, ForAVehicleWithinThreeMetresAhead) {
    struct Case {
        const char* what;
        const char* tag;
        float gapAhead;   // m from the walker to the vehicle's west side (negative: behind)
        float across;     // m the vehicle stands north of the walker's line
        bool active;
        bool waits;
        float stopsAt;    // m east where a waiting walker stands: 3 m and its half width short
    };
    const Case cases[] = {
        {"the player's vehicle 2 m ahead", "Player", 2.0f, 0.0f, true, true, 0.0f},
        {"a traffic car 1 m ahead, its corner on the line", "Car", 1.0f, 2.5f, true, true, 0.0f},
        {"a traffic car 6 m ahead: walks up to it", "Car", 6.0f, 0.0f, true, true, 2.65f},
        {"a car just behind", "Car", -3.5f, 0.0f, true, false, 0.0f},
        {"a car beside the way", "Car", 1.0f, 3.5f, true, false, 0.0f},
        {"a car back in the pool", "Car", 2.0f, 0.0f, false, false, 0.0f},
        {"a parked box that is no vehicle", "Untagged", 2.0f, 0.0f, true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        Walker w(world, {"idle1", "walk"}, true);
        w.mover->tungguKendaraan = true;
        GameObject& car = world.Object("Mobil", {c.gapAhead + 1.0f, 0.0f, c.across});
        car.setTag(c.tag);
        auto& body = car.AddComponent<engine::BoxCollider>();
        body.setCenter({0, 0.75f, 0});
        body.setSize({2.0f, 1.5f, 4.5f});
        car.SetActive(c.active);
        world.RunSeconds(3.0);
        EXPECT_EQ(w.mover->waitingForVehicle(), c.waits);
        EXPECT_EQ(w.mover->inMove(), !c.waits);
        if (c.waits) {
            EXPECT_NEAR(w.self->transform().position().x, c.stopsAt, 0.03f);
            // It drives off north: the walker goes on.
            car.transform().setPosition({c.gapAhead + 1.0f, 0.0f, 12.0f});
            world.RunFrames(3);
            EXPECT_FALSE(w.mover->waitingForVehicle());
            EXPECT_TRUE(w.mover->inMove());
        } else {
            EXPECT_GT(w.self->transform().position().x, 4.0f);
        }
    }
}

TEST(WalkersWait, PassengersWalkOnToTheirVehicle) {
    test::World world;
    Walker w(world, {"idle1", "walk"}, true);
    GameObject& bus = world.Object("Bus", {2.0f, 0.0f, 0.0f});
    bus.setTag("Player");
    bus.AddComponent<engine::BoxCollider>().setSize({2.0f, 3.0f, 10.0f});
    world.RunSeconds(1.0);
    EXPECT_FALSE(w.mover->waitingForVehicle());
    EXPECT_GT(w.self->transform().position().x, 1.0f);
}

}  // namespace
