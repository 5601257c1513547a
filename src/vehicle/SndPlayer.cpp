/*
 * Keeps a class-wide pointer to the player enabled last and routes the static click and beep calls
 * to that player's own clips and sound source.
 */
#include "vehicle/SndPlayer.h"

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"

SndPlayer* SndPlayer::current = nullptr;

void SndPlayer::Reflect(engine::Reflector<SndPlayer>& r) {
    r.field("engineStartClip", &SndPlayer::engineStartClip);
    r.field("clickClip", &SndPlayer::clickClip);
    r.field("beepClip", &SndPlayer::beepClip);
}

void SndPlayer::OnEnable() {
    current = this;
    source_ = GetComponent<engine::SoundSource>();
    if (source_ && engineStartClip) source_->PlayOneShot(*engineStartClip);
}

// The comparison matters when a new player is enabled before the old one is disabled: `current`
// then already points to the new one and must stay.
void SndPlayer::OnDisable() {
    // A scene swap destroys the old player; the buttons must not reach a dead one.
    if (current == this) current = nullptr;
}

// Takes a pointer to member so that the clip is read from whichever player is current at the
// moment of the call.
void SndPlayer::PlayOnCurrent(engine::SoundClip* SndPlayer::*clip) {
    SndPlayer* player = current;
    if (!player || !player->source_ || !(player->*clip)) return;
    player->source_->PlayOneShot(*(player->*clip));
}

void SndPlayer::playClick() { PlayOnCurrent(&SndPlayer::clickClip); }
void SndPlayer::playBeep() { PlayOnCurrent(&SndPlayer::beepClip); }

ENGINE_REGISTER_TYPE(SndPlayer)
