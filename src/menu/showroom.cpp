// MenuManager: the showroom: the vehicle on show, browsing the list, buying, choosing the
// vehicle to drive, and free money for a rewarded ad when money is short.
//
// The vehicle on show is a display piece: its body is kinematic and its input stage and trip
// detectors are off, so a pedal held in the menu (or one still held from the drive, whose
// targets are class-wide) cannot move it; the menu's start lets go of every driving target.
// Browsing only changes what is shown: the vehicle driven is the one SelectCar stores. The
// exact price buys. A free-money press with no gift left is refused with the warning; a gift
// is counted by the gift bookkeeping when its reward is granted, never by the press.
//
// What the garage strip shows always follows the store: the name, the price (or "Dimiliki"
// once owned), the lock mark and the Play / Buy switch are redrawn together on every show and
// after a purchase, and the arrows grey out at the ends of the list. Each vehicle is framed by the orbit camera to fit: the vehicles run from
// a 4 m minibus to a 12.5 m coach, and one distance would show the first as a toy or cut off
// the last.
#include "menu/MenuManager.h"

#include "cameras/CameraMenu.h"

#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/app/NumberFormat.h"
#include "engine/math/Bounds.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "trips/FuelManager.h"
#include "trips/KapalManager.h"
#include "trips/PenumpangManager.h"
#include "trips/PickupManager.h"
#include "vehicle/CarInput.h"
#include "vehicle/GameInput.h"
#include "vehicle/SndPlayer.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

constexpr const char* kPlayerTag = "Player";

// The vehicle stands on its spot for show: it takes no input, detects no trip and is moved
// by nothing but the menu.
void Park(engine::GameObject& vehicle) {
    if (auto* body = vehicle.GetComponent<engine::RigidBody>()) {
        body->setVelocity(engine::Vec3(0));
        body->setAngularVelocity(engine::Vec3(0));
        body->setIsKinematic(true);
    }
    auto off = [&](auto* component) {
        if (component) component->setEnabled(false);
    };
    off(vehicle.GetComponent<CarInput>());
    off(vehicle.GetComponent<PenumpangManager>());
    off(vehicle.GetComponent<PickupManager>());
    off(vehicle.GetComponent<KapalManager>());
    off(vehicle.GetComponent<FuelManager>());
}

// The orbit distance that shows a vehicle whole in the band between the top bar and the
// garage strip, with a little floor round it: so many radii of its bounding sphere, and a
// few metres more (a long vehicle seen from three-quarters fills less than its sphere). The
// camera aims a little below the vehicle's middle, which lifts it into the middle of the band
// (the strip is taller than the bar).
constexpr float kFrameRadii = 2.4f;
constexpr float kFrameMetres = 2.0f;
constexpr float kAimBelow = 0.25f;   // of the half height

bool Owned(int id) { return engine::SettingsStore::Instance().GetInt(StoreKeys::CarKey(id)) == StoreKeys::kOwned; }

}  // namespace

void MenuManager::ReflectShowroom(engine::Reflector<MenuManager>& r) {
    r.field("Play", &MenuManager::Play);
    r.field("Buy", &MenuManager::Buy);
    r.field("vehicleNameText", &MenuManager::vehicleNameText);
    r.field("vehiclePriceText", &MenuManager::vehiclePriceText);
    r.field("RespawnPoint", &MenuManager::RespawnPoint);
    r.field("ID", &MenuManager::ID);
    r.field("vehicleNames", &MenuManager::vehicleNames);
    r.field("Values", &MenuManager::Values);
    r.field("vehicles", &MenuManager::vehicles);
    r.field("showroomCamera", &MenuManager::showroomCamera);
    r.field("lockMark", &MenuManager::lockMark);
    r.field("ownedCaption", &MenuManager::ownedCaption);
    r.field("prevCarButton", &MenuManager::prevCarButton);
    r.field("nextCarButton", &MenuManager::nextCarButton);
    r.operation("NextCar", &MenuManager::NextCar);
    r.operation("PrevCar", &MenuManager::PrevCar);
    r.operation("SelectCar", &MenuManager::SelectCar);
    r.operation("BuyCar", &MenuManager::BuyCar);
    r.operation("TotalBayar", &MenuManager::TotalBayar);
    r.operation("FreeMoney", &MenuManager::FreeMoney);
    r.operation("TombolTutupShop", &MenuManager::TombolTutupShop);
    r.operation("TombolTutupWarning", &MenuManager::TombolTutupWarning);
    r.operation("TombolTutupWarningPanel", &MenuManager::TombolTutupWarningPanel);
}

void MenuManager::StartShowroom() {
    // Whatever the drive left held is let go: the menu never drives.
    GameInput::Release();
    engine::GameObject* shown = engine::FindWithTag(kPlayerTag);
    if (!shown) shown = SpawnShown();
    if (shown) {
        Park(*shown);
        FrameShown(*shown);
    }
    ShowTexts();
}

