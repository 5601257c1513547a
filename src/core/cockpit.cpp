// GameManager: the cockpit buttons of the driving HUD. Each switches lamp materials and light
// objects on the player vehicle through the references the start copied from its rig, lights
// the matching dashboard indicator and plays a UI sound; the turn signals and the hazard
// lights blink their indicators with routines. Doors are only requested here: the frame loop
// swings them.
//
// The lenses stay steadily lit while a signal is on; what flashes on the vehicle is its
// `Reting` light, and on the HUD the indicator.
#include "core/GameManager.h"

#include "core/ColorImg.h"
#include "engine/animation/AnimationController.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "vehicle/GameInput.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/VehicleSound.h"
#include "vehicle/VehicleWiper.h"
#include "vehicle/WiperPark.h"

#include <initializer_list>

namespace {

// Half a blink cycle: lit, then idle, seconds.
constexpr float kBlinkHalf = 0.2f;

// ColorImg indices of the dashboard's two looks.
constexpr int kDayColors = 0;
constexpr int kNightColors = 1;

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The rig gives every optional lens a dummy renderer; a reference left empty on a hand-made
// vehicle is skipped rather than taken down with it.
void Wear(std::initializer_list<engine::MeshRenderer*> lenses, engine::Material* material) {
    for (engine::MeshRenderer* lens : lenses) {
        if (lens) lens->setSharedMaterial(material);
    }
}

void Paint(engine::Image* indicator, const engine::Color& color) {
    if (indicator) indicator->color = color;
}

}  // namespace

void GameManager::ReflectCockpit(engine::Reflector<GameManager>& r) {
    r.operation("TombolLampuUtama", &GameManager::TombolLampuUtama);
    r.operation("TombolLampuJauh", &GameManager::TombolLampuJauh);
    r.operation("TombolLampuJauhMati", &GameManager::TombolLampuJauhMati);
    r.operation("TombolLampuRem", &GameManager::TombolLampuRem);
    r.operation("TombolLampuRemMati", &GameManager::TombolLampuRemMati);
    r.operation("TombolLampuMundur", &GameManager::TombolLampuMundur);
    r.operation("TombolLampuMundurMati", &GameManager::TombolLampuMundurMati);
    r.operation("TombolLampuKiri", &GameManager::TombolLampuKiri);
    r.operation("TombolLampuKanan", &GameManager::TombolLampuKanan);
    r.operation("TombolLampuHazard", &GameManager::TombolLampuHazard);
    r.operation("BlinkKiri", &GameManager::BlinkKiri);
    r.operation("BlinkKanan", &GameManager::BlinkKanan);
    r.operation("BlinkHazard", &GameManager::BlinkHazard);
    r.operation("TombolLampuStrobo", &GameManager::TombolLampuStrobo);
    r.operation("TombolHorn", &GameManager::TombolHorn);
    r.operation("TombolSpecialHorn", &GameManager::TombolSpecialHorn);
    r.operation("TombolWiper", &GameManager::TombolWiper);
    r.operation("BukaPintuKiri", &GameManager::BukaPintuKiri);
    r.operation("BukaPintuKanan", &GameManager::BukaPintuKanan);
    r.operation("BukaPintuAtas", &GameManager::BukaPintuAtas);
    r.operation("BukaPintuBawah", &GameManager::BukaPintuBawah);
}

// ---- lamps -------------------------------------------------------------------------------

void GameManager::TombolLampuUtama() {
    isShowing = !isShowing;
    Show(LampuNyalaDepan, isShowing);
    Show(LampuNyalaBelakang, isShowing);
    if (isShowing) {
        Wear({LampuDepan}, LampuPutih);
        Wear({LampuBelakang, LampuBelakangG}, LampuMerah);
        LampuOn = true;
        Paint(IndLampu, activeColor);
    } else {
        Wear({LampuDepan, LampuBelakang, LampuBelakangG}, LampuMati);
        LampuOn = false;
        Paint(IndLampu, originalColor);
    }
    // The dashboard takes its night look with the lamps.
    for (ColorImg* c : engine::FindObjectsOfType<ColorImg>()) c->setColor(isShowing ? kNightColors : kDayColors);
    SndPlayer::playBeep();
}

void GameManager::TombolLampuJauh() {
    Wear({LampuDepan}, LampuPutih);
    Show(LampuJauh, true);
    // The high beam takes the low beam's place while it is held.
    if (isShowing) Show(LampuNyalaDepan, false);
    Paint(IndLampuJauh, activeColor);
    SndPlayer::playClick();
}

