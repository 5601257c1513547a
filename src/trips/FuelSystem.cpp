/*
 * Drains the tank by engine speed each frame, then tests the new level against the warning, the
 * two offers and the empty hold, in that order. The notification flag follows the level both ways,
 * while nothing in this class lowers adsSatu or adsDua once they are set. The empty hold is
 * applied again each frame until resetFuel or freeUnlimitedFuel fills the tank and gives the
 * controls back.
 */
#include "trips/FuelSystem.h"

#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundSource.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "vehicle/Blinker.h"
#include "vehicle/GameInput.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/VehicleSound.h"

#include <cmath>
#include <fmt/format.h>

namespace {

const engine::Color kLowColor{1, 0, 0, 1};
const engine::Color kNormalColor{1, 1, 1, 1};

// An unset object, or one without an Image, is left as it is.
void Tint(engine::GameObject* object, engine::Color color) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::Image>()) image->color = color;
}

}  // namespace

void FuelSystem::Reflect(engine::Reflector<FuelSystem>& r) {
    r.field("player", &FuelSystem::player);
    r.field("vehicleAudio", &FuelSystem::vehicleAudio);
    r.field("PanelKontrol", &FuelSystem::PanelKontrol);
    r.field("PanelFuelEmpty", &FuelSystem::PanelFuelEmpty);
    r.field("PanelFuelLimit", &FuelSystem::PanelFuelLimit);
    r.field("PanelFuelUnlimited", &FuelSystem::PanelFuelUnlimited);
    r.field("fuelTxt", &FuelSystem::fuelTxt);
    r.field("fuelSisa", &FuelSystem::fuelSisa);
    r.field("fuelIcon", &FuelSystem::fuelIcon);
    r.field("fuelText", &FuelSystem::fuelText);
    r.field("fuelUnlimitedIcon", &FuelSystem::fuelUnlimitedIcon);
    r.field("ButtonFuelUnlimited", &FuelSystem::ButtonFuelUnlimited);
    r.field("current", &FuelSystem::current);
    r.field("kapasitas", &FuelSystem::kapasitas);
    r.field("currentRPM", &FuelSystem::currentRPM);
    r.field("adsSatu", &FuelSystem::adsSatu);
    r.field("adsDua", &FuelSystem::adsDua);
    r.field("unlimited", &FuelSystem::unlimited);
    r.field("audioSource", &FuelSystem::audioSource);
    r.field("notification", &FuelSystem::notification);
    r.field("blinker", &FuelSystem::blinker);
    r.operation("resetFuel", &FuelSystem::resetFuel);
    r.operation("freeUnlimitedFuel", &FuelSystem::freeUnlimitedFuel);
    r.operation("TombolFuelUnlimited", &FuelSystem::TombolFuelUnlimited);
    r.operation("TombolCancelFuelUnlimited", &FuelSystem::TombolCancelFuelUnlimited);
}

// An engine at 900 rpm arrives here as 1800 and burns 0.07 a second; one at 1500 rpm arrives as
// 3000 and burns 0.15, which empties a tank of 150 in 1000 seconds.
float FuelSystem::ConsumptionRate(float r) {
    if (r > 0 && r < 2000) return 0.07f;
    if (r > 2000 && r < 4000) return 0.15f;
    if (r > 4000) return 0.4f;
    return 0;
}

// A level of 7.4 gives "007" and 0.4 gives "000", so the gauge can read zero shortly before the
// tank is empty.
std::string FuelSystem::LevelText(float level) { return fmt::format("{:03d}", std::lround(level)); }

void FuelSystem::OnStart() {
    // The drive starts on a full tank, whatever level the field held before.
    current = kapasitas;
    if (!player) player = engine::FindWithTag("Player");
    // This needs the player lookup above to have run. References that are already set are kept.
    if (player && !vehicleAudio) vehicleAudio = player->GetComponent<VehicleSound>();
    if (!audioSource) audioSource = gameObject().GetComponent<engine::SoundSource>();
    if (!blinker && fuelTxt) blinker = fuelTxt->gameObject().GetComponentInParent<Blinker>();
}

