// Plays sound clips from a game object: one main clip (Play / Stop / Pause) and any number
// of overlapping one-shots (horn blasts, door slams) that never interrupt it. Spatial
// sources sit at their transform and fade with distance from the listener; others play
// as is (music, UI). Disabling the source or deactivating its object stops it.
//
//   auto& engineSound = car.AddComponent<engine::SoundSource>();
//   engineSound.clip = Resources::Load<engine::SoundClip>("Sounds/Engine");
//   engineSound.loop = true;
//   engineSound.spatial = true;
//   engineSound.Play();
#pragma once
#include "engine/audio/AudioMix.h"
#include "engine/audio/Voice.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <memory>
#include <vector>

namespace engine {

class SoundClip;

class SoundSource : public Behaviour {
public:
    SoundSource();
    ~SoundSource() override;

    SoundClip* clip = nullptr;
    float volume = 1.0f;         // gain 0..1
    float pitch = 1.0f;          // playback speed factor, > 0 (2 = an octave up, twice as fast)
    bool loop = false;
    bool playOnEnable = true;    // starts `clip` each time the source becomes active and enabled
    bool spatial = false;        // placed at the transform (mono clips) vs. played as is
    float minDistance = 1.0f;    // metres: full volume inside
    float maxDistance = 500.0f;  // metres: no quieter beyond
    SoundGroup group = SoundGroup::Effects;   // whose volume setting it follows (engine/audio/AudioMix.h)

    static void Reflect(Reflector<SoundSource>& r);

    // Starts `clip` from the beginning (again, if it was playing).
    void Play();
    void Stop();   // the main clip and every one-shot
    void Pause();  // the main clip; time() holds
    void UnPause();
    // Plays `clip` once at `volume` (0..1, times the source's volume) on top of whatever
    // plays. At most kMaxOneShots overlap; a new one then replaces the oldest.
    void PlayOneShot(SoundClip& clip, float volume = 1.0f);

    // The gain the main clip plays at now: volume × its group's gain × the master gain.
    float effectiveVolume() const;

    bool isPlaying() const;                 // the main clip is playing (not paused)
    bool isPaused() const;
    double time() const;                    // seconds into the main clip
    int playCount() const { return playCount_; }  // Play calls so far
    // Times the main clip ran out by itself (a clip that is not looped reaching its end, a
    // stream whose file gave out). Stop, Play over it, pausing or switching the source off
    // do not count: a player that waits for this number to move advances on the end of the
    // song itself, never on a timer that a pause or a restart would outrun.
    int endCount() const { return endCount_; }
    int oneShotsPlaying() const;

    static constexpr int kMaxOneShots = 8;

protected:
    void OnEnable() override;
    void OnLateFrame() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    VoiceSettings Settings(float gain) const;

    std::unique_ptr<Voice> main_;
    struct OneShot {
        std::unique_ptr<Voice> voice;
        float volume = 1.0f;
    };
    std::vector<OneShot> oneShots_;
    int playCount_ = 0;
    int endCount_ = 0;
};

}  // namespace engine
