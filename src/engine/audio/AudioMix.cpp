/*
 * Holds one set of gains for the whole program in a function-local static, created on first use,
 * so callers need no set-up order; setters clamp and getters multiply.
 */
#include "engine/audio/AudioMix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

struct Gains {
    float master = 1.0f;
    std::array<float, 3> groups{1.0f, 1.0f, 1.0f};   // by SoundGroup
};

Gains& gains() {
    static Gains g;
    return g;
}

// A value past the last group, or a negative one, lands on the last group instead of indexing
// outside the array.
std::size_t Index(SoundGroup group) {
    const auto i = static_cast<std::size_t>(group);
    return std::min(i, gains().groups.size() - 1);
}

bool Set(float& out, float gain) {
    // std::clamp would pass NaN through, so the old gain is kept instead.
    if (std::isnan(gain)) return false;
    out = std::clamp(gain, 0.0f, 1.0f);
    return true;
}

}  // namespace

void AudioMix::SetMaster(float gain) { Set(gains().master, gain); }
float AudioMix::master() { return gains().master; }
void AudioMix::SetGroup(SoundGroup group, float gain) { Set(gains().groups[Index(group)], gain); }
float AudioMix::group(SoundGroup group) { return gains().groups[Index(group)]; }
float AudioMix::Gain(SoundGroup group) { return gains().master * gains().groups[Index(group)]; }
void AudioMix::Reset() { gains() = Gains{}; }

}  // namespace engine
