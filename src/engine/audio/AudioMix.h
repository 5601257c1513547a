// The player's volume settings: one master gain over every sound, and one gain per group of
// sources. Every SoundSource belongs to one group and plays at
//
//   source volume × group gain × master gain      (clamped to 0..1)
//
// recomputed every frame, so a slider moved while a loop plays is heard at once.
//
//   engine::AudioMix::SetMaster(0.5f);                          // everything at half
//   engine::AudioMix::SetGroup(engine::SoundGroup::Music, 0);   // the music silent
#pragma once

namespace engine {

enum class SoundGroup {
    Effects,   // clicks, doors, passengers, the world: everything not in another group
    Engine,    // a vehicle's engine loop, its tyres and the sounds played on them
    Music,     // the player's songs
};

class AudioMix {
public:
    // Gains 0..1; a value outside is clamped, one that is not a number is ignored.
    static void SetMaster(float gain);
    static float master();
    static void SetGroup(SoundGroup group, float gain);
    static float group(SoundGroup group);
    // What a source of `group` is multiplied by: its group's gain times the master gain.
    static float Gain(SoundGroup group);
    // Every gain back to 1.
    static void Reset();
};

}  // namespace engine
