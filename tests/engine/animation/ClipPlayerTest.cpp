/*
 * Checks how a ClipPlayer starts, stops, ends and restarts its clip by reading the height of the
 * child it moves. The clip rises 1 m in 1 s, so the height equals the clip time and n frames from
 * the start give n / 60. A Rig brings its own world, and tests call Play, Stop or setEnabled
 * between runs of frames.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/app/Log.h"
#include "support/World.h"

#include <gtest/gtest.h>

using engine::AnimationClip;
using engine::ClipPlayer;
using engine::GameObject;
using engine::Transform;
using engine::TransformTrack;
using engine::Vec3;

namespace {

// A barrier lamp: the "Lampu" child rises 1 m over 1 s.
AnimationClip Rise(bool loop) {
    AnimationClip c;
    c.name = "Naik";
    c.length = 1.0f;
    c.loop = loop;
    TransformTrack t;
    t.path = "Lampu";
    t.position = {{0, {0, 0, 0}}, {1, {0, 1, 0}}};
    c.tracks.push_back(t);
    return c;
}

struct Rig {
    test::World world;
    Transform* lamp = nullptr;
    ClipPlayer* player = nullptr;

    Rig(bool loop, bool playOnEnable) {
        GameObject& barrier = world.Object("Palang");
        lamp = &world.Object("Lampu", {}, &barrier.transform()).transform();
        // Added inactive so the fields are in place before OnEnable, as a scene file sets them.
        barrier.SetActive(false);
        player = &barrier.AddComponent<ClipPlayer>();
        player->clip = Rise(loop);
        player->playOnEnable = playOnEnable;
        barrier.SetActive(true);
    }
    float height() const { return lamp->localPosition().y; }
};

TEST(ClipPlayer, PlaysOnEnableOnceToTheEndOrRoundAndRoundWhenLooped) {
    struct Case {
        bool loop;
        float heightAt1_25s;
        bool playingAfter;
    };
    const Case cases[] = {{false, 1.0f, false}, {true, 0.25f, true}};
    for (const Case& c : cases) {
        Rig rig(c.loop, true);
        rig.world.RunFrames(30);
        EXPECT_NEAR(rig.height(), 0.5f, 1e-3f) << (c.loop ? "looped" : "once");
        EXPECT_TRUE(rig.player->isPlaying());
        // 30 + 45 frames are 1.25 s: played once, the lamp stays at 1; looped, it wraps round to
        // 0.25.
        rig.world.RunFrames(45);
        EXPECT_NEAR(rig.height(), c.heightAt1_25s, 1e-3f) << (c.loop ? "looped" : "once");
        EXPECT_EQ(rig.player->isPlaying(), c.playingAfter) << (c.loop ? "looped" : "once");
    }
}

TEST(ClipPlayer, StopHoldsThePoseAndPlayStartsOver) {
    Rig rig(true, true);
    rig.world.RunFrames(24);
    rig.player->Stop();
    rig.world.RunFrames(20);
    // The 24 frames before Stop give 0.4, and the 20 after it add nothing.
    EXPECT_NEAR(rig.height(), 0.4f, 1e-3f);
    EXPECT_FALSE(rig.player->isPlaying());

    rig.player->Play();
    rig.world.RunFrames(6);
    // 6 frames from zero. Had Play resumed from the held pose, the height would be 0.5.
    EXPECT_NEAR(rig.height(), 0.1f, 1e-3f);
}

TEST(ClipPlayer, WaitsForPlayWhenNotSetToPlayOnEnable) {
    Rig rig(false, false);
    rig.world.RunFrames(30);
    // Exact equality works because nothing has moved the lamp from where it was created.
    EXPECT_EQ(rig.height(), 0.0f);
    EXPECT_FALSE(rig.player->isPlaying());
    rig.player->Play();
    rig.world.RunFrames(30);
    EXPECT_NEAR(rig.height(), 0.5f, 1e-3f);
}

TEST(ClipPlayer, EnablingAgainStartsFromTheBeginning) {
    Rig rig(false, true);
    rig.world.RunFrames(90);
    ASSERT_FALSE(rig.player->isPlaying());
    rig.player->setEnabled(false);
    rig.player->setEnabled(true);
    // No frame has run since setEnabled(true), so the restart happens inside that call and does
    // not wait for the next update.
    EXPECT_TRUE(rig.player->isPlaying());
    rig.world.RunFrames(15);
    EXPECT_NEAR(rig.height(), 0.25f, 1e-3f);
}

}  // namespace
