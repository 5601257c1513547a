/*
 * Tracks whether the vehicle is in a "POM" trigger. Leaving clears the flag but not Tanda, which
 * goes on naming the last station, so test FuelPump first.
 */
#include "trips/FuelManager.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

void FuelManager::Reflect(engine::Reflector<FuelManager>& r) {
    r.field("Tanda", &FuelManager::Tanda);
    r.field("FuelPump", &FuelManager::FuelPump);
}

void FuelManager::OnZoneStay(engine::Collider& other) {
    if (!other.gameObject().CompareTag("POM")) return;
    FuelPump = true;
    Tanda = &other.gameObject();
}

void FuelManager::OnZoneExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("POM")) FuelPump = false;
}

ENGINE_REGISTER_TYPE(FuelManager)
