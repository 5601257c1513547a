// The UI sound player: clicks and beeps for buttons all over the program (gear selector,
// cockpit, menu, garage, fuel warnings) and the engine-start sound when it comes on. The
// menu and the driving scene each carry one on an object with a sound source; the one
// enabled last is `current`, and the class-wide calls play on it.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SoundClip;
class SoundSource;
}  // namespace engine

class SndPlayer : public engine::Behaviour {
public:
    engine::SoundClip* engineStartClip = nullptr;
    engine::SoundClip* clickClip = nullptr;
    engine::SoundClip* beepClip = nullptr;

    // The player enabled last, or null when none is enabled.
    static SndPlayer* current;

    static void Reflect(engine::Reflector<SndPlayer>& r);

    // One click or beep on the current player's sound source; nothing without a player,
    // source or clip.
    static void playClick();
    static void playBeep();

    engine::SoundSource* source() const { return source_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool ticks() const override { return false; }

private:
    static void PlayOnCurrent(engine::SoundClip* SndPlayer::*clip);

    engine::SoundSource* source_ = nullptr;
};