engine::GameObject* MenuManager::SpawnShown() {
    if (ID < 0 || static_cast<std::size_t>(ID) >= vehicles.size() || !vehicles[static_cast<std::size_t>(ID)]) return nullptr;
    const engine::GameObject& original = *vehicles[static_cast<std::size_t>(ID)];
    engine::GameObject* copy = nullptr;
    if (RespawnPoint) {
        const engine::Transform& at = RespawnPoint->transform();
        copy = &engine::Instantiate(original, at.position(), at.rotation());
    } else {
        copy = &engine::Instantiate(original);
    }
    copy->SetActive(true);
    copy->setTag(kPlayerTag);
    return copy;
}

void MenuManager::ShowTexts() {
    const auto index = static_cast<std::size_t>(ID);
    const bool owned = Owned(ID);
    if (vehicleNameText) vehicleNameText->text = index < vehicleNames.size() ? vehicleNames[index] : std::string();
    if (vehiclePriceText) {
        vehiclePriceText->text = owned                   ? ownedCaption
                                 : index < Values.size() ? engine::NumberFormat::N0(Values[index])
                                                         : std::string();
    }
    engine::Show(Play, owned);
    engine::Show(Buy, !owned);
    engine::Show(lockMark, !owned);
    if (prevCarButton && engine::Object::IsAlive(prevCarButton)) prevCarButton->interactable = ID > 0;
    if (nextCarButton && engine::Object::IsAlive(nextCarButton))
        nextCarButton->interactable = ID < static_cast<int>(vehicles.size()) - 1;
}

void MenuManager::FrameShown(const engine::GameObject& vehicle) {
    if (!showroomCamera || !engine::Object::IsAlive(showroomCamera)) return;
    bool any = false;
    engine::Vec3 lo(0), hi(0);
    for (const engine::MeshRenderer* r : vehicle.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!r->mesh) continue;
        const engine::Bounds b = r->worldBounds();
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    if (!any) return;
    const engine::Bounds box = engine::Bounds::FromMinMax(lo, hi);
    if (engine::Transform* target = showroomCamera->target; target && engine::Object::IsAlive(target))
        target->setPosition(box.center - engine::Vec3(0, kAimBelow * box.extents.y, 0));
    const float radius = glm::length(box.extents);
    const float fit = kFrameRadii * radius + kFrameMetres;
    showroomCamera->distanceMin = std::max(radius + 0.5f, 0.6f * fit);
    showroomCamera->distanceMax = 1.5f * fit;
    showroomCamera->distance = fit;
}

void MenuManager::ShowVehicle() {
    for (engine::GameObject* old : engine::FindAllWithTag(kPlayerTag)) engine::Destroy(old);
    if (engine::GameObject* shown = SpawnShown()) {
        Park(*shown);
        FrameShown(*shown);
    }
    ShowTexts();
    ManagemenLivery();
    SndPlayer::playClick();
}

void MenuManager::NextCar() {
    if (ID < static_cast<int>(vehicles.size()) - 1) ++ID;
    ShowVehicle();
}

void MenuManager::PrevCar() {
    if (ID > 0) --ID;
    ShowVehicle();
}

void MenuManager::SelectCar() {
    engine::SettingsStore::Instance().SetInt(StoreKeys::CarID, ID);
    engine::Log::Info(std::to_string(ID));
    TombolMap();
    SndPlayer::playClick();
}

void MenuManager::BuyCar() {
    const auto index = static_cast<std::size_t>(ID);
    const int wallet = engine::SettingsStore::Instance().GetInt(StoreKeys::Currency);
    if (index >= Values.size()) {
        engine::Log::Warning("MenuManager: vehicle {} has no price; nothing is bought", ID);
    } else if (wallet < Values[index]) {
        // Money short: the free-money offer while a gift is left, else the warning.
        engine::Show(counter > 0 ? Shop : warningPanel, true);
    } else {
        engine::SettingsStore::Instance().SetInt(StoreKeys::CarKey(ID), StoreKeys::kOwned);
        TotalBayar(Values[index]);
        ShowTexts();   // Play instead of Buy, "Dimiliki" instead of the price, the lock gone
        if (Uang) Uang->text = engine::NumberFormat::N0(Keuangan::currency);
    }
    SndPlayer::playClick();
}

void MenuManager::TotalBayar(int amount) { Keuangan::DeductCurrency(amount); }

void MenuManager::FreeMoney() {
    if (counter <= 0) {
        engine::Show(Shop, false);
        engine::Show(warningPanel, true);
    } else {
        StartRewarded(&MenuManager::RewardedMoney, WarningConnection);
    }
    SndPlayer::playClick();
}

void MenuManager::TombolTutupShop() {
    engine::Show(Shop, false);
    SndPlayer::playClick();
}

void MenuManager::TombolTutupWarning() {
    engine::Show(WarningConnection, false);
    SndPlayer::playClick();
}

void MenuManager::TombolTutupWarningPanel() {
    engine::Show(warningPanel, false);
    SndPlayer::playClick();
}
