// The railway crossing worked by its train: a line along z with the road across it at z = 0,
// the close marker 150 m north and the open marker 150 m south, and a 40 m train shuttling
// between the line's ends. A forward run goes south.
#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "support/World.h"
#include "traffic/KAManager.h"
#include "traffic/KeretaApi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;

namespace {

constexpr float kMarker = 150.0f;    // m from the road to each marker
constexpr float kTrainLength = 40.0f;
constexpr float kStopLine = 7.0f;    // the road traffic's stop markers, m each side of the track
constexpr float kEnd = 300.0f;       // the line's ends, m from the road (train centre)

engine::AnimationClip Swing(const char* name, float from, float to) {
    engine::AnimationClip c;
    c.name = name;
    c.length = 4.0f;
    engine::TransformTrack t;
    t.rotation = {{0.0f, {0, 0, from}}, {4.0f, {0, 0, to}}};
    c.tracks.push_back(std::move(t));
    return c;
}

GameObject& Marker(test::World& world, const char* tag, float z, engine::Transform* parent) {
    GameObject& m = world.Object(tag, {0, 2, z}, parent);
    m.setTag(tag);
    auto& box = m.AddComponent<engine::BoxCollider>();
    box.setSize({6, 4, 6});
    box.setIsTrigger(true);
    return m;
}

struct Line {
    explicit Line(test::World& w) : world(w) {
        crossing = &world.Object("Perlintasan");
        world.Object("Rel", {}, &crossing->transform());
        for (const char* name : {"PalangKiri", "PalangKanan"}) {
            GameObject& arm = world.Object(name, {0, 1, 0}, &crossing->transform());
            auto& anim = arm.AddComponent<engine::AnimationController>();
            anim.states.push_back(Swing("KAclose", 80, 0));
            anim.states.push_back(Swing("KAopen", 0, 80));
            arms.push_back(&anim);
        }
        bellClip = engine::SoundClip::FromSamples(std::vector<std::int16_t>(8000), 1, 8000, "bell");
        bell = &arms[0]->gameObject().AddComponent<engine::SoundSource>();
        bell->clip = bellClip.get();
        bell->loop = true;
        bell->playOnEnable = false;
        sensor = &world.Object("Sensor", {}, &crossing->transform());
        for (float side : {-1.0f, 1.0f}) {
            GameObject& stop = world.Object("StopMarker", {side * 5, 1.25f, side * kStopLine}, &sensor->transform());
            stop.setTag("LampuMerah");
            stop.AddComponent<engine::BoxCollider>().setIsTrigger(true);
        }
        sensor->SetActive(false);
        Marker(world, "KAclose", kMarker, &crossing->transform());
        Marker(world, "KAopen", -kMarker, &crossing->transform());
    }

    // The train with its centre at `z`, running south (forward) or north.
    void Train(float z, bool south) {
        train = &world.Object("Kereta", {0, 2, z});
        auto& body = train->AddComponent<engine::RigidBody>();
        body.setIsKinematic(true);
        body.setUseGravity(false);
        train->AddComponent<engine::BoxCollider>().setSize({3, 3, kTrainLength});
        ka = &train->AddComponent<KAManager>();
        run = &train->AddComponent<KeretaApi>();
        run->Ujung1 = {0, 2, kEnd};
        run->Ujung2 = {0, 2, -kEnd};
        run->menujuUjung2 = south;
        run->kecepatanMaks = 16;
        run->percepatan = 0.8f;
        run->waktuTunggu = 3;
    }

    float z() const { return train->transform().position().z; }
    bool onRoad() const { return std::abs(z()) < kTrainLength * 0.5f + kStopLine; }
    bool closed() const { return sensor->activeSelf(); }
    bool armsDown() const {
        for (auto* a : arms) {
            if (a->currentStateName() != "KAclose" || a->normalizedTime() < 1.0f) return false;
        }
        return true;
    }

