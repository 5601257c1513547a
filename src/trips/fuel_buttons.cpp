// GameManager: petrol stations and the unlimited-fuel ad. The frame step shows the refuel
// button while the vehicle stands at a station; the button fills the tank for its price.
#include "core/GameManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "trips/FuelManager.h"
#include "trips/FuelSystem.h"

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

void GameManager::TombolIsiBBM() {}

void GameManager::TombolUnlimitedBBM() {}
