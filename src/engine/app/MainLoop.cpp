/*
 * Drives one frame through a fixed order of static calls into the other modules and through
 * optional hooks, which are skipped when empty. RunFrames and RunRealTime differ only in where the
 * frame time comes from and whether they wait; both end up in RunFrame and stop on the shared quit
 * flag. Game time that physics has not covered yet is carried from frame to frame until Shutdown
 * clears it.
 */
#include "engine/app/MainLoop.h"

#include "engine/ads/Ads.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/net/TextDownload.h"
#include "engine/scene/Lifecycle.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"

#include <chrono>
#include <thread>

namespace engine {
namespace {
bool quit = false;
float physicsDebt = 0;  // game seconds not yet covered by physics steps
}  // namespace

MainLoop::Hooks& MainLoop::hooks() {
    static Hooks h;
    return h;
}

void MainLoop::RunFrame(float unscaledDelta) {
    Hooks& h = hooks();
    TimeControl::BeginFrame(unscaledDelta);

    // 1
    if (h.pollEvents) h.pollEvents();
    Input::BeginFrame();

    // 2
    Lifecycle::RunPendingStarts();
    physicsDebt += Time::delta();
    int steps = 0;
    // At 1/60 s a frame the debt is 0.0167 after the first frame (no step) and 0.0333 after the
    // second (one step, 0.0133 left). The tolerance lets a debt that rounding left just short of a
    // step still run it.
    while (physicsDebt >= Time::kPhysicsStep - 1e-6f && steps < Time::kMaxPhysicsStepsPerFrame) {
        TimeControl::BeginPhysicsStep();
        Lifecycle::PhysicsStep();
        if (h.physicsWorld) h.physicsWorld(Time::kPhysicsStep);
        TimeControl::EndPhysicsStep();
        physicsDebt -= Time::kPhysicsStep;
        ++steps;
    }
    // At the step limit a larger backlog is dropped, so a long stall slows the game instead of
    // loading the next frames with catch-up steps.
    if (steps == Time::kMaxPhysicsStepsPerFrame && physicsDebt > Time::kPhysicsStep) physicsDebt = 0;

    // 3
    Lifecycle::RunPendingStarts();
    Lifecycle::Frame();

    // 4
    SceneManager::Update();
    Routines::ResumeDue();
    Lifecycle::RunScheduledCalls();
    Ads::Frame();   // the ads' timers and events, outside every game call
    TextDownload::Frame();   // finished downloads are handed over here, never from their workers

    // 5
    Lifecycle::LateFrame();

    // 6
    if (h.render) h.render();

    // 7
    Lifecycle::FlushDestroyed();
    SceneManager::CompletePendingLoad();

    if (h.endOfFrame) h.endOfFrame();
}

void MainLoop::RunFrames(int frames, float delta) {
    for (int i = 0; i < frames && !quit; ++i) RunFrame(delta);
}

void MainLoop::RunRealTime() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!quit) {
        auto now = clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // A stall (window drag, breakpoint) counts as a third of a second at most.
        RunFrame(std::min(dt, 1.0f / 3.0f));
        int fps = Application::targetFrameRate();
        if (fps > 0) {
            // Counted from the start of the frame, so its work is part of the wait: at 50 fps a
            // frame that took 15 ms sleeps 5. A moment already past does not wait.
            auto next = now + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(next);
        }
    }
}

void MainLoop::RequestQuit() { quit = true; }
bool MainLoop::quitRequested() { return quit; }

void MainLoop::Shutdown() {
    TextDownload::Shutdown();   // no download worker outlives the loop
    Ads::Reset();
    SceneManager::Reset();
    Input::Reset();
    TimeControl::Reset();
    physicsDebt = 0;
    // Cleared so that the loops can run again after a teardown.
    quit = false;
}

}  // namespace engine
