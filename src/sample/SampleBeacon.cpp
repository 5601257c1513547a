/*
 * Logs a beacon's life from start to destruction. Starting launches the endless blink routine and
 * schedules one report; the report reads the counters that the routine and the frame and physics
 * hooks raise.
 */
#include "sample/SampleBeacon.h"

#include "engine/app/Log.h"
#include "engine/time/Time.h"

void SampleBeacon::Reflect(engine::Reflector<SampleBeacon>& r) {
    r.field("interval", &SampleBeacon::interval);
    r.field("label", &SampleBeacon::label);
    r.field("partner", &SampleBeacon::partner);
    r.field("blinks", &SampleBeacon::blinks);
    r.operation("Blink", &SampleBeacon::Blink);
    r.operation("Report", &SampleBeacon::Report);
}
ENGINE_REGISTER_TYPE(SampleBeacon)

void SampleBeacon::OnStart() {
    engine::Log::Info("{}: started at frame {}", label, engine::Time::frameCount());
    StartRoutine(Blink());
    // The string matches the operation name registered in Reflect, so rename both together.
    CallLater("Report", 1.5f);
}

// Waits before it counts, so the first blink comes one interval after the start. The interval is
// read again on each pass, so a change counts from the next wait.
engine::Routine SampleBeacon::Blink() {
    while (true) {
        co_await engine::Wait::Seconds(interval);
        ++blinks;
        if (partner) partner->SetActive(!partner->activeSelf());
        engine::Log::Info("{}: blink {} at {:.2f} s", label, blinks, engine::Time::time());
    }
}

void SampleBeacon::Report() {
    engine::Log::Info("{}: {} frames, {} physics steps, {} blinks by {:.2f} s", label, frames, physicsSteps, blinks,
                      engine::Time::time());
}

void SampleBeacon::OnDestroy() { Report(); }
