/*
 * Lets a wiper blade finish its current round after being switched off, then rests it at the start
 * of its clip. Stop notes where the animation stands and enables this component, adding it if the
 * blade has none; being enabled means a park is pending. OnLateFrame checks RoundOver until the
 * round ends, and Park then poses the blade and switches off the animation and the component. Run
 * cancels a pending park. A blade may be driven by a controller or a clip player; an enabled
 * controller decides first.
 */
#include "vehicle/WiperPark.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/ClipBinding.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <string>

namespace {

// The clip the controller plays on its first layer, or null when it plays none.
const engine::AnimationClip* PlayedClip(const engine::AnimationController& animation) {
    const std::string& name = animation.currentStateName();
    if (name.empty()) return nullptr;
    // A state name that matches no clip yields null too, so Moving does not count such a
    // controller as moving.
    for (const engine::AnimationClip& clip : animation.states) {
        if (clip.name == name) return &clip;
    }
    return nullptr;
}

bool Moving(const engine::GameObject& blade) {
    const auto* animation = blade.GetComponent<engine::AnimationController>();
    const auto* player = blade.GetComponent<engine::ClipPlayer>();
    return (animation && animation->enabled() && PlayedClip(*animation)) ||
           (player && player->enabled() && player->isPlaying());
}

}  // namespace

void WiperPark::Run(engine::GameObject& blade) {
    // Must go off first, or a park still pending would stop the blade at the end of this round.
    if (auto* park = blade.GetComponent<WiperPark>()) park->setEnabled(false);
    if (auto* animation = blade.GetComponent<engine::AnimationController>()) animation->setEnabled(true);
    if (auto* player = blade.GetComponent<engine::ClipPlayer>()) {
        // A player still playing matches neither branch, so switching on during a pending park
        // carries the sweep on from where it is.
        if (!player->enabled()) {
            player->setEnabled(true);
        } else if (!player->isPlaying()) {
            player->Play();
        }
    }
}

void WiperPark::Stop(engine::GameObject& blade) {
    auto* park = blade.GetComponent<WiperPark>();
    if (!Moving(blade)) {
        // Never started, or parked already: nothing to bring home. Switch a controller
        // without a state off all the same, as the switch asks.
        if (park) park->setEnabled(false);
        if (auto* animation = blade.GetComponent<engine::AnimationController>()) animation->setEnabled(false);
        if (auto* player = blade.GetComponent<engine::ClipPlayer>()) player->setEnabled(false);
        return;
    }
    if (!park) park = &blade.AddComponent<WiperPark>();
    if (const auto* animation = blade.GetComponent<engine::AnimationController>(); animation && animation->enabled()) {
        // The whole part is the round number: stopped at 2.6 it notes 2, and the round is over
        // once the time reaches 3.
        park->round_ = std::floor(static_cast<double>(animation->normalizedTime()));
    } else if (const auto* player = blade.GetComponent<engine::ClipPlayer>()) {
        park->lastSeconds_ = player->time();
    }
    park->setEnabled(true);
}

bool WiperPark::RoundOver() const {
    if (const auto* animation = GetComponent<engine::AnimationController>(); animation && animation->enabled()) {
        // A looped state keeps counting rounds; one played once ends at 1 (or 0 backward).
        const double n = animation->normalizedTime();
        // The second test catches endings the floor misses: a state played once backward from 0.7
        // ends at 0, and both floor to 0.
        return std::floor(n) != round_ || !animation->IsPlaying(animation->currentStateName());
    }
    if (const auto* player = GetComponent<engine::ClipPlayer>(); player && player->enabled()) {
        if (!player->isPlaying()) return true;
        const float t = player->time();
        // A jump against the playing direction means the clip wrapped: forward, 0.95 s followed by
        // 0.02 s ends the round. An equal time does not.
        return player->speed >= 0.0f ? t < lastSeconds_ : t > lastSeconds_;
    }
    return true;   // the animation was switched off by someone else: stop watching
}

void WiperPark::OnLateFrame() {
    // Must come before lastSeconds_ is updated below; otherwise the time would be compared with
    // itself and no wrap would be seen.
    if (RoundOver()) {
        Park();
        return;
    }
    if (const auto* player = GetComponent<engine::ClipPlayer>()) lastSeconds_ = player->time();
}

void WiperPark::Park() {
    const auto rest = [this](const engine::AnimationClip& clip) {
        // Poses the blade at time 0 directly, since the animation is switched off in the same call
        // and cannot be left to do it.
        engine::ClipBinding binding;
        binding.Bind(clip, transform(), "WiperPark on " + gameObject().name());
        binding.Apply(clip, 0.0f);
    };
    if (auto* animation = GetComponent<engine::AnimationController>(); animation && animation->enabled()) {
        if (const engine::AnimationClip* clip = PlayedClip(*animation)) {
            rest(*clip);
            // The next switch-on sweeps from rest, not from where the round ended.
            animation->Play(clip->name, 0, 0.0f);
        }
        animation->setEnabled(false);
    }
    if (auto* player = GetComponent<engine::ClipPlayer>(); player && player->enabled()) {
        rest(player->clip);
        player->Stop();
        player->setEnabled(false);
    }
    // If the animation was switched off elsewhere, both blocks above are skipped: the blade stays
    // where it stopped and only the watch ends.
    setEnabled(false);
}

ENGINE_REGISTER_TYPE(WiperPark)
