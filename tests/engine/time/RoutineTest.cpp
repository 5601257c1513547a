// Routines on the virtual clock: blinking lights, timed messages, fades and waits on scene
// loads are all written as routines, so when they resume decides what the player sees.
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using engine::GameObject;
using engine::Routine;
using engine::Time;
using engine::Wait;

namespace {

// The flag lives outside RoutineHost because the routines that set it have destroyed their host by
// then; a member would be gone. Being static, it keeps its value between cases and must be cleared
// before each one.
bool& ReachedAfterOwnDestroy() {
    static bool reached = false;
    return reached;
}

// Supplies the routines under test and lets each test plug its own code into the frame callbacks.
// The member routines use `this`, so they must not touch a field once the component is destroyed.
class RoutineHost : public engine::Behaviour {
public:
    int ticks = 0;
    int stage = 0;
    // -1 marks "not resumed yet", because 0 is a real frame number.
    long long resumedAt = -1;   // Time::frameCount() when NoteNextFrame resumed
    std::function<void(RoutineHost&)> onStart, onFrame, onLateFrame;

    // These names are what the operation table, SendMessage and CallLater look up; the other
    // routines are started only through direct calls.
    static void Reflect(engine::Reflector<RoutineHost>& r) {
        r.operation("Count", &RoutineHost::Count);
        r.operation("CountBy", &RoutineHost::CountBy);
    }

