// GameManager: the vehicle's lamps and signals. Start copies the lamp objects, lenses and
// materials from the vehicle's VehicleLamp; the cockpit buttons switch lens materials and
// light objects, light the matching HUD indicator and play a UI sound; the turn signals and
// the hazard lights blink their indicators with routines. The frame step keeps the brake and
// reverse lamps with the driving targets.
//
// The lenses stay steadily lit while a signal is on; what flashes on the vehicle is its
// `Reting` light, and on the HUD the indicator.
#include "core/GameManager.h"

#include "ambience/DayNightCycle.h"
#include "core/ColorImg.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/World.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "vehicle/GameInput.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/VehicleLamp.h"
#include "vehicle/VehicleSound.h"

#include <initializer_list>

// The class-wide headlight flag lives with the vehicle's lamps; the controller names it.
bool& GameManager::LampuOn = VehicleLamp::LampuOn;

namespace {

// Half a blink cycle: lit, then idle, seconds.
constexpr float kBlinkHalf = 0.2f;

// ColorImg indices of the dashboard's two looks.
constexpr int kDayColors = 0;
constexpr int kNightColors = 1;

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

void GameManager::ReflectLamps(engine::Reflector<GameManager>& r) {
    r.field("vehicleLamp", &GameManager::vehicleLamp);
    r.field("LampuJauh", &GameManager::LampuJauh);
    r.field("LampuNyalaDepan", &GameManager::LampuNyalaDepan);
    r.field("LampuNyalaBelakang", &GameManager::LampuNyalaBelakang);
    r.field("Reting", &GameManager::Reting);
    r.field("LampuDepan", &GameManager::LampuDepan);
    r.field("LampuBelakang", &GameManager::LampuBelakang);
    r.field("LampuRetingKiri", &GameManager::LampuRetingKiri);
    r.field("LampuRetingKanan", &GameManager::LampuRetingKanan);
    r.field("LampuBelakangG", &GameManager::LampuBelakangG);
    r.field("LampuRetingKiriG", &GameManager::LampuRetingKiriG);
    r.field("LampuRetingKananG", &GameManager::LampuRetingKananG);
    r.field("StroboLamp", &GameManager::StroboLamp);
    r.field("StroboList", &GameManager::StroboList);
    r.field("LampuMati", &GameManager::LampuMati);
    r.field("LampuKuning", &GameManager::LampuKuning);
    r.field("LampuPutih", &GameManager::LampuPutih);
    r.field("LampuMerah", &GameManager::LampuMerah);
    r.field("LampuStroboOff", &GameManager::LampuStroboOff);
    r.field("LampuStroboOn", &GameManager::LampuStroboOn);
    r.field("isShowing", &GameManager::isShowing);
    r.field("isHazard", &GameManager::isHazard);
    r.field("isKiri", &GameManager::isKiri);
    r.field("isKanan", &GameManager::isKanan);
    r.field("isStrobo", &GameManager::isStrobo);
    r.field("IndRetingKiri", &GameManager::IndRetingKiri);
    r.field("IndRetingKanan", &GameManager::IndRetingKanan);
    r.field("IndLampu", &GameManager::IndLampu);
    r.field("IndLampuJauh", &GameManager::IndLampuJauh);
    r.field("originalColor", &GameManager::originalColor);
    r.field("activeColor", &GameManager::activeColor);
    r.field("yellowColor", &GameManager::yellowColor);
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
}

void GameManager::StartLamps() {
    // The indicators' idle colour is the one the scene gave the left turn indicator.
    if (IndRetingKiri) originalColor = IndRetingKiri->color;
    if (player) vehicleLamp = player->GetComponent<VehicleLamp>();
    if (!vehicleLamp) return;
    LampuJauh = vehicleLamp->LampuJauh;
    LampuNyalaDepan = vehicleLamp->LampuNyalaDepan;
    LampuNyalaBelakang = vehicleLamp->LampuNyalaBelakang;
    LampuDepan = vehicleLamp->LampuDepan;
    LampuBelakang = vehicleLamp->LampuBelakang;
    LampuRetingKiri = vehicleLamp->LampuRetingKiri;
    LampuRetingKanan = vehicleLamp->LampuRetingKanan;
    LampuBelakangG = vehicleLamp->LampuBelakangG;
    LampuRetingKiriG = vehicleLamp->LampuRetingKiriG;
    LampuRetingKananG = vehicleLamp->LampuRetingKananG;
    StroboLamp = vehicleLamp->StroboLamp;
    StroboList = vehicleLamp->StroboList;
    LampuMati = vehicleLamp->LampuMati;
    LampuKuning = vehicleLamp->LampuKuning;
    LampuPutih = vehicleLamp->LampuPutih;
    LampuMerah = vehicleLamp->LampuMerah;
    LampuStroboOff = vehicleLamp->LampuStroboOff;
    LampuStroboOn = vehicleLamp->LampuStroboOn;
    Reting = vehicleLamp->Reting;
}

void GameManager::TombolLampuUtama() {
    isShowing = !isShowing;
    engine::Show(LampuNyalaDepan, isShowing);
    engine::Show(LampuNyalaBelakang, isShowing);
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
    // The dashboard takes its night look with the lamps, and keeps it after dark.
    const bool night = isShowing || DayNightCycle::lampsOn();
    for (ColorImg* c : engine::FindObjectsOfType<ColorImg>()) c->setColor(night ? kNightColors : kDayColors);
    SndPlayer::playBeep();
}

void GameManager::TombolLampuJauh() {
    Wear({LampuDepan}, LampuPutih);
    engine::Show(LampuJauh, true);
    // The high beam takes the low beam's place while it is held.
    if (isShowing) engine::Show(LampuNyalaDepan, false);
    Paint(IndLampuJauh, activeColor);
    SndPlayer::playClick();
}

void GameManager::TombolLampuJauhMati() {
    engine::Show(LampuJauh, false);
    Paint(IndLampuJauh, originalColor);
    Wear({LampuDepan}, LampuOn ? LampuPutih : LampuMati);
    if (isShowing) engine::Show(LampuNyalaDepan, true);
}

void GameManager::TombolLampuRem() {
    remNyala_ = true;
    engine::Show(LampuNyalaBelakang, true);
    Wear({LampuBelakang, LampuBelakangG}, LampuMerah);
    if (vehicleAudio) vehicleAudio->BrakeDown();
}

void GameManager::TombolLampuRemMati() {
    // The tail lamps stay lit with the headlights: the class-wide flag decides, so a drive
    // that starts with it still set from the last one keeps them red until the headlights
    // have been switched on and off once.
    remNyala_ = false;
    if (LampuOn) {
        engine::Show(LampuNyalaBelakang, true);
        Wear({LampuBelakang, LampuBelakangG}, LampuMerah);
    } else {
        engine::Show(LampuNyalaBelakang, false);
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
void GameManager::LampsFrame() {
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
        engine::Show(Reting, false);
    } else {
        Wear({LampuRetingKiri, LampuRetingKiriG}, LampuKuning);
        engine::Show(Reting, true);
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
        engine::Show(Reting, false);
    } else {
        Wear({LampuRetingKanan, LampuRetingKananG}, LampuKuning);
        engine::Show(Reting, true);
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
        engine::Show(Reting, true);
        Wear({LampuRetingKiri, LampuRetingKanan, LampuRetingKiriG, LampuRetingKananG}, LampuKuning);
        StartRoutine(BlinkHazard());
        isKiri = false;
        isKanan = false;
        StartRoutine(BlinkLampuReting(++retingGeneration_));
    } else {
        engine::Show(Reting, false);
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
    engine::Show(Reting, lit);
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

// ---- strobe ------------------------------------------------------------------------------

void GameManager::TombolLampuStrobo() {
    isStrobo = !isStrobo;
    // The strobe's flip-book follows the material it finds on the lamp.
    Wear({StroboLamp, StroboList}, isStrobo ? LampuStroboOn : LampuStroboOff);
}
