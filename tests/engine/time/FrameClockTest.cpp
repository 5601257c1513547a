// The frame clock and the fixed physics step: car physics runs on 0.02 s steps whatever the
// frame rate, so the number of steps per second must not drift.
#include "engine/app/MainLoop.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Time.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::Time;

namespace {

// Records what the clock reports from inside each callback, since delta() and inPhysicsStep()
// depend on which one is running. The tests read the totals after the frames have run.
class ClockProbe : public engine::Behaviour {
public:
    int steps = 0;
    int frames = 0;
    int stepsThisFrame = 0;
    int mostStepsInAFrame = 0;
    std::vector<float> physicsDeltas, frameDeltas;
    // Both flags start at the value the test hopes for, and one wrong callback flips them for
    // good, so a single bad step among thousands still shows.
    bool inPhysicsDuringStep = true, inPhysicsDuringFrame = false;

protected:
    void OnPhysicsStep() override {
        ++steps;
        ++stepsThisFrame;
        physicsDeltas.push_back(Time::delta());
        inPhysicsDuringStep = inPhysicsDuringStep && Time::inPhysicsStep();
    }
    void OnFrame() override {
        ++frames;
        frameDeltas.push_back(Time::delta());
        inPhysicsDuringFrame = inPhysicsDuringFrame || Time::inPhysicsStep();
    }
    void OnLateFrame() override {
        // The tally covers the steps since the previous late frame. Without the reset below, it
        // would grow into the total and the per-frame maximum would mean nothing.
        mostStepsInAFrame = std::max(mostStepsInAFrame, stepsThisFrame);
        stepsThisFrame = 0;
    }
};
ENGINE_REGISTER_TYPE(ClockProbe)

TEST(FrameClock, PhysicsStepsKeepTheirAverageRateAtAnyFrameTime) {
    struct Case {
        float frameSeconds;
        int frames;
        int steps;
        int mostPerFrame;
    };
    // Steps are total time over 0.02 s: 60 frames of 1/60 s make 1 s, so 50 steps. The 6000-frame
    // row would expose a small rounding loss per frame. Two 0.5 s frames would need 25 steps each,
    // but the cap leaves 8 + 8 = 16.
    const Case cases[] = {
        {1.0f / 60, 60, 50, 1},   {1.0f / 60, 600, 500, 1}, {1.0f / 60, 6000, 5000, 1}, {0.02f, 50, 50, 1},
        {0.01f, 100, 50, 1},      {1.0f / 30, 30, 50, 2},   {0.1f, 10, 50, 5},          {1.0f / 144, 144, 50, 1},
        // A long stall runs at most eight steps and drops the rest rather than catching up.
        {0.5f, 2, 16, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames of " + std::to_string(c.frameSeconds) + " s");
        test::World world(c.frameSeconds);
        ClockProbe& probe = world.Add<ClockProbe>("Clock");
        world.RunFrames(c.frames);
        EXPECT_EQ(probe.steps, c.steps);
        EXPECT_EQ(probe.frames, c.frames);
        EXPECT_EQ(probe.mostStepsInAFrame, c.mostPerFrame);
        for (float d : probe.physicsDeltas) ASSERT_EQ(d, Time::kPhysicsStep);
        for (float d : probe.frameDeltas) ASSERT_EQ(d, c.frameSeconds);
        EXPECT_TRUE(probe.inPhysicsDuringStep);
        EXPECT_FALSE(probe.inPhysicsDuringFrame);
    }
}

TEST(FrameClock, TimeScaleSlowsGameTimeAndPhysicsButNotRealTime) {
    test::World world(0.02f);
    ClockProbe& probe = world.Add<ClockProbe>("Clock");
    Time::setTimeScale(0.5f);
    world.RunFrames(100);
    // 100 frames of 0.02 s are 2 s real and 1 s scaled, hence 50 steps. Scaling changes how many
    // steps run, not their length.
    EXPECT_EQ(probe.steps, 50);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_NEAR(Time::realTime(), 2.0, 1e-4);
    EXPECT_FLOAT_EQ(probe.frameDeltas.back(), 0.01f);
    EXPECT_FLOAT_EQ(Time::unscaledDelta(), 0.02f);
    EXPECT_EQ(probe.physicsDeltas.back(), Time::kPhysicsStep);
    Time::setTimeScale(0.0f);
    world.RunFrames(10);
    EXPECT_EQ(probe.steps, 50);
    Time::setTimeScale(-3.0f);   // no running backwards
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST(FrameClock, FrameCountCountsCompletedFrames) {
    test::World world;
    std::vector<std::uint64_t> seen;
    engine::MainLoop::hooks().endOfFrame = [&seen] { seen.push_back(Time::frameCount()); };
    EXPECT_EQ(Time::frameCount(), 0u);
    world.RunFrames(3);
    // The hook sees the count before it goes up, so the first frame reports 0 and three frames
    // give 0, 1, 2.
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_NEAR(Time::time(), 3.0 / 60, 1e-6);
}

}  // namespace