    Routine Count() {
        while (true) {
            // Ticking before the wait means the start itself counts: after n further frames ticks
            // is n + 1.
            ++ticks;
            co_await Wait::NextFrame();
        }
    }
    Routine CountBy(int step) {
        while (true) {
            ticks += step;
            co_await Wait::NextFrame();
        }
    }
    Routine Steps() {
        stage = 1;
        co_await Wait::NextFrame();
        stage = 2;
        co_await Wait::NextFrame();
        stage = 3;
    }
    Routine NoteNextFrame() {
        co_await Wait::NextFrame();
        resumedAt = static_cast<long long>(Time::frameCount());
    }
    Routine Sleep(float seconds) { co_await Wait::Seconds(seconds); }
    // Each co_await runs its child to the end before the next begins, so the waits add up: two
    // sleeps of 0.5 s take 1 s.
    Routine SleepTwice(float seconds) {
        co_await Sleep(seconds);
        co_await Sleep(seconds);
        stage = 1;
    }
    // Adds a third sleep and a third level: 2 x 0.5 s inside SleepTwice plus 0.5 s here is 1.5 s.
    // stage passes through 1 on the way to 2.
    Routine SleepNested(float seconds) {
        co_await SleepTwice(seconds);
        co_await Sleep(seconds);
        stage = 2;
    }
    Routine Quick() {
        ++ticks;
        // The co_return is what makes this function a coroutine, as it has no wait of its own.
        co_return;
    }
    Routine QuickThenMark() {
        co_await Quick();
        stage = 5;
        co_await Wait::NextFrame();
        stage = 6;
    }
    Routine CountForever() { co_await Count(); }
    Routine EndOwnObject() {
        co_await Wait::NextFrame();
        // Destroys the host while its own routine is still executing. The code up to the next wait
        // still runs, so it must stay clear of members; the wait after it is the point from which
        // the routine must not come back.
        engine::DestroyNow(&gameObject());
        co_await Wait::NextFrame();
        ReachedAfterOwnDestroy() = true;
    }
    Routine EndOwnObjectAndReturn() {
        co_await Wait::NextFrame();
        // Here the body runs off its end right after the destroy, so the routine finishes normally
        // although its owner is already gone.
        engine::DestroyNow(&gameObject());
    }
    Routine EndOwnObjectFromAChild() {
        // The child destroys the host, so this caller is left suspended on a child that never
        // completes and the line after must not be reached.
        co_await EndOwnObject();
        ReachedAfterOwnDestroy() = true;
    }

protected:
    void OnStart() override {
        if (onStart) onStart(*this);
    }
    void OnFrame() override {
        if (onFrame) onFrame(*this);
    }
    void OnLateFrame() override {
        if (onLateFrame) onLateFrame(*this);
    }
};
ENGINE_REGISTER_TYPE(RoutineHost)

// Frames run until `done` holds (at most `limit`); -1 if it never did.
int FramesUntil(test::World& world, const std::function<bool()>& done, int limit) {
    // Counting from 1 makes the result the number of frames run. The condition is not tested
    // before the first frame, so one that already holds still returns 1.
    for (int i = 1; i <= limit; ++i) {
        world.RunFrames(1);
        if (done()) return i;
    }
    return -1;
}

TEST(Routine, RunsAtOnceUpToItsFirstWaitThenOneStepAFrame) {
    test::World world;
    RoutineHost& host = world.Add<RoutineHost>("Host");
    host.StartRoutine(host.Steps());
    // No frame has run yet: StartRoutine itself executed the body up to its first wait.
    EXPECT_EQ(host.stage, 1);
    EXPECT_EQ(engine::Routines::Count(), 1u);
    world.RunFrames(1);
    EXPECT_EQ(host.stage, 2);
    world.RunFrames(1);
    EXPECT_EQ(host.stage, 3);
    EXPECT_EQ(engine::Routines::Count(), 0u);
}

TEST(Routine, NextFrameResumesInTheFollowingFrameWhereverItStarted) {
    struct Case {
        const char* where;
        std::function<void(test::World&, RoutineHost&)> start;
        long long expectedFrame;   // Time::frameCount() of the frame it resumes in
    };
    // A start outside a frame resumes in the next frame to run: 0 at the outset, or 3 after frames
    // 0, 1 and 2. A start inside frame n resumes in n + 1, even from another routine: the outer
    // one wakes in frame 0, and the inner one it starts must wait for frame 1 instead of being
    // picked up in the same pass.
    const Case cases[] = {
        {"before the first frame", [](test::World&, RoutineHost& h) { h.StartRoutine(h.NoteNextFrame()); }, 0},
        {"between frames",
         [](test::World& w, RoutineHost& h) {
             w.RunFrames(3);
             h.StartRoutine(h.NoteNextFrame());
         },
         3},
        {"in OnStart",
         [](test::World&, RoutineHost& h) { h.onStart = [](RoutineHost& s) { s.StartRoutine(s.NoteNextFrame()); }; },
         1},
        {"in OnFrame",
         [](test::World&, RoutineHost& h) {
             h.onFrame = [](RoutineHost& s) {
                 // Limits the start to one frame. Starting in every frame would let later routines
                 // overwrite resumedAt.
                 if (Time::frameCount() == 2) s.StartRoutine(s.NoteNextFrame());
             };
         },
         3},
        {"in OnLateFrame",
         [](test::World&, RoutineHost& h) {
             h.onLateFrame = [](RoutineHost& s) {
                 if (Time::frameCount() == 0) s.StartRoutine(s.NoteNextFrame());
             };
         },
         1},
        {"in another routine",
         [](test::World&, RoutineHost& h) {
             // The host comes in as a parameter, not a capture. Parameters are copied into the
             // coroutine's own frame, while captures stay in the lambda object, a temporary that
             // is gone before the routine resumes.
             h.StartRoutine([](RoutineHost* s) -> Routine {
                 co_await Wait::NextFrame();
                 s->StartRoutine(s->NoteNextFrame());
             }(&h));
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        test::World world;
        RoutineHost& host = world.Add<RoutineHost>("Host");
        // -2 means no late frame has seen the resume; it differs from every expected frame and
        // from resumedAt's own -1.
        long long lateSawResume = -2;
        host.onLateFrame = nullptr;
        c.start(world, host);
        // The OnLateFrame case has already installed its own callback, so it is kept by value and
        // called from the wrapper; replacing it outright would mean the routine never starts.
        auto late = host.onLateFrame;
        host.onLateFrame = [&, late](RoutineHost& s) {
            if (late) late(s);
            // Stores only the first late frame that finds resumedAt set. If routines resumed after
            // the late callbacks, this would be one frame higher than resumedAt.
            if (s.resumedAt >= 0 && lateSawResume == -2) lateSawResume = static_cast<long long>(Time::frameCount());
        };
        world.RunFrames(6);
        EXPECT_EQ(host.resumedAt, c.expectedFrame);
        EXPECT_EQ(lateSawResume, c.expectedFrame);   // late frame of that same frame sees it
    }
}

TEST(Routine, SecondsResumesInTheFirstFrameAtOrAfterTheTime) {
    struct Case {
        float frameSeconds, seconds;
        float timeScale;
        bool real;
        int frames;
    };
    // Frames are the wait divided by the scaled frame time, rounded up: 0.03 / 0.02 = 1.5 gives 2.
    // Zero seconds still costs one frame. The 0.3 s wait at 0.1 s must take 3, so float rounding
    // may not add a fourth. At half scale 1 s needs 120 frames of 1/60 s, but only 60 when waiting
    // on real time.
    const Case cases[] = {
        {1.0f / 60, 0.0f, 1, false, 1},   {1.0f / 60, 0.01f, 1, false, 1}, {1.0f / 60, 0.5f, 1, false, 30},
        {1.0f / 60, 1.0f, 1, false, 60},  {1.0f / 60, 2.5f, 1, false, 150}, {0.02f, 0.1f, 1, false, 5},
        {0.02f, 1.0f, 1, false, 50},      {0.02f, 0.03f, 1, false, 2},      {0.1f, 0.25f, 1, false, 3},
        {0.1f, 0.3f, 1, false, 3},        {1.0f / 60, 1.0f, 0.5f, false, 120}, {1.0f / 60, 1.0f, 0.5f, true, 60},
        {0.02f, 0.1f, 0.5f, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + (c.real ? " real" : "") + " s at " + std::to_string(c.frameSeconds) +
                     " s frames, scale " + std::to_string(c.timeScale));
        test::World world(c.frameSeconds);
        // Moves the clock off zero first, so a wait measured from the start of the clock instead
        // of the start of the routine would end too early.
        world.RunFrames(2);
        Time::setTimeScale(c.timeScale);
        RoutineHost& host = world.Add<RoutineHost>("Host");
        bool done = false;
        host.StartRoutine([](bool* flag, float s, bool real) -> Routine {
            if (real) {
                co_await Wait::RealSeconds(s);
            } else {
                co_await Wait::Seconds(s);
            }
            *flag = true;
        }(&done, c.seconds, c.real));
        EXPECT_FALSE(done);
        EXPECT_EQ(FramesUntil(world, [&] { return done; }, 1000), c.frames);
    }
}

TEST(Routine, NestedRoutinesRunToTheirEndThenTheCallerGoesOn) {
    struct Case {
        const char* what;
        Routine (RoutineHost::*routine)(float);
        int expectedStage;
        int frames;   // 1/60 s frames
    };
    // At 1/60 s a half-second wait is 30 frames, so two make 60 and three make 90. The counts are
    // exact: losing even one frame where a child ends and the next begins would fail the case.
    const Case cases[] = {
        {"two half-second children take a second", &RoutineHost::SleepTwice, 1, 60},
        {"three levels deep, three halves", &RoutineHost::SleepNested, 2, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        RoutineHost& host = world.Add<RoutineHost>("Host");
        host.StartRoutine((host.*c.routine)(0.5f));
        EXPECT_EQ(FramesUntil(world, [&] { return host.stage == c.expectedStage; }, 1000), c.frames);
        // The caller and its children must all have left the scheduler, not just reached the last
        // stage.
        EXPECT_EQ(engine::Routines::Count(), 0u);
    }

    // A child with no wait finishes inside the caller's step: no frame passes.
    test::World world;
    RoutineHost& host = world.Add<RoutineHost>("Host");
    host.StartRoutine(host.QuickThenMark());
    // Both values are checked before any frame runs, which shows that the child ended and the
    // caller went on within StartRoutine.
    EXPECT_EQ(host.ticks, 1);
    EXPECT_EQ(host.stage, 5);
    world.RunFrames(1);
    EXPECT_EQ(host.stage, 6);
}

TEST(Routine, UntilAndWhileAreCheckedOnceAFrame) {
    test::World world;
    RoutineHost& host = world.Add<RoutineHost>("Host");
    bool gate = false;
    int checks = 0;
    bool passedUntil = false, passedWhile = false;
    host.StartRoutine([](bool* g, int* n, bool* passed) -> Routine {
        co_await Wait::Until([g, n] {
            ++*n;
            return *g;
        });
        *passed = true;
    }(&gate, &checks, &passedUntil));
    host.StartRoutine([](bool* g, bool* passed) -> Routine {
        co_await Wait::While([g] { return !*g; });
        *passed = true;
    }(&gate, &passedWhile));
    world.RunFrames(10);
    EXPECT_FALSE(passedUntil);
    EXPECT_FALSE(passedWhile);
    // The bounds leave one check of slack over ten frames, while polling twice a frame would give
    // about 20 and fail.
    EXPECT_LE(checks, 10);
    EXPECT_GE(checks, 9);
    // Opened by a component during a frame: both go on in that same frame.
    host.onFrame = [&gate](RoutineHost&) { gate = true; };
    // One frame is enough only because the conditions are polled after OnFrame. Polled earlier,
    // they would still see a closed gate and pass a frame later.
    world.RunFrames(1);
    EXPECT_TRUE(passedUntil);
    EXPECT_TRUE(passedWhile);
}

TEST(Routine, ForWaitsOnAnAsyncOperation) {
    test::World world;
    RoutineHost& host = world.Add<RoutineHost>("Host");
    auto op = std::make_shared<engine::AsyncOperation>();
    bool passed = false;
    // The shared pointer is taken by value, so the routine's frame holds its own reference to the
    // operation for as long as it waits.
    host.StartRoutine([](std::shared_ptr<engine::AsyncOperation> o, bool* p) -> Routine {
        co_await Wait::For(o);
        *p = true;
    }(op, &passed));
    world.RunFrames(5);
    EXPECT_FALSE(passed);
    // Progress alone must not release the waiter; only Finish() does.
    op->SetProgress(0.5f);
    world.RunFrames(1);
    EXPECT_FALSE(passed);
    op->Finish();
    world.RunFrames(1);
    EXPECT_TRUE(passed);
}

TEST(Routine, StopsWithItsComponentItsObjectOrWhenTold) {
    struct Case {
        const char* how;
        std::function<void(RoutineHost&, engine::RoutineHandle)> stop;
        bool nested;   // the counting runs in a child the started routine awaits
    };
    // Covers stops that act at once, such as DestroyNow, SetActive(false) and StopRoutine, and the
    // deferred Destroy. The nested rows check that stopping the outer routine also stops the child
    // it awaits.
    const Case cases[] = {
        {"Destroy the component", [](RoutineHost& h, engine::RoutineHandle) { engine::Destroy(&h); }, false},
        {"DestroyNow the component", [](RoutineHost& h, engine::RoutineHandle) { engine::DestroyNow(&h); }, false},
        {"Destroy the object", [](RoutineHost& h, engine::RoutineHandle) { engine::Destroy(&h.gameObject()); }, false},
        {"DestroyNow the object", [](RoutineHost& h, engine::RoutineHandle) { engine::DestroyNow(&h.gameObject()); }, false},
        {"destroy the parent",
         [](RoutineHost& h, engine::RoutineHandle) { engine::Destroy(&h.transform().parent()->gameObject()); }, false},
        {"deactivate the object", [](RoutineHost& h, engine::RoutineHandle) { h.gameObject().SetActive(false); }, false},
        {"deactivate the parent",
         [](RoutineHost& h, engine::RoutineHandle) { h.transform().parent()->gameObject().SetActive(false); }, false},
        {"StopRoutine", [](RoutineHost& h, engine::RoutineHandle r) { h.StopRoutine(r); }, false},
        {"StopAllRoutines", [](RoutineHost& h, engine::RoutineHandle) { h.StopAllRoutines(); }, false},
        {"StopRoutine while it awaits a child", [](RoutineHost& h, engine::RoutineHandle r) { h.StopRoutine(r); }, true},
        {"deactivate while it awaits a child",
         [](RoutineHost& h, engine::RoutineHandle) { h.gameObject().SetActive(false); }, true},
        {"StopAllRoutines while it awaits a child", [](RoutineHost& h, engine::RoutineHandle) { h.StopAllRoutines(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        test::World world;
        GameObject& parent = world.Object("Parent");
        // The host needs a parent because two of the cases reach for transform().parent() and stop
        // the routine from there.
        GameObject& object = world.Object("Host", {}, &parent.transform());
        RoutineHost& host = object.AddComponent<RoutineHost>();
        int ticks = 0;
        // Counted outside the component, which some cases destroy.
        auto counter = [](int* n) -> Routine {
            while (true) {
                ++*n;
                co_await Wait::NextFrame();
            }
        };
        // The child is moved into the awaiting routine, which then owns it. The handle returned
        // for a nested case names this outer routine, while the ticks come from the child.
        auto outer = [](Routine child) -> Routine { co_await std::move(child); };
        engine::RoutineHandle handle =
            c.nested ? host.StartRoutine(outer(counter(&ticks))) : host.StartRoutine(counter(&ticks));
        ASSERT_TRUE(engine::Routines::IsRunning(handle));
        world.RunFrames(3);
        // One tick at the start plus one for each of three frames.
        ASSERT_EQ(ticks, 4);
        c.stop(host, handle);
        world.RunFrames(1);   // a deferred destroy lands at the end of this frame
        const int stoppedAt = ticks;
        // A deferred destroy may let the routine tick once more in its last frame, giving 5; an
        // immediate stop leaves it at 4.
        EXPECT_LE(stoppedAt, 5);
        world.RunFrames(5);
        EXPECT_EQ(ticks, stoppedAt);
        // The handle outlives its routine, and in some cases the component too, and must simply
        // report that nothing is running.
        EXPECT_FALSE(engine::Routines::IsRunning(handle));
        EXPECT_EQ(engine::Routines::Count(), 0u);
    }
}

TEST(Routine, DeactivationStopsRoutinesForGood) {
    test::World world;
    RoutineHost& host = world.Add<RoutineHost>("Host");
    host.StartRoutine(host.Count());
    world.RunFrames(2);
    host.gameObject().SetActive(false);
    // No frame passes between the two calls, so the stop has to happen inside SetActive(false). A
    // check made once a frame would find the object active again and let the routine go on.
    host.gameObject().SetActive(true);
    const int ticks = host.ticks;
    world.RunFrames(3);
    EXPECT_EQ(host.ticks, ticks);
}

TEST(Routine, ARoutineMayDestroyItsOwnObject) {
    struct Case {
        const char* what;
        Routine (RoutineHost::*routine)();
    };
    const Case cases[] = {
        {"and wait again", &RoutineHost::EndOwnObject},
        {"and end", &RoutineHost::EndOwnObjectAndReturn},
        {"from a child routine", &RoutineHost::EndOwnObjectFromAChild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World world;
        ReachedAfterOwnDestroy() = false;
        GameObject& object = world.Object("Doomed");
        RoutineHost& host = object.AddComponent<RoutineHost>();
        host.StartRoutine((host.*c.routine)());
        // The destroy happens in the first of these frames; the other three give a routine that
        // was wrongly kept the chance to resume.
        world.RunFrames(4);
        EXPECT_FALSE(engine::Object::IsAlive(&object));
        EXPECT_FALSE(ReachedAfterOwnDestroy());
        EXPECT_EQ(engine::Routines::Count(), 0u);
    }
}

TEST(Routine, OperationsThatReturnARoutineStartItWhenCalledByName) {
    struct Case {
        const char* how;
        std::function<void(RoutineHost&)> call;
        // What each run up to a wait adds to ticks; 5 for CountBy shows that the argument reached
        // the routine.
        int step;
    };
    const Case cases[] = {
        {"the operation table",
         [](RoutineHost& h) { h.type()->operation("Count")->call(h.type()->Self(&h), engine::OpArg{}); }, 1},
        {"with an argument",
         [](RoutineHost& h) { h.type()->operation("CountBy")->call(h.type()->Self(&h), engine::OpArg{5}); }, 5},
        {"SendMessage", [](RoutineHost& h) { h.gameObject().SendMessage("Count"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        test::World world;
        RoutineHost& host = world.Add<RoutineHost>("Host");
        c.call(host);
        EXPECT_EQ(host.ticks, c.step);   // ran at once to its first wait
        EXPECT_EQ(engine::Routines::Count(), 1u);
        world.RunFrames(2);
        // One run at the call and one in each of two frames: 3 for Count, 15 for CountBy(5).
        EXPECT_EQ(host.ticks, 3 * c.step);
        engine::DestroyNow(&host.gameObject());
        // Checked without running a frame: a routine started by name belongs to the host like any
        // other and ends with it at once.
        EXPECT_EQ(engine::Routines::Count(), 0u);
    }

    test::World world;
    RoutineHost& host = world.Add<RoutineHost>("Host");
    host.CallLater("Count", 0.1f);
    // 0.1 s is six frames of 1/60 s, so the call lands in the sixth and ticks once there. The
    // seventh frame adds the second tick, which shows that the delayed call started a routine.
    world.RunFrames(6);
    EXPECT_EQ(host.ticks, 1);
    world.RunFrames(1);
    EXPECT_EQ(host.ticks, 2);
}

TEST(Routine, CannotStartOnAnInactiveObject) {
    test::World world;
    RoutineHost& host = world.Add<RoutineHost>("Host");
    host.gameObject().SetActive(false);
    engine::RoutineHandle handle = host.StartRoutine(host.Count());
    // A refused start yields a handle that tests false. ticks stays 0 because calling Count() only
    // creates the routine; its body does not run until StartRoutine accepts it.
    EXPECT_FALSE(handle);
    EXPECT_EQ(host.ticks, 0);
    EXPECT_EQ(engine::Routines::Count(), 0u);
}

}  // namespace
