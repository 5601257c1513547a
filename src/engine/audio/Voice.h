// One sound being played: the main clip of a SoundSource or one of its one-shots.
// Engine-internal. With an OpenAL output the voice drives an OpenAL source (a streamed clip
// through a short queue of buffers it refills); without one, or when OpenAL has no source
// left to give, it keeps the same state on its own clock.
#pragma once
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace engine {

class Mp3Stream;
class SoundClip;

struct VoiceSettings {
    float volume = 1.0f;        // gain 0..1
    float pitch = 1.0f;         // playback speed factor, > 0
    bool loop = false;
    bool spatial = false;       // false: played as is, not placed in the world
    Vec3 position{};            // world space, metres (spatial only)
    float minDistance = 1.0f;   // metres: full volume inside
    float maxDistance = 500.0f; // metres: no quieter beyond
};

class Voice {
public:
    Voice();
    ~Voice();
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    // Starts `clip` from its beginning. An empty clip does nothing.
    void Play(const SoundClip& clip, const VoiceSettings& settings);
    void Stop();
    void Pause();
    void Resume();
    // Called every frame with the settings of the moment and the unscaled seconds since the
    // previous call: moves the clock, refills the stream queue, notices the end.
    void Update(const VoiceSettings& settings, float seconds);

    bool playing() const { return state_ == State::Playing; }
    bool paused() const { return state_ == State::Paused; }
    double time() const;                       // seconds into the clip
    const SoundClip* clip() const { return clip_; }
    bool hasSource() const { return source_ != 0; }

    // Frees the OpenAL objects and stops (the output is closing, or the clip going away).
    void Release();

    // Streamed clips: this many buffers queued, each this many sample frames (8192 frames
    // is 0.19 s at 44.1 kHz, so the queue holds 0.74 s: a frame can stall that long before
    // the music gaps).
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamBufferFrames = 8192;

private:
    enum class State { Stopped, Playing, Paused };

    void Apply(const VoiceSettings& settings);
    bool StartSource();
    void FreeSource();
    bool QueueChunk(unsigned buffer);
    void UpdateStream();

    const SoundClip* clip_ = nullptr;
    State state_ = State::Stopped;
    VoiceSettings settings_;
    double clock_ = 0;           // sample frames into the clip, when no OpenAL source plays it

    unsigned source_ = 0;
    std::array<unsigned, kStreamBuffers> buffers_{};
    std::vector<unsigned> idleBuffers_;
    std::deque<std::int64_t> queuedStarts_;  // clip frame at which each queued buffer starts
    std::unique_ptr<Mp3Stream> stream_;
    std::vector<std::int16_t> scratch_;
    bool streamDone_ = false;
};

}  // namespace engine
