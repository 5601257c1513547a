/*
 * Turns presses on the gear and handbrake buttons into tinted buttons, shown control objects and a
 * held handbrake value. The presses set two flags, RemStatus and isHandbrake, and hold() derives
 * the value from them afresh on each call. It reaches the vehicle by two routes: ApplyHold pushes
 * it, and the static HandbrakeHold answers callers by searching the list of enabled selectors.
 * Both need the vehicle that OnStart looks up; without it the flags still change but nothing is
 * held.
 */
#include "vehicle/Transmisi.h"

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/vehicles/VehicleController.h"
#include "vehicle/SndPlayer.h"

#include <algorithm>
#include <vector>

namespace {

constexpr engine::Color kSelected = engine::Color::Bytes(0, 148, 255);
constexpr engine::Color kUnselected = engine::Color::Bytes(255, 255, 255);
constexpr engine::Color kHandbrakeOn = engine::Color::Bytes(255, 0, 0);
constexpr engine::Color kHandbrakeOff = engine::Color::Bytes(255, 255, 255);

// The enabled selectors, for the pipeline's question about a vehicle.
std::vector<const Transmisi*>& Enabled() {
    // Bare pointers, so OnEnable and OnDisable must stay paired: an entry left behind by a
    // destroyed selector would be dereferenced in HandbrakeHold.
    static std::vector<const Transmisi*> list;
    return list;
}

void Tint(engine::GameObject* object, const engine::Color& color) {
    if (!object) return;
    if (auto* image = object->GetComponent<engine::Image>()) image->color = color;
}

}  // namespace

void Transmisi::Reflect(engine::Reflector<Transmisi>& r) {
    r.field("IndParkir", &Transmisi::IndParkir);
    r.field("warningGear", &Transmisi::warningGear);
    r.field("warningBrake", &Transmisi::warningBrake);
    r.field("handBrake", &Transmisi::handBrake);
    r.field("persenelengP", &Transmisi::persenelengP);
    r.field("persenelengR", &Transmisi::persenelengR);
    r.field("persenelengN", &Transmisi::persenelengN);
    r.field("persenelengD", &Transmisi::persenelengD);
    r.field("Maju", &Transmisi::Maju);
    r.field("Mundur", &Transmisi::Mundur);
    r.field("Netral", &Transmisi::Netral);
    r.operation("buttonP", &Transmisi::buttonP);
    r.operation("buttonR", &Transmisi::buttonR);
    r.operation("buttonN", &Transmisi::buttonN);
    r.operation("buttonD", &Transmisi::buttonD);
    r.operation("tombolHandbrake", &Transmisi::tombolHandbrake);
    r.operation("tombolWarningHandbrake", &Transmisi::tombolWarningHandbrake);
    r.operation("showWarningGear", &Transmisi::showWarningGear);
}

void Transmisi::OnEnable() { Enabled().push_back(this); }

void Transmisi::OnDisable() { std::erase(Enabled(), this); }

void Transmisi::OnStart() {
    // The one place vehicle_ is given a vehicle. With no tagged object, or no controller on it, it
    // stays null and ApplyHold does nothing.
    player_ = engine::FindWithTag("Player");
    vehicle_ = player_ ? player_->GetComponent<engine::VehicleController>() : nullptr;
}

void Transmisi::buttonP() { Select(Posisi::P); }
void Transmisi::buttonR() { Select(Posisi::R); }
void Transmisi::buttonN() { Select(Posisi::N); }
void Transmisi::buttonD() { Select(Posisi::D); }

void Transmisi::Select(Posisi posisi) {
    // All four are repainted on every press, so the previous position need not be remembered.
    // Pressing R tints persenelengR blue and the other three white, shows Mundur and hides Maju
    // and Netral.
    Tint(persenelengP, posisi == Posisi::P ? kSelected : kUnselected);
    Tint(persenelengR, posisi == Posisi::R ? kSelected : kUnselected);
    Tint(persenelengN, posisi == Posisi::N ? kSelected : kUnselected);
    Tint(persenelengD, posisi == Posisi::D ? kSelected : kUnselected);

    engine::Show(Maju, posisi == Posisi::D);
    engine::Show(Mundur, posisi == Posisi::R);
    engine::Show(Netral, posisi == Posisi::P || posisi == Posisi::N);
    // Leaving P only clears the flag. ApplyHold then writes no zero, so the last 0.8 stands until
    // another writer replaces it.
    RemStatus = posisi == Posisi::P;
    // Only a driving gear answers the gear warning; P and N leave it as it is.
    if (posisi == Posisi::R || posisi == Posisi::D) engine::Show(warningGear, false);
    // A press lands between frames: the next physics step may read the handbrake before
    // anything ticks, so a new hold goes in at once.
    ApplyHold();

    SndPlayer::playClick();
}

void Transmisi::tombolHandbrake() {
    // Independent of the gear: releasing the handbrake in P drops the hold from 1.0 to 0.8, not to
    // none, because RemStatus is still set.
    isHandbrake = !isHandbrake;
    if (isHandbrake) {
        if (IndParkir) IndParkir->color = kHandbrakeOn;
        Tint(handBrake, kHandbrakeOn);
    } else {
        if (IndParkir) IndParkir->color = kHandbrakeOff;
        Tint(handBrake, kHandbrakeOff);
        engine::Show(warningBrake, false);
    }
    ApplyHold();
    SndPlayer::playClick();
}

void Transmisi::tombolWarningHandbrake() {
    if (isHandbrake) {
        engine::Show(warningBrake, true);
        SndPlayer::playBeep();
    } else {
        engine::Show(warningBrake, false);
    }
}

void Transmisi::showWarningGear() {
    engine::Show(warningGear, true);
    SndPlayer::playBeep();
}

std::optional<float> Transmisi::hold() const {
    // Tested before P, so with both flags set the stronger 1.0 is returned.
    if (isHandbrake) return kHandbrakeHold;
    if (RemStatus) return kParkHold;
    return std::nullopt;
}

std::optional<float> Transmisi::HandbrakeHold(const engine::VehicleController& vehicle) {
    for (const Transmisi* selector : Enabled()) {
        // Matched by address, so a selector whose vehicle_ is null matches nothing. A match
        // without a hold does not end the search; the first hold found, in enabling order, wins.
        if (selector->vehicle_ != &vehicle) continue;
        if (std::optional<float> h = selector->hold()) return h;
    }
    return std::nullopt;
}

void Transmisi::ApplyHold() {
    // Dropping a dead vehicle here also stops HandbrakeHold from matching its address later.
    if (!vehicle_ || !engine::Object::IsAlive(vehicle_)) {
        vehicle_ = nullptr;
        return;
    }
    // Without a hold the pipeline's value stands: nothing is written.
    if (std::optional<float> h = hold()) vehicle_->setHandbrake(*h);
}

void Transmisi::OnPhysicsStep() { ApplyHold(); }

void Transmisi::OnFrame() { ApplyHold(); }

ENGINE_REGISTER_TYPE(Transmisi)
