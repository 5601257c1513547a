#include "engine/audio/Voice.h"

#include "engine/app/Log.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mp3Stream.h"
#include "engine/audio/SoundClip.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

// OpenAL Soft resamples within this range of speeds.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 8.0f;

}  // namespace

Voice::Voice() { AudioDevice::AddVoice(this); }

Voice::~Voice() {
    Release();
    AudioDevice::RemoveVoice(this);
}

void Voice::Play(const SoundClip& clip, const VoiceSettings& settings) {
    Stop();
    if (clip.isEmpty()) return;
    AudioDevice::EnsureOpen();
    clip_ = &clip;
    settings_ = settings;
    clock_ = 0;
    state_ = State::Playing;
    // Without an OpenAL source (silent output, or OpenAL out of sources) the voice runs on
    // its own clock.
    if (AudioDevice::audible() && !StartSource()) FreeSource();
}

bool Voice::StartSource() {
    alGetError();
    if (!source_) {
        alGenSources(1, &source_);
        if (alGetError() != AL_NO_ERROR) {
            source_ = 0;
            return false;
        }
    }
    Apply(settings_);
    if (!clip_->isStreamed()) {
        const unsigned buffer = AudioDevice::BufferFor(*clip_);
        if (!buffer) return false;
        alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source_, AL_LOOPING, settings_.loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(source_);
        return alGetError() == AL_NO_ERROR;
    }

    std::string error;
    stream_ = Mp3Stream::Open(clip_->file(), false, error);
    if (!stream_) {
        Log::Error("sound {}: {}", clip_->file().string(), error);
        return false;
    }
    // The file is opened again for every play, and the player's own music folder can change
    // under the game: a file replaced since the clip scanned it may decode to another layout.
    // The queue's buffers and formats are the clip's, so such a stream is refused.
    if (stream_->channels() != clip_->channels() || stream_->frequency() != clip_->frequency()) {
        Log::Error("sound {}: changed since it was opened ({} channel(s) at {} Hz, now {} at {} Hz); not played",
                   clip_->file().string(), clip_->channels(), clip_->frequency(), stream_->channels(),
                   stream_->frequency());
        stream_.reset();
        return false;
    }
    if (!buffers_[0]) {
        alGenBuffers(kStreamBuffers, buffers_.data());
        if (alGetError() != AL_NO_ERROR) {
            buffers_.fill(0);
            return false;
        }
    }
    // The decoder does the looping for a stream; OpenAL would loop only the queue.
    alSourcei(source_, AL_LOOPING, AL_FALSE);
    scratch_.resize(static_cast<std::size_t>(kStreamBufferFrames * clip_->channels()));
    streamDone_ = false;
    queuedStarts_.clear();
    idleBuffers_.clear();
    for (unsigned b : buffers_) {
        if (!QueueChunk(b)) idleBuffers_.push_back(b);
    }
    if (queuedStarts_.empty()) return false;
    alSourcePlay(source_);
    return alGetError() == AL_NO_ERROR;
}

bool Voice::QueueChunk(unsigned buffer) {
    if (streamDone_ || !stream_) return false;
    const int channels = clip_->channels();
    const std::int64_t length = std::max<std::int64_t>(clip_->samples(), 1);
    const std::int64_t start = stream_->position() % length;
    int filled = 0;
    bool justWrapped = false;
    while (filled < kStreamBufferFrames) {
        const int got = stream_->Read(scratch_.data() + static_cast<std::size_t>(filled * channels), kStreamBufferFrames - filled);
        filled += got;
        if (got > 0) {
            justWrapped = false;
            continue;
        }
        // At the end of the file a looped stream goes round (a short clip may go round more
        // than once per buffer); nothing right after going round means nothing to play.
        if (!settings_.loop || justWrapped || !stream_->Seek(0)) {
            streamDone_ = true;
            break;
        }
        justWrapped = true;
    }
    if (filled == 0) return false;
    alBufferData(buffer, channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, scratch_.data(),
                 static_cast<ALsizei>(static_cast<std::size_t>(filled * channels) * sizeof(std::int16_t)), clip_->frequency());
    alSourceQueueBuffers(source_, 1, &buffer);
    queuedStarts_.push_back(start);
    return true;
}

