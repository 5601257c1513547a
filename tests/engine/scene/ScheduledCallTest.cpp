// Calls scheduled on a component: delayed messages, repeating spawns and the cancelling of
// both, on the game clock.
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Holds what the scheduled operations did. Ping keeps the frame of its call, so a test can check
// when it ran as well as how often; the other two keep totals.
class CallTarget : public engine::Behaviour {
public:
    std::vector<long long> pings;   // Time::frameCount() of each call
    int pongs = 0;
    int withArgument = 0;
    // Calls scheduled by name find their operation through these strings. Take is registered with
    // its int parameter so that a by-name call can meet an operation it has no argument for.
    static void Reflect(engine::Reflector<CallTarget>& r) {
        r.operation("Ping", &CallTarget::Ping);
        r.operation("Pong", &CallTarget::Pong);
        r.operation("Take", &CallTarget::Take);
    }
    void Ping() { pings.push_back(static_cast<long long>(engine::Time::frameCount())); }
    void Pong() { ++pongs; }
    void Take(int v) { withArgument += v; }
};
ENGINE_REGISTER_TYPE(CallTarget)

TEST(ScheduledCall, RunsOnceInTheFirstFrameAtOrAfterTheDelay) {
    struct Case {
        float frameSeconds, delay;
        long long frame;   // frameCount of the frame it runs in, scheduled before the first frame
    };
    // Frame n runs with the clock at (n + 1) * frameSeconds, so 0.1 s at 0.02 s frames falls in
    // the fifth frame, frameCount 4. In the last row three 0.1f steps summed in double fall just
    // short of 0.3f, yet the call is still expected in frame 2.
    const Case cases[] = {{0.02f, 0.1f, 4}, {0.02f, 1.0f, 49}, {1.0f / 60, 0.5f, 29}, {1.0f / 60, 0.0f, 0}, {0.1f, 0.3f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.delay) + " s at " + std::to_string(c.frameSeconds) + " s frames");
        test::World world(c.frameSeconds);
        CallTarget& t = world.Add<CallTarget>("Target");
        int lambdaCalls = 0;
        long long lambdaFrame = -1;
        t.CallLater("Ping", c.delay);
        t.CallLater(c.delay, [&] {
            ++lambdaCalls;
            lambdaFrame = static_cast<long long>(engine::Time::frameCount());
        });
        EXPECT_TRUE(t.IsScheduled("Ping"));
        // Runs frames 0 to c.frame + 4, so a second call in the four frames after the expected one
        // would show up in the counts.
        world.RunFrames(static_cast<int>(c.frame) + 5);
        EXPECT_EQ(t.pings, std::vector<long long>{c.frame});
        EXPECT_EQ(lambdaCalls, 1);
        EXPECT_EQ(lambdaFrame, c.frame);
        EXPECT_FALSE(t.IsScheduled("Ping"));
    }
}

TEST(ScheduledCall, RepeatsAtItsIntervalUntilCancelled) {
    test::World world(0.02f);
    CallTarget& t = world.Add<CallTarget>("Target");
    t.CallRepeating("Ping", 0.1f, 0.2f);   // at 0.1, 0.3, 0.5, 0.7, 0.9 s ...
    world.RunFrames(50);                    // 1 s
    // The first call falls in frame 4 and 0.2 s is ten frames. The run ends at frame 49, before
    // the call that would be due in frame 54.
    EXPECT_EQ(t.pings, (std::vector<long long>{4, 14, 24, 34, 44}));
    EXPECT_TRUE(t.IsScheduled("Ping"));
    t.CancelScheduledCalls("Ping");
    EXPECT_FALSE(t.IsScheduled("Ping"));
    // These frames cover 54, 64 and later due times, so a count still at 5 shows that the cancel
    // held.
    world.RunFrames(50);
    EXPECT_EQ(t.pings.size(), 5u);
}

TEST(ScheduledCall, CancellingByNameOrAll) {
    struct Case {
        const char* what;
        void (*cancel)(CallTarget&);
        bool pingRuns, pongRuns, lambdaRuns;
    };
    // Cancelling by name leaves the unnamed lambda scheduled; cancelling without a name takes it
    // too.
    const Case cases[] = {
        {"one name", [](CallTarget& t) { t.CancelScheduledCalls("Ping"); }, false, true, true},
        {"a name nothing answers to", [](CallTarget& t) { t.CancelScheduledCalls("Nope"); }, true, true, true},
        {"everything", [](CallTarget& t) { t.CancelScheduledCalls(); }, false, false, false},
        {"with the component", [](CallTarget& t) { engine::DestroyNow(&t); }, false, false, false},
        {"with the object", [](CallTarget& t) { engine::Destroy(&t.gameObject()); }, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world(0.02f);
        CallTarget& t = world.Add<CallTarget>("Target");
        // Counted outside the component, which some cases destroy.
        int pings = 0, pongs = 0, lambdas = 0;
        // Its lambda comes due in frame 4 together with the target's calls and copies their counts
        // once. This relies on the target's calls running earlier in that frame, and the IsAlive
        // check keeps it from reading a destroyed component.
        CallTarget& witness = world.Add<CallTarget>("Witness");
        t.CallLater("Ping", 0.1f);
        t.CallRepeating("Pong", 0.1f, 0.1f);
        t.CallLater(0.1f, [&lambdas] { ++lambdas; });
        witness.CallLater(0.1f, [&] {
            if (engine::Object::IsAlive(&t)) {
                pings = static_cast<int>(t.pings.size());
                pongs = t.pongs;
            }
        });
        c.cancel(t);
        world.RunFrames(10);
        EXPECT_EQ(pings > 0, c.pingRuns);
        EXPECT_EQ(pongs > 0, c.pongRuns);
        EXPECT_EQ(lambdas > 0, c.lambdaRuns);
    }
}

TEST(ScheduledCall, UnknownOrArgumentTakingOperationsAreSkipped) {
    test::World world(0.02f);
    CallTarget& t = world.Add<CallTarget>("Target");
    t.CallLater("NoSuchOperation", 0.02f);
    t.CallLater("Take", 0.02f);
    // Scheduled last for the same frame, so its one call shows that the two skipped ones before it
    // did not stop the rest.
    t.CallLater("Pong", 0.02f);
    world.RunFrames(3);
    EXPECT_EQ(t.withArgument, 0);
    EXPECT_EQ(t.pongs, 1);
}

TEST(ScheduledCall, ACallMayScheduleAnother) {
    test::World world(0.02f);
    CallTarget& t = world.Add<CallTarget>("Target");
    std::vector<long long> frames;
    // Captured by reference because the lambda schedules itself again. The size check ends the
    // chain after three calls.
    std::function<void()> again = [&] {
        frames.push_back(static_cast<long long>(engine::Time::frameCount()));
        if (frames.size() < 3) t.CallLater(0.04f, again);
    };
    t.CallLater(0.04f, again);
    world.RunFrames(10);
    // 0.04 s is two frames, counted anew from the frame that schedules: 1, then 3, then 5.
    EXPECT_EQ(frames, (std::vector<long long>{1, 3, 5}));
}

}  // namespace
