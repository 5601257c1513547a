/*
 * Keeps one clock for the whole process: BeginFrame() advances it once a frame, and the Time
 * getters read what it left. Inside a physics step delta() gives the fixed step instead.
 */
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    double time = 0;
    double realTime = 0;
    std::uint64_t frames = 0;   // BeginFrame calls so far
    float scale = 1;
    bool inPhysics = false;
};

Clock& clock() {
    static Clock c;
    return c;
}

}  // namespace

float Time::delta() { return clock().inPhysics ? kPhysicsStep : clock().delta; }
float Time::unscaledDelta() { return clock().unscaledDelta; }
double Time::time() { return clock().time; }
double Time::realTime() { return clock().realTime; }
std::uint64_t Time::frameCount() { return clock().frames == 0 ? 0 : clock().frames - 1; }
float Time::timeScale() { return clock().scale; }
// Takes effect at the next BeginFrame(). Negative scales become 0, which halts game time while
// realTime() goes on.
void Time::setTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }
bool Time::inPhysicsStep() { return clock().inPhysics; }

void TimeControl::BeginFrame(float unscaledDelta) {
    Clock& c = clock();
    c.unscaledDelta = std::max(0.0f, unscaledDelta);
    // With a step of 0.02 and a scale of 0.5, time gains 0.01 and realTime gains 0.02.
    c.delta = c.unscaledDelta * c.scale;
    c.time += c.delta;
    c.realTime += c.unscaledDelta;
    ++c.frames;
}

std::uint64_t TimeControl::framesBegun() { return clock().frames; }
void TimeControl::BeginPhysicsStep() { clock().inPhysics = true; }
void TimeControl::EndPhysicsStep() { clock().inPhysics = false; }
void TimeControl::Reset() { clock() = Clock{}; }

}  // namespace engine