void GameManager::TombolLampuJauhMati() {
    Show(LampuJauh, false);
    Paint(IndLampuJauh, originalColor);
    Wear({LampuDepan}, LampuOn ? LampuPutih : LampuMati);
    if (isShowing) Show(LampuNyalaDepan, true);
}

void GameManager::TombolLampuRem() {
    remNyala_ = true;
    Show(LampuNyalaBelakang, true);
    Wear({LampuBelakang, LampuBelakangG}, LampuMerah);
    if (vehicleAudio) vehicleAudio->BrakeDown();
}

void GameManager::TombolLampuRemMati() {
    // The tail lamps stay lit with the headlights: the class-wide flag decides, so a drive
    // that starts with it still set from the last one keeps them red until the headlights
    // have been switched on and off once.
    remNyala_ = false;
    if (LampuOn) {
        Show(LampuNyalaBelakang, true);
        Wear({LampuBelakang, LampuBelakangG}, LampuMerah);
    } else {
        Show(LampuNyalaBelakang, false);
        Wear({LampuBelakang, LampuBelakangG}, LampuMati);
    }
    if (vehicleAudio) {
        vehicleAudio->DoBrake();
        vehicleAudio->BrakeUp();
    }
}

// The reverse lamp shares the main tail-lamp glass; the second tail lamps stay as they are.
void GameManager::TombolLampuMundur() {
    mundurNyala_ = true;
    Wear({LampuBelakang}, LampuPutih);
}

void GameManager::TombolLampuMundurMati() {
    mundurNyala_ = false;
    Wear({LampuBelakang}, LampuOn ? LampuMerah : LampuMati);
}

// Every frame: the brake lamps and sound follow the brake target, the reverse lamp a
// backward throttle target, whoever wrote them (pedal, keyboard, gamepad, a script). Only a
// change of a target acts, and only when the lamp is not already in that state: the HUD
// pedals also call the buttons' operations themselves, and the brake sound must start and
// the release burst play once per press.
void GameManager::CockpitFrame() {
    const bool braking = GameInput::brakeAmount > 0.0f;
    if (braking != remTarget_) {
        remTarget_ = braking;
        if (braking && !remNyala_) TombolLampuRem();
        if (!braking && remNyala_) TombolLampuRemMati();
    }
    const bool reversing = GameInput::accelAmount < 0.0f;
    if (reversing != mundurTarget_) {
        mundurTarget_ = reversing;
        if (reversing && !mundurNyala_) TombolLampuMundur();
        if (!reversing && mundurNyala_) TombolLampuMundurMati();
    }
}

// ---- turn signals and hazard lights -----------------------------------------------------

void GameManager::TombolLampuKiri() {
    Wear({LampuRetingKanan, LampuRetingKananG}, LampuMati);
    const bool wasOn = isKiri;
    isKiri = !isKiri;
    if (wasOn) {
        Wear({LampuRetingKiri, LampuRetingKiriG}, LampuMati);
        Show(Reting, false);
    } else {
        Wear({LampuRetingKiri, LampuRetingKiriG}, LampuKuning);
        Show(Reting, true);
        StartRoutine(BlinkKiri());
        // One signal at a time: the others' routines end at their next cycle.
        isKanan = false;
        isHazard = false;
        StartRoutine(BlinkLampuReting(++retingGeneration_));
    }
    SndPlayer::playClick();
}

void GameManager::TombolLampuKanan() {
    Wear({LampuRetingKiri, LampuRetingKiriG}, LampuMati);
    const bool wasOn = isKanan;
    isKanan = !isKanan;
    if (wasOn) {
        Wear({LampuRetingKanan, LampuRetingKananG}, LampuMati);
        Show(Reting, false);
    } else {
        Wear({LampuRetingKanan, LampuRetingKananG}, LampuKuning);
        Show(Reting, true);
        StartRoutine(BlinkKanan());
        isHazard = false;
        isKiri = false;
        StartRoutine(BlinkLampuReting(++retingGeneration_));
    }
    SndPlayer::playClick();
}

