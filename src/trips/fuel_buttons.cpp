// GameManager: petrol stations and the unlimited-fuel ad. The frame step shows the refuel
// button while the vehicle stands at a station; the button fills the tank for its price,
// one money unit per fuel unit.
#include "core/GameManager.h"

#include "core/Keuangan.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "trips/FuelManager.h"
#include "trips/FuelSystem.h"
#include "trips/ServedMarker.h"
#include "vehicle/SndPlayer.h"

#include <algorithm>
#include <cmath>

void GameManager::ReflectFuel(engine::Reflector<GameManager>& r) {
    r.field("fuelManager", &GameManager::fuelManager);
    r.field("fuelSystem", &GameManager::fuelSystem);
    r.operation("TombolIsiBBM", &GameManager::TombolIsiBBM);
    r.operation("TombolUnlimitedBBM", &GameManager::TombolUnlimitedBBM);
}

void GameManager::StartFuel() {
    if (player) fuelManager = player->GetComponent<FuelManager>();
}

void GameManager::FuelFrame() {
    if (!fuelManager) return;
    FuelPump = fuelManager->FuelPump;
    engine::Show(ButtonFuel, FuelPump);
    if (FuelPump) Tanda = fuelManager->Tanda;
}

float GameManager::RefuelCost() const {
    if (!fuelSystem) return 0;
    return std::max(0.0f, fuelSystem->kapasitas - fuelSystem->current);
}

void GameManager::TombolIsiBBM() {
    if (!fuelSystem) {
        engine::Log::Warning("TombolIsiBBM: no fuel gauge (fuelSystem) in the scene");
        return;
    }
    const float cost = RefuelCost();
    if (cost > static_cast<float>(Keuangan::currency)) {
        engine::Show(Shop, true);
        return;
    }
    // The station's own marker: where a stop's zone overlaps the station, the controller's
    // Tanda is the stop's, and sinking it would take the passengers' stop away instead.
    engine::GameObject* marker = fuelManager && fuelManager->FuelPump ? fuelManager->Tanda : nullptr;
    ServedMarker::Drop(marker);
    fuelSystem->resetFuel();
    SndPlayer::playClick();
    Keuangan::DeductCurrency(static_cast<int>(std::ceil(cost)));
}

void GameManager::TombolUnlimitedBBM() {
    // The offers close while the ad plays; the reward (or its absence) decides the rest.
    if (StartRewarded(&GameManager::rewardedfuelunlimited)) {
        engine::Show(PanelFuelLimit, false);
        if (fuelSystem) engine::Show(fuelSystem->PanelFuelUnlimited, false);
    }
    SndPlayer::playClick();
}