    // Runs until the train has crossed the road `passes` times and stands at an end again.
    // Every frame the train is on the road after coming from beyond a marker, the crossing
    // must be closed with its arms down; the counts of closings and openings are kept.
    void Run(int passes, bool checkFirstPass = true) {
        int crossed = 0;
        bool wasOn = false, wasClosed = closed();
        bool fromBeyond = checkFirstPass && std::abs(z()) > kMarker + kTrainLength * 0.5f;
        for (int frame = 0; frame < 60 * 400; ++frame) {
            world.RunFrames(1);
            const bool on = onRoad();
            if (on && fromBeyond) {
                ASSERT_TRUE(closed()) << "open with the train on the road at z " << z();
                ASSERT_TRUE(armsDown()) << "arms still moving with the train on the road at z " << z();
                ASSERT_TRUE(bell->isPlaying());
            }
            if (wasOn && !on) ++crossed;
            if (closed() != wasClosed) (closed() ? closings : openings)++;
            wasOn = on;
            wasClosed = closed();
            if (std::abs(z()) > kMarker + kTrainLength * 0.5f) fromBeyond = true;
            if (crossed == passes && run->tunggu > 0) return;
        }
        FAIL() << "the train did not make " << passes << " passes";
    }

    test::World& world;
    GameObject* crossing = nullptr;
    GameObject* sensor = nullptr;
    GameObject* train = nullptr;
    std::vector<engine::AnimationController*> arms;
    std::unique_ptr<engine::SoundClip> bellClip;
    engine::SoundSource* bell = nullptr;
    KAManager* ka = nullptr;
    KeretaApi* run = nullptr;
    int closings = 0, openings = 0;
};

}  // namespace

TEST(Crossing, TheShuttlingTrainClosesItBeforeTheRoadAndOpensItAfterInBothDirections) {
    test::World world;
    Line line(world);
    line.Train(kEnd, true);

    line.Run(1);
    EXPECT_EQ(line.closings, 1);
    EXPECT_EQ(line.openings, 1);
    EXPECT_FALSE(line.closed());
    EXPECT_FALSE(line.bell->isPlaying());
    EXPECT_EQ(line.arms[1]->currentStateName(), "KAopen");
    EXPECT_FALSE(line.ka->Maju) << "left the open marker: running back";
    EXPECT_EQ(line.ka->Parent, line.crossing);
    EXPECT_EQ(line.ka->Palang1, &line.arms[0]->gameObject());
    EXPECT_EQ(line.ka->Sensor, line.sensor);
    EXPECT_EQ(line.ka->audioSource, line.bell);

    // Back north: closed at the open marker, opened at the close marker.
    line.Run(1);
    EXPECT_EQ(line.closings, 2);
    EXPECT_EQ(line.openings, 2);
    EXPECT_FALSE(line.closed());
    EXPECT_TRUE(line.ka->Maju);
}

TEST(Crossing, ATrainThatMeetsAMarkerFirstFromTheWrongSideWorksItsOwnCrossingSafely) {
    struct Case {
        const char* what;
        float start;
        bool south;
        int passes;              // road crossings to run
        bool firstPassChecked;   // it comes from beyond a marker before its first pass
    };
    const Case cases[] = {
        // Past the road, leaving: the open marker opens what is open; on the way back it
        // closes at the open marker and opens at the close marker.
        {"between the markers, leaving southward", -60, true, 1, true},
        // Before the road but past the close marker: it meets no marker before this pass,
        // so nothing can close in time for it; afterward it runs as it should.
        {"between the markers, toward the road", 60, true, 2, false},
        // Its first marker is the open one, met toward the road: running backward, so it
        // closes there.
        {"running backward first", -kEnd, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        Line line(world);
        line.Train(c.start, c.south);
        line.Run(c.passes, c.firstPassChecked);
        EXPECT_EQ(line.closings, 1);
        EXPECT_EQ(line.openings, 1);
        EXPECT_FALSE(line.closed());
        EXPECT_EQ(line.ka->Parent, line.crossing);
        EXPECT_TRUE(test::ErrorLines().empty());
    }
}

TEST(Crossing, AMarkerWithoutACrossingIsIgnored) {
    test::World world;
    Line line(world);
    Marker(world, "KAclose", 250, nullptr);   // at the root: it names no crossing
    line.Train(kEnd, true);
    world.RunUntil([&] { return line.z() < 200; }, 60);
    EXPECT_FALSE(line.closed());
    EXPECT_EQ(line.ka->Parent, nullptr);
    line.Run(1);
    EXPECT_EQ(line.closings, 1);
    EXPECT_EQ(line.openings, 1);
}
