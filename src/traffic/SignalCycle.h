// The light cycle shared by the junction signals: a table of phases by the cycle's clock,
// each phase either one approach green (the rest red) or every approach red.
//
// The lamps follow the clock's value, never the order of ticks: a long frame (a stall, a
// scene load) that carries the clock past a phase, or past the end of the cycle, lands in
// the phase that holds at the new value, and the clock keeps the time past the cycle's end
// rather than dropping it.
#pragma once
#include "engine/scene/Show.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

namespace engine {
class GameObject;
}

struct SignalPhase {
    float until;   // s into the cycle where the phase ends (it starts where the one before ends)
    int green;     // 0-based approach shown green, or kAllRed
};

inline constexpr int kAllRed = -1;

// The approach green at `seconds` into the cycle (kAllRed between greens). The last
// phase's `until` is the cycle's length.
inline int GreenAt(std::span<const SignalPhase> phases, float seconds) {
    for (const SignalPhase& p : phases) {
        if (seconds < p.until) return p.green;
    }
    return kAllRed;
}

// Adds `delta` to `timer`, wraps it into [0, cycle) and returns the wrapped value. A timer
// that is not a number or negative (an authored offset gone wrong) starts the cycle over.
inline float AdvanceCycle(float timer, float delta, float cycle) {
    float t = timer + delta;
    if (!(t >= 0.0f)) return 0.0f;
    if (t >= cycle) t = std::fmod(t, cycle);
    return t;
}

// Shows green or red on each approach: green means the green lamp shown and the red one
// (with its stop marker) hidden; red the other way round. Missing lamps are skipped.
template <std::size_t N>
void ShowApproaches(const std::array<engine::GameObject*, N>& red, const std::array<engine::GameObject*, N>& green, int greenApproach) {
    for (std::size_t i = 0; i < N; ++i) {
        const bool go = static_cast<int>(i) == greenApproach;
        engine::Show(green[i], go);
        engine::Show(red[i], !go);
    }
}