void FuelSystem::OnFrame() {
    // Neither the level nor its texts change in this branch, so the tests below go on seeing the
    // full tank that freeUnlimitedFuel left.
    if (unlimited) {
        engine::Show(fuelText, false);
        engine::Show(fuelUnlimitedIcon, true);
        engine::Show(ButtonFuelUnlimited, false);
    } else {
        // Without a vehicle sound the speed counts as 0, which lies in no consumption band, so the
        // tank does not drain.
        const float rpm = vehicleAudio ? vehicleAudio->SimulatedRpm() : 0.0f;
        currentRPM = std::fabs(2 * rpm);
        current -= engine::Time::delta() * ConsumptionRate(currentRPM);
        const std::string level = LevelText(current);
        if (fuelTxt) fuelTxt->text = level;
        if (fuelSisa) fuelSisa->text = level;
        engine::Show(ButtonFuelUnlimited, true);
    }

    // The flag limits the switch to the frame of the crossing; without it the alarm would be
    // started anew each frame. Exactly 25 counts as low.
    if (current <= kLow && !notification) Warning(true);
    else if (current > kLow && notification) Warning(false);

    // From a full 150 this comes after 10 units, about 67 seconds at 0.15 a second. Passing 140
    // again after a refill does not reopen the panel.
    if (current <= kFirstOffer && !adsSatu) {
        engine::Show(PanelFuelLimit, true);
        SndPlayer::playBeep();
        adsSatu = true;
    }
    if (current <= kSecondOffer && !adsDua) {
        engine::Show(PanelFuelLimit, true);
        SndPlayer::playBeep();
        adsDua = true;
    }

    // An empty tank holds the vehicle: the controls away and every driving target at rest,
    // each frame until fuel comes back.
    if (current <= 0) {
        // The hold is tested with <=, so a level pinned at exactly 0 keeps it going on later
        // frames.
        current = 0;
        empty_ = true;
        engine::Show(PanelFuelEmpty, true);
        engine::Show(PanelKontrol, false);
        GameInput::Release();
    }

    // A free full tank on R is a developer's shortcut, never a player's.
    if (engine::Application::developerMode() && engine::Input::GetKeyDown("r")) resetFuel();
}

void FuelSystem::Warning(bool low) {
    if (low) {
        if (audioSource) audioSource->Play();
        engine::Log::Info("audio play");
    } else {
        if (audioSource) audioSource->Stop();
    }
    Tint(fuelIcon, low ? kLowColor : kNormalColor);
    if (blinker) {
        if (low) blinker->activeBlinker();
        else blinker->disableBlinker();
    }
    if (!low) engine::Log::Info("audio stop");
    // The frame tick compares this with the level to decide when to call here again.
    notification = low;
}

void FuelSystem::ReleaseHold() {
    // A refill before the tank ran dry leaves the controls as they are.
    if (!empty_) return;
    empty_ = false;
    engine::Show(PanelFuelEmpty, false);
    engine::Show(PanelKontrol, true);
}

void FuelSystem::resetFuel() {
    // The warning is not ended here; the next frame tick finds the level above kLow and switches
    // it off.
    current = kapasitas;
    engine::Log::Info("Fuel Reset");
    SndPlayer::playBeep();
    // Fuel in the tank lets the vehicle go again.
    ReleaseHold();
}

void FuelSystem::freeUnlimitedFuel() {
    unlimited = true;
    current = kapasitas;
    SndPlayer::playBeep();
    // Unlike ReleaseHold, this shows the controls even when the tank was not empty.
    engine::Show(PanelKontrol, true);
    engine::Show(PanelFuelEmpty, false);
    empty_ = false;
}

// Opening the offer grants nothing; only freeUnlimitedFuel sets the flag.
void FuelSystem::TombolFuelUnlimited() {
    engine::Show(PanelFuelUnlimited, true);
    SndPlayer::playBeep();
}

void FuelSystem::TombolCancelFuelUnlimited() {
    engine::Show(PanelFuelUnlimited, false);
    SndPlayer::playBeep();
}

ENGINE_REGISTER_TYPE(FuelSystem)
