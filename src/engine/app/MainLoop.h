// The frame, in one place. Every component hook is called from exactly one step here.
//
//   1. Platform events become this frame's input (engine/input).
//   2. Physics steps of 0.02 s, as many as the elapsed game time needs (at most
//      Time::kMaxPhysicsStepsPerFrame): each runs every OnPhysicsStep, then the physics
//      world's step, then zone and collision events. Within a step the OnPhysicsStep
//      calls go by their type's physics-step order (Component::physicsStepOrder, lower
//      first; equal orders in enabling order): the player's input stage
//      (PhysicsStepOrder::kInput) writes the vehicle-dynamics inputs before the vehicle
//      steps on them, whichever was enabled first.
//   3. OnStart for components that have not started; then every OnFrame.
//   4. Asynchronous scene loads advance; routines resume; scheduled calls run; the ads
//      service's timers and events (engine/ads/Ads.h); finished text downloads are handed
//      over (engine/net/TextDownload.h).
//   5. Every OnLateFrame.
//   6. Cameras render, then UI canvases.
//   7. Deferred destruction; a replacing scene load completes.
//
// Components enabled before the physics steps also start before them: no component sees
// a physics step or a frame tick before its OnStart.
//
// Headless, the same loop runs on a virtual clock with a fixed frame time (1/60 s unless
// told otherwise), so "run 300 frames" gives the same result every time.
#pragma once
#include <functional>

namespace engine {

class MainLoop {
public:
    // Modules that live outside the scene code hook into their steps.
    struct Hooks {
        std::function<void()> pollEvents;          // step 1, before input is read
        std::function<void(float)> physicsWorld;   // step 2, after OnPhysicsStep (seconds)
        std::function<void()> render;              // step 6
        std::function<void()> endOfFrame;          // after step 7 (screenshots, automation)
    };
    static Hooks& hooks();

    // One frame of `unscaledDelta` seconds.
    static void RunFrame(float unscaledDelta);
    // Frames in a row on the virtual clock; stops early when quit is requested.
    static void RunFrames(int frames, float delta = 1.0f / 60.0f);
    // Runs in real time until quit, waiting out the target frame rate (window mode).
    static void RunRealTime();

    static void RequestQuit();
    static bool quitRequested();
    // Tears every scene, object, routine and template down (shutdown, test teardown).
    static void Shutdown();

    static constexpr float kDefaultDelta = 1.0f / 60.0f;
};

}  // namespace engine
