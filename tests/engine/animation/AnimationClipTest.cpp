/*
 * Checks how keyframes become positions and rotations at a given time, how playback time is mapped
 * into a clip's length, and how a clip with faulty data is repaired before use. The sampling and
 * time tests run tables of cases through functions that depend only on their arguments. The repair
 * test also reads the engine's log history, which is shared state, so it clears the history before
 * each call it measures.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/app/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::AnimationClip;
using engine::Keyframe;
using engine::Quat;
using engine::Vec3;

namespace {

// Reads the whole history in its stored order, so a caller must clear it first to see just its own
// warnings.
std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const engine::LogLine& line : engine::Log::History()) {
        if (line.level == engine::LogLevel::Warning) out.push_back(line.text);
    }
    return out;
}

TEST(SampleKeys, StraightLinesBetweenKeysAndHoldsBeyondTheEnds) {
    // A key list with uneven gaps and a step (two keys at 4 s) at the end.
    const std::vector<Keyframe> keys = {
        {0.0f, {0, 0, 0}}, {1.0f, {2, 0, 0}}, {3.0f, {2, 4, 0}}, {4.0f, {2, 4, 0}}, {4.0f, {9, 9, 9}}};
    struct Case {
        float seconds;
        Vec3 expected;
    };
    // Worked example: 2.5 s lies three quarters into the gap from 1 s to 3 s, so y is 0.75 * 4 =
    // 3.
    const Case cases[] = {
        {-1.0f, {0, 0, 0}},     // before the first key: its value
        {0.0f, {0, 0, 0}},
        {0.25f, {0.5f, 0, 0}},
        {1.0f, {2, 0, 0}},      // exactly on a key
        {2.0f, {2, 2, 0}},      // the middle of the longer gap
        {2.5f, {2, 3, 0}},
        {3.999f, {2, 4, 0}},    // just before the step
        {4.0f, {9, 9, 9}},      // at the step: the later of the two keys
        {10.0f, {9, 9, 9}},     // after the last key: its value
    };
    for (const Case& c : cases) {
        // The fallback of -7 matches no key, so a wrong use of it would show up here.
        const Vec3 v = engine::SampleKeys(keys, c.seconds, {-7, -7, -7});
        EXPECT_NEAR(glm::length(v - c.expected), 0.0f, 1e-4f) << "at " << c.seconds << " s";
    }
    EXPECT_EQ(engine::SampleKeys({}, 1.0f, {-7, -7, -7}), Vec3(-7, -7, -7));   // no keys: untouched
}

TEST(SampleRotationKeys, TurnsAtAnEvenRateBetweenEulerKeys) {
    const std::vector<Keyframe> keys = {{0.0f, {0, 0, 0}}, {1.0f, {0, 90, 0}}, {2.0f, {0, 90, 60}}};
    struct Case {
        float seconds;
        Vec3 expectedEuler;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 0}}, {0.5f, {0, 45, 0}}, {0.25f, {0, 22.5f, 0}}, {1.0f, {0, 90, 0}},
        {1.5f, {0, 90, 30}}, {3.0f, {0, 90, 60}},
    };
    for (const Case& c : cases) {
        const Quat q = engine::SampleRotationKeys(keys, c.seconds, Quat(1, 0, 0, 0));
        // Compared by angle because q and -q are the same rotation, which a comparison by
        // components would miss.
        EXPECT_LT(engine::Angle(q, engine::Euler(c.expectedEuler)), 0.05f) << "at " << c.seconds << " s";
    }
    // Not the identity, so returning a default rotation for an empty key list would fail.
    const Quat untouched = engine::Euler(10, 20, 30);
    EXPECT_LT(engine::Angle(engine::SampleRotationKeys({}, 1.0f, untouched), untouched), 1e-3f);
}

TEST(ClipTime, LoopedClipsWrapAndOnceClipsClamp) {
    struct Case {
        bool loop;
        double seconds;
        float expected;
    };
    // With length 2, looped 2.5 gives 0.5, -0.5 wraps up to 1.5, and 4.0, a whole number of
    // lengths, gives 0 rather than 2.
    const Case cases[] = {
        {true, 0.5, 0.5f},  {true, 2.5, 0.5f},  {true, 4.0, 0.0f},  {true, -0.5, 1.5f},
        {false, 0.5, 0.5f}, {false, 2.5, 2.0f}, {false, -1.0, 0.0f},
    };
    for (const Case& c : cases) {
        AnimationClip clip;
        clip.length = 2.0f;
        clip.loop = c.loop;
        EXPECT_NEAR(engine::ClipTime(clip, c.seconds), c.expected, 1e-5f)
            << (c.loop ? "looped" : "once") << " at " << c.seconds << " s";
    }
}

TEST(PrepareClip, SortsKeysOutOfOrderAndTakesAMissingLengthFromTheKeys) {
    engine::Log::SetEcho(false);
    engine::Log::ClearHistory();
    AnimationClip clip;
    clip.name = "Buka";
    clip.length = 0.0f;
    // The keys come at 2, 0 and 1 s; the latest, 2 s, must replace the zero length.
    clip.tracks.push_back({"Daun", {{2.0f, {0, 0, 2}}, {0.0f, {0, 0, 0}}, {1.0f, {0, 0, 1}}}, {}, {}});
    engine::PrepareClip(clip, "test door");

    const auto& keys = clip.tracks[0].position;
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].time, 0.0f);
    EXPECT_EQ(keys[1].time, 1.0f);
    EXPECT_EQ(keys[2].time, 2.0f);
    EXPECT_EQ(clip.length, 2.0f);
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("out of time order"), std::string::npos);
    EXPECT_NE(warnings[1].find("length"), std::string::npos);

    // A clean clip passes without a word.
    engine::Log::ClearHistory();
    // The first call changed the clip in place, so its keys are now sorted and its length is 2,
    // leaving nothing to warn about.
    engine::PrepareClip(clip, "test door");
    EXPECT_TRUE(Warnings().empty());
    engine::Log::SetEcho(true);
}

}  // namespace