void GameManager::TombolLampuHazard() {
    isHazard = !isHazard;
    if (isHazard) {
        Show(Reting, true);
        Wear({LampuRetingKiri, LampuRetingKanan, LampuRetingKiriG, LampuRetingKananG}, LampuKuning);
        StartRoutine(BlinkHazard());
        isKiri = false;
        isKanan = false;
        StartRoutine(BlinkLampuReting(++retingGeneration_));
    } else {
        Show(Reting, false);
        Wear({LampuRetingKiri, LampuRetingKanan, LampuRetingKiriG, LampuRetingKananG}, LampuMati);
    }
    SndPlayer::playClick();
}

// The lenses of the signal that is on (both sides for the hazard lights) and the Reting
// light, lit or dark.
void GameManager::RetingLamps(bool lit) {
    engine::Material* lens = lit ? LampuKuning : LampuMati;
    if (isHazard || isKiri) Wear({LampuRetingKiri, LampuRetingKiriG}, lens);
    if (isHazard || isKanan) Wear({LampuRetingKanan, LampuRetingKananG}, lens);
    Show(Reting, lit);
}

// Blinks the vehicle's lamps in step with the indicator routine started beside it. One lamp
// routine at a time: each switch-on takes a new generation and an older routine ends at its
// next wake-up without touching a lamp, so a quick off-and-on never leaves two blinking out of
// step. A signal switched off meanwhile has been put out by its button.
engine::Routine GameManager::BlinkLampuReting(int generation) {
    const auto current = [this, generation] { return generation == retingGeneration_ && (isKiri || isKanan || isHazard); };
    while (current()) {
        RetingLamps(true);
        co_await engine::Wait::Seconds(kBlinkHalf);
        if (!current()) break;
        RetingLamps(false);
        co_await engine::Wait::Seconds(kBlinkHalf);
    }
}

// Each switch-on starts its own routine; one started earlier ends at its next cycle start
// when it finds its flag clear, so a quick off-and-on can leave two blinking for a while.
engine::Routine GameManager::BlinkKiri() {
    while (isKiri) {
        Paint(IndRetingKiri, yellowColor);
        co_await engine::Wait::Seconds(kBlinkHalf);
        Paint(IndRetingKiri, originalColor);
        co_await engine::Wait::Seconds(kBlinkHalf);
    }
}

engine::Routine GameManager::BlinkKanan() {
    while (isKanan) {
        Paint(IndRetingKanan, yellowColor);
        co_await engine::Wait::Seconds(kBlinkHalf);
        Paint(IndRetingKanan, originalColor);
        co_await engine::Wait::Seconds(kBlinkHalf);
    }
}

engine::Routine GameManager::BlinkHazard() {
    while (isHazard) {
        Paint(IndRetingKiri, yellowColor);
        Paint(IndRetingKanan, yellowColor);
        co_await engine::Wait::Seconds(kBlinkHalf);
        Paint(IndRetingKiri, originalColor);
        Paint(IndRetingKanan, originalColor);
        co_await engine::Wait::Seconds(kBlinkHalf);
    }
}

// ---- strobe, horns, wipers, doors --------------------------------------------------------

void GameManager::TombolLampuStrobo() {
    isStrobo = !isStrobo;
    // The strobe's flip-book follows the material it finds on the lamp.
    Wear({StroboLamp, StroboList}, isStrobo ? LampuStroboOn : LampuStroboOff);
}

void GameManager::TombolHorn() {
    if (vehicleAudio) vehicleAudio->DoHorn();
}

void GameManager::TombolSpecialHorn() {
    if (vehicleAudio) vehicleAudio->DoSpecial();
}

void GameManager::TombolWiper() {
    isWiper = !isWiper;
    // A vehicle without wipers keeps the flag and shows nothing. Switched off, the blades
    // finish their sweep and stop parked rather than where the switch caught them.
    if (vehicleWiper) {
        for (engine::AnimationController* blade : {animWiperKiri, animWiperKanan}) {
            if (!blade) continue;
            if (isWiper) {
                WiperPark::Run(blade->gameObject());
            } else {
                WiperPark::Stop(blade->gameObject());
            }
        }
        Show(SuaraWiper, isWiper);
    }
    SndPlayer::playClick();
}

void GameManager::BukaPintuKiri() {
    rotateKiri = !rotateKiri;
    SndPlayer::playClick();
}

void GameManager::BukaPintuKanan() {
    rotateKanan = !rotateKanan;
    SndPlayer::playClick();
}

void GameManager::BukaPintuAtas() {
    rotateAtas = !rotateAtas;
    SndPlayer::playClick();
}

void GameManager::BukaPintuBawah() {
    rotateBawah = !rotateBawah;
    SndPlayer::playClick();
}
