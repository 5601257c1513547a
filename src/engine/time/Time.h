// Game time, set by the main loop. Seconds throughout.
#pragma once
#include <cmath>
#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of game time this frame (scaled); inside a physics step, the physics step.
    static float delta();
    static float unscaledDelta();
    // Fixed physics step: 0.02 s.
    static float physicsStep() { return kPhysicsStep; }
    // Game time since start (scaled), at the start of this frame.
    static double time();
    // Unscaled time since start; follows the wall clock in a window, the virtual clock headless.
    static double realTime();
    // Frames completed before this one (0 during the first frame).
    static std::uint64_t frameCount();
    static float timeScale();
    static void setTimeScale(float scale);
    static bool inPhysicsStep();

    static constexpr float kPhysicsStep = 0.02f;
    // At most this many physics steps in one frame; a longer stall is dropped, not caught up.
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

private:
    friend class MainLoop;
    friend class TimeControl;
};

namespace detail {
// True when a clock reading `now` has come to `target` (seconds). The clocks add up float
// frame steps, so they can fall a few ulps short of the exact sum (50 steps of 0.02f make
// 0.99999998 s); a tolerance of 1e-7 of the target stays far below one frame for runs of
// many hours.
inline bool Reached(double now, double target) { return now + 1e-9 + 1e-7 * std::fabs(target) >= target; }
}  // namespace detail

// The main loop's handle on the clock (and the test fixture's).
class TimeControl {
public:
    static void BeginFrame(float unscaledDelta);  // advances time, counts the previous frame
    // BeginFrame calls so far: 0 before the first frame, 1 during it (frameCount() reads 0
    // in both, so it cannot tell "before the first frame" from "in it").
    static std::uint64_t framesBegun();
    static void BeginPhysicsStep();
    static void EndPhysicsStep();
    static void Reset();                          // back to time 0, frame 0 (tests)
};

}  // namespace engine
