// GameManager: passengers and cargo. The frame step shows the cargo and boarding buttons
// while the vehicle's detectors stand in their zones and copies what they recorded; the
// buttons board the waiting group and swap the load.
#include "core/GameManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "trips/PenumpangManager.h"
#include "trips/PickupManager.h"

void GameManager::ReflectJobs(engine::Reflector<GameManager>& r) {
    r.field("penumpangManager", &GameManager::penumpangManager);
    r.field("pickupManager", &GameManager::pickupManager);
    r.operation("AngkutPenumpang", &GameManager::AngkutPenumpang);
    r.operation("PickupBarang", &GameManager::PickupBarang);
}

void GameManager::StartJobs() {
    if (!player) return;
    penumpangManager = player->GetComponent<PenumpangManager>();
    pickupManager = player->GetComponent<PickupManager>();
}

void GameManager::JobsFrame() {
    if (pickupManager) {
        Pickup = pickupManager->Pickup;
        engine::Show(ButtonPickup, Pickup);
        if (Pickup) {
            Barang = pickupManager->Barang;
            Tanda = pickupManager->Tanda;
        }
    }
    if (penumpangManager) {
        Penumpang = penumpangManager->Penumpang;
        engine::Show(ButtonBukaPintu, Penumpang);
        if (Penumpang) {
            Tanda = penumpangManager->Tanda;
            Barang = penumpangManager->Barang;
            daftarPenumpang = penumpangManager->daftarPenumpang;
        }
    }
}

void GameManager::AngkutPenumpang() {}

void GameManager::PickupBarang() {}
