// Game time, set by the main loop. Seconds throughout.
#pragma once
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

// The main loop's handle on the clock (and the test fixture's).
class TimeControl {
public:
    static void BeginFrame(float unscaledDelta);  // advances time, counts the previous frame
    static void BeginPhysicsStep();
    static void EndPhysicsStep();
    static void Reset();                          // back to time 0, frame 0 (tests)
};

}  // namespace engine
