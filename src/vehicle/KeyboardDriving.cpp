#include "vehicle/KeyboardDriving.h"

#include "core/StoreKeys.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "vehicle/GameInput.h"
#include "vehicle/Setir.h"
#include "vehicle/Transmisi.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// The finger stops this far short of the vertical line through the wheel's centre before it
// crosses (degrees): the wheel measures the pointer's angle from up on each side of that
// line, so a step that jumps across it would count part of the turn the wrong way, while a
// step that starts on it counts exactly.
constexpr float kLineMargin = 0.01f;

bool Held(const KeyBindings& keys, DriveAction action) {
    for (BindSlot slot : {BindSlot::Key1, BindSlot::Key2, BindSlot::Pad}) {
        const std::string& name = keys.Get(action, slot);
        if (!name.empty() && engine::Input::GetKey(name)) return true;
    }
    return false;
}

bool Pressed(const KeyBindings& keys, DriveAction action) {
    for (BindSlot slot : {BindSlot::Key1, BindSlot::Key2, BindSlot::Pad}) {
        const std::string& name = keys.Get(action, slot);
        if (!name.empty() && engine::Input::GetKeyDown(name)) return true;
    }
    return false;
}

// The pad's analogue controls, as buttons: a trigger counts as held past half its travel
// (it rests at -1 once the pad has reported it), the left stick as a steer key past 0.4.
constexpr int kLeftStickX = 0, kLeftTrigger = 2, kRightTrigger = 5;
bool TriggerHeld(int axis) { return engine::Input::GetAxis(1, axis) > 0.0f; }
int StickDirection() {
    const float x = engine::Input::GetAxis(1, kLeftStickX);
    return x > 0.4f ? 1 : x < -0.4f ? -1 : 0;
}

bool Shown(const engine::GameObject* object) { return object && object->activeSelf(); }

}  // namespace

void KeyboardDriving::Reflect(engine::Reflector<KeyboardDriving>& r) {
    r.field("transmisi", &KeyboardDriving::transmisi);
    r.field("setir", &KeyboardDriving::setir);
    r.field("wheelTurnSpeed", &KeyboardDriving::wheelTurnSpeed);
}

float KeyboardDriving::ShownPedal() const {
    if (!transmisi) return 0;
    if (Shown(transmisi->Maju)) return kForwardPedal;
    if (Shown(transmisi->Mundur)) return kReversePedal;
    return 0;
}

void KeyboardDriving::OnStart() { LoadBindings(); }

void KeyboardDriving::LoadBindings() { bindings = KeyBindings::Load(engine::SettingsStore::Instance()); }

void KeyboardDriving::OnFrame() {
    Gears();
    if (transmisi && Pressed(bindings, DriveAction::RemTangan)) transmisi->tombolHandbrake();
    Pedal(Held(bindings, DriveAction::Gas) || TriggerHeld(kRightTrigger), Pressed(bindings, DriveAction::Gas));
    Brake(Held(bindings, DriveAction::Rem) || TriggerHeld(kLeftTrigger));
    const int keys = (Held(bindings, DriveAction::Kanan) ? 1 : 0) - (Held(bindings, DriveAction::Kiri) ? 1 : 0);
    Steer(keys != 0 ? keys : StickDirection());
}

void KeyboardDriving::OnDisable() {
    Pedal(false, false);
    Brake(false);
    if (steerWritten_ != 0) GameInput::steerAmount = 0;
    steerWritten_ = 0;
    ReleaseWheel();
}

void KeyboardDriving::Gears() {
    if (!transmisi) return;
    if (Pressed(bindings, DriveAction::GigiP)) transmisi->buttonP();
    if (Pressed(bindings, DriveAction::GigiR)) transmisi->buttonR();
    if (Pressed(bindings, DriveAction::GigiN)) transmisi->buttonN();
    if (Pressed(bindings, DriveAction::GigiD)) transmisi->buttonD();
}