void Voice::UpdateStream() {
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (!queuedStarts_.empty()) queuedStarts_.pop_front();
        if (!QueueChunk(buffer)) idleBuffers_.push_back(buffer);
    }
    // Looping switched back on after the decoder ran out: go round again.
    if (settings_.loop && streamDone_ && stream_ && stream_->Seek(0)) streamDone_ = false;
    while (!idleBuffers_.empty() && !streamDone_) {
        if (!QueueChunk(idleBuffers_.back())) break;
        idleBuffers_.pop_back();
    }
    ALint alState = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &alState);
    if (alState == AL_STOPPED) {
        if (!queuedStarts_.empty()) {
            alSourcePlay(source_);  // the queue ran dry during a stall; carry on
        } else {
            Stop();
        }
    }
}

void Voice::Update(const VoiceSettings& settings, float seconds) {
    settings_ = settings;
    if (state_ == State::Stopped) return;
    if (source_) {
        Apply(settings_);
        if (state_ != State::Playing) return;
        if (clip_->isStreamed()) {
            UpdateStream();
        } else {
            ALint alState = AL_STOPPED;
            alGetSourcei(source_, AL_SOURCE_STATE, &alState);
            if (alState == AL_STOPPED) Stop();
        }
        return;
    }
    if (state_ != State::Playing) return;
    const double pitch = std::clamp(settings_.pitch, kMinPitch, kMaxPitch);
    clock_ += static_cast<double>(seconds) * pitch * clip_->frequency();
    const auto length = static_cast<double>(clip_->samples());
    // Frame times are float sums: a hair under the length counts as the end.
    if (clock_ >= length - 1e-6 * clip_->frequency()) {
        if (settings_.loop) {
            clock_ = std::fmod(std::max(clock_, length), length);
        } else {
            Stop();
        }
    }
}

void Voice::Apply(const VoiceSettings& s) {
    if (!source_) return;
    alSourcef(source_, AL_GAIN, std::clamp(s.volume, 0.0f, 1.0f));
    alSourcef(source_, AL_PITCH, std::clamp(s.pitch, kMinPitch, kMaxPitch));
    if (s.spatial) {
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
        // The world is left-handed (+z forward), OpenAL right-handed: mirror z.
        alSource3f(source_, AL_POSITION, s.position.x, s.position.y, -s.position.z);
        const float minDistance = std::max(s.minDistance, 0.01f);
        alSourcef(source_, AL_REFERENCE_DISTANCE, minDistance);
        alSourcef(source_, AL_MAX_DISTANCE, std::max(s.maxDistance, minDistance));
        alSourcef(source_, AL_ROLLOFF_FACTOR, 1.0f);
    } else {
        // At the listener's own position: no panning and no distance fall-off.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
    }
    if (clip_ && !clip_->isStreamed()) alSourcei(source_, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
}

void Voice::Stop() {
    if (source_) {
        alSourceStop(source_);
        // Detach the buffers so the next play starts from an empty queue.
        alSourcei(source_, AL_BUFFER, 0);
    }
    idleBuffers_.clear();
    queuedStarts_.clear();
    stream_.reset();
    streamDone_ = false;
    state_ = State::Stopped;
    clock_ = 0;
}

void Voice::Pause() {
    if (state_ != State::Playing) return;
    if (source_) alSourcePause(source_);
    state_ = State::Paused;
}

void Voice::Resume() {
    if (state_ != State::Paused) return;
    if (source_) alSourcePlay(source_);
    state_ = State::Playing;
}

double Voice::time() const {
    if (state_ == State::Stopped || !clip_ || clip_->frequency() <= 0) return 0.0;
    double frames = clock_;
    if (source_) {
        ALint offset = 0;
        alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
        frames = offset;
        if (clip_->isStreamed() && !queuedStarts_.empty()) {
            frames = static_cast<double>((queuedStarts_.front() + offset) % std::max<std::int64_t>(clip_->samples(), 1));
        }
    }
    return frames / clip_->frequency();
}

void Voice::Release() {
    FreeSource();
    Stop();
    clip_ = nullptr;
}

// Gives the OpenAL objects back; the voice's state carries on, on its own clock.
void Voice::FreeSource() {
    const State keep = state_;
    Stop();
    state_ = keep;
    if (source_) {
        alDeleteSources(1, &source_);
        source_ = 0;
    }
    if (buffers_[0]) {
        alDeleteBuffers(kStreamBuffers, buffers_.data());
        buffers_.fill(0);
    }
}

}  // namespace engine
