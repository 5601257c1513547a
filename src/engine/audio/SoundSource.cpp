/*
 * Drives one reusable voice for the main clip and a short list of voices for one-shots. Playing
 * hands a voice its clip and a snapshot of the source's fields; the late-frame hook then takes a
 * fresh snapshot each frame, so changes to volume, pitch or position reach sounds already playing.
 * That same hook notices when the main clip runs out and drops finished one-shots.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundClip.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>

ENGINE_REGISTER_TYPE_AS(engine::SoundSource, "SoundSource")

namespace engine {

SoundSource::SoundSource() = default;
SoundSource::~SoundSource() = default;

void SoundSource::Reflect(Reflector<SoundSource>& r) {
    r.field("clip", &SoundSource::clip);
    r.field("volume", &SoundSource::volume);
    r.field("pitch", &SoundSource::pitch);
    r.field("loop", &SoundSource::loop);
    r.field("playOnEnable", &SoundSource::playOnEnable);
    r.field("spatial", &SoundSource::spatial);
    r.field("minDistance", &SoundSource::minDistance);
    r.field("maxDistance", &SoundSource::maxDistance);
    r.field("group", &SoundSource::group);
    r.operation("Play", &SoundSource::Play);
    r.operation("Stop", &SoundSource::Stop);
    r.operation("Pause", &SoundSource::Pause);
    r.operation("UnPause", &SoundSource::UnPause);
}

VoiceSettings SoundSource::Settings(float gain) const {
    VoiceSettings s;
    // The product is clamped, not each factor: volume 0.8, one-shot gain 0.5 and mix gain 0.5 give
    // 0.2, while a volume of 2 under a mix gain of 0.5 still gives 1.
    s.volume = std::clamp(volume * gain * AudioMix::Gain(group), 0.0f, 1.0f);
    s.pitch = pitch;
    s.loop = loop;
    s.spatial = spatial;
    if (spatial && attached()) s.position = transform().position();
    s.minDistance = minDistance;
    s.maxDistance = maxDistance;
    return s;
}

void SoundSource::Play() {
    ++playCount_;
    // A clip whose asset was destroyed reads as none.
    if (!Object::IsAlive(clip) && clip) clip = nullptr;
    // Playing with no clip silences what was playing before, and the call has already been
    // counted.
    if (!clip) {
        if (main_) main_->Stop();
        return;
    }
    // Made on the first play and kept through Stop, so the queries below must cope with null until
    // then.
    if (!main_) main_ = std::make_unique<Voice>();
    main_->Play(*clip, Settings(1.0f));
}

void SoundSource::Stop() {
    if (main_) main_->Stop();
    oneShots_.clear();
}

void SoundSource::Pause() {
    if (main_) main_->Pause();
}

void SoundSource::UnPause() {
    if (main_) main_->Resume();
}

void SoundSource::PlayOneShot(SoundClip& shot, float shotVolume) {
    // Unlike Play, this does nothing on a source that is inactive or disabled.
    if (shot.isEmpty() || !isActiveAndEnabled()) return;
    // New shots are appended, so the front is the oldest; with eight in the list, the ninth pushes
    // it out.
    if (static_cast<int>(oneShots_.size()) >= kMaxOneShots) oneShots_.erase(oneShots_.begin());
    OneShot o{std::make_unique<Voice>(), std::clamp(shotVolume, 0.0f, 1.0f)};
    VoiceSettings s = Settings(o.volume);
    s.loop = false;  // a one-shot never repeats, whatever the main clip does
    o.voice->Play(shot, s);
    oneShots_.push_back(std::move(o));
}

float SoundSource::effectiveVolume() const { return Settings(1.0f).volume; }

bool SoundSource::isPlaying() const { return main_ && main_->playing(); }
bool SoundSource::isPaused() const { return main_ && main_->paused(); }
double SoundSource::time() const { return main_ ? main_->time() : 0.0; }

int SoundSource::oneShotsPlaying() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [](const OneShot& o) { return o.voice->playing(); }));
}

void SoundSource::OnEnable() {
    // Without a clip Play is not called, so playCount() does not move.
    if (playOnEnable && clip) Play();
}

void SoundSource::OnLateFrame() {
    // Every source makes this call, but only the first in a frame does the work.
    AudioDevice::Update();
    // Sound runs on unscaled time: slowing the game does not stretch the music.
    const float seconds = Time::unscaledDelta();
    if (main_) {
        // Update stops a voice only when its clip has run out.
        const bool wasPlaying = main_->playing();
        main_->Update(Settings(1.0f), seconds);
        // Compares the state just before and after the update, so a Stop or Pause made elsewhere
        // is not counted as an end.
        if (wasPlaying && !main_->playing()) ++endCount_;
    }
    for (OneShot& o : oneShots_) {
        VoiceSettings s = Settings(o.volume);
        s.loop = false;
        o.voice->Update(s, seconds);
    }
    // Finished one-shots give their OpenAL source back at once.
    std::erase_if(oneShots_, [](const OneShot& o) { return !o.voice->playing(); });
}

// Nothing is remembered for resuming: with playOnEnable set, the clip starts over when the source
// is enabled again.
void SoundSource::OnDisable() { Stop(); }

void SoundSource::OnDestroy() {
    main_.reset();
    oneShots_.clear();
}

}  // namespace engine