void KeyboardDriving::Pedal(bool held, bool pressed) {
    if (!held) {
        if (accelOwned_) GameInput::accelAmount = 0;
        accelOwned_ = false;
        return;
    }
    const float amount = ShownPedal();
    // In P and N the pedal shown has no accelerator; like it, the key only warns.
    if (pressed && amount == 0 && transmisi) transmisi->showWarningGear();
    // Follows the gear while held: D to R under the foot turns the pedal round.
    if (!accelOwned_ || amount != accelWritten_) {
        GameInput::accelAmount = amount;
        accelWritten_ = amount;
        accelOwned_ = true;
    }
}

void KeyboardDriving::Brake(bool held) {
    if (held == brakeOwned_) return;
    GameInput::brakeAmount = held ? 1.0f : 0.0f;
    brakeOwned_ = held;
}

void KeyboardDriving::Steer(int direction) {
    const std::string mode = engine::SettingsStore::Instance().GetString(StoreKeys::Setir);
    const bool buttons = mode == "Tombol";
    const int target = buttons ? direction : 0;
    if (target != steerWritten_) {
        GameInput::steerAmount = static_cast<float>(target);
        steerWritten_ = target;
    }
    if (buttons || mode == "Tilt") {
        ReleaseWheel();
    } else {
        TurnWheel(direction);
    }
}

engine::Vec2 KeyboardDriving::FingerPoint() const {
    const float a = fingerAngle_ * engine::kDegToRad;
    return wheelCentre_ + fingerRadius_ * engine::Vec2(std::sin(a), std::cos(a));
}

void KeyboardDriving::TurnWheel(int direction) {
    if (direction == 0) {
        ReleaseWheel();
        return;
    }
    engine::GameObject* wheel = setir && setir->setir ? &setir->setir->gameObject() : nullptr;
    engine::EventTrigger* trigger = wheel ? wheel->GetComponent<engine::EventTrigger>() : nullptr;
    engine::UiRect* rect = wheel ? wheel->GetComponent<engine::UiRect>() : nullptr;
    if (!trigger || !rect) return;

    engine::PointerEvent event;
    event.touchId = -1;   // no platform touch uses a negative id
    if (!fingerDown_) {
        const engine::Rect area = rect->WorldRect();
        wheelCentre_ = area.center();
        // Well outside the wheel's dead zone, inside its rim.
        fingerRadius_ = std::max(0.4f * std::min(area.size().x, area.size().y), 4.0f * setir->centerDeadZoneRadius);
        fingerAngle_ = 0;
        event.position = FingerPoint();
        for (auto& listener : trigger->onPointerDown) listener(event);
        fingerDown_ = true;
        return;
    }

    const engine::Vec2 before = FingerPoint();
    float next = fingerAngle_ + static_cast<float>(direction) * wheelTurnSpeed * engine::Time::delta();
    if (direction > 0) {
        const float line = std::ceil(fingerAngle_ / 180.0f) * 180.0f;
        if (next > line && fingerAngle_ < line - kLineMargin) next = line - kLineMargin;
    } else {
        const float line = std::floor(fingerAngle_ / 180.0f) * 180.0f;
        if (next < line && fingerAngle_ > line + kLineMargin) next = line + kLineMargin;
    }
    fingerAngle_ = next - 360.0f * std::floor(next / 360.0f);
    event.position = FingerPoint();
    event.delta = event.position - before;
    for (auto& listener : trigger->onDrag) listener(event);
}

void KeyboardDriving::ReleaseWheel() {
    if (!fingerDown_) return;
    fingerDown_ = false;
    engine::GameObject* wheel = setir && setir->setir ? &setir->setir->gameObject() : nullptr;
    engine::EventTrigger* trigger = wheel ? wheel->GetComponent<engine::EventTrigger>() : nullptr;
    if (!trigger) return;
    engine::PointerEvent event;
    event.touchId = -1;
    event.position = FingerPoint();
    for (auto& listener : trigger->onEndDrag) listener(event);
}

ENGINE_REGISTER_TYPE(KeyboardDriving)
