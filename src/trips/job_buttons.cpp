// GameManager: passengers and cargo. The frame step shows the cargo and boarding buttons
// while the vehicle's detectors stand in their zones and copies what they recorded; the
// buttons board the waiting group and swap the load.
//
// Each button acts on what its own detector recorded (the passenger detector's stop, the
// cargo detector's point), never on the controller's shared copies: where a cargo yard and
// a bus stop overlap the two detectors both report, and the shared `Tanda` / `Barang` hold
// whichever was copied last.
//
// Boarded passengers and loaded cargo become children of the vehicle, which lives in the
// driving scene: the engine moves an object into its new parent's scene, so unloading the
// tile they were picked up in leaves them riding along.
#include "core/GameManager.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/vehicles/WaypointFollower.h"
#include "trips/PenumpangManager.h"
#include "trips/PickupManager.h"
#include "trips/ServedMarker.h"
#include "trips/WaypointManager.h"
#include "trips/WaypointMover.h"
#include "vehicle/SndPlayer.h"

namespace {

// The vehicle's seat table: its part tagged "Waypoint".
WaypointManager* SeatTable(engine::GameObject* vehicle) {
    if (!vehicle) return nullptr;
    for (WaypointManager* table : vehicle->GetComponentsInChildren<WaypointManager>(true)) {
        if (table->gameObject().CompareTag("Waypoint")) return table;
    }
    return nullptr;
}

}  // namespace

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
        // A vehicle without a cargo place (the buses) has nothing to load into.
        engine::Show(ButtonPickup, Pickup && pickupManager->pickupPoint);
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

void GameManager::AngkutPenumpang() {
    PenumpangManager* stop = penumpangManager;
    if (!stop || !engine::Object::IsAlive(stop->Tanda)) return;
    ServedMarker::Drop(stop->Tanda);

    // Seats are given next-free along the drive; a passenger without a free seat stays at
    // the stop. A vehicle without a seat table lets every passenger walk its own path.
    WaypointManager* seats = SeatTable(player);
    if (seats) seats->lajurKanan = lajurTraffic == LajurTraffic::LajurKanan;
    std::vector<engine::GameObject*> leftBehind;
    for (engine::GameObject* passenger : stop->daftarPenumpang) {
        if (!engine::Object::IsAlive(passenger)) continue;
        auto* walker = passenger->GetComponent<engine::WaypointFollower>();
        if (seats) {
            const int seat = seats->NextSeat();
            if (seat == 0) {
                leftBehind.push_back(passenger);
                continue;
            }
            if (auto* mover = dynamic_cast<WaypointMover*>(walker)) mover->tempatDuduk = seat;
        }
        if (walker) walker->setEnabled(true);
    }
    if (!leftBehind.empty()) engine::Log::Info("jobs: the vehicle is full, {} passengers stay at the stop", leftBehind.size());

    // The kerb-side door: the right one where traffic keeps right, else the left group.
    if (lajurTraffic == LajurTraffic::LajurKanan) {
        rotateKanan = true;
    } else {
        rotateKiri = true;
    }

    // The group rides along on the vehicle; those left behind go back to the stop itself.
    engine::GameObject* group = stop->Barang;
    if (engine::Object::IsAlive(group)) {
        engine::Transform* stopPlace = engine::Object::IsAlive(stop->Parent) ? &stop->Parent->transform() : nullptr;
        for (engine::GameObject* passenger : leftBehind) passenger->transform().SetParent(stopPlace, true);
        engine::GameObject* carrier = stop->pickupPoint ? stop->pickupPoint : player;
        if (carrier) group->transform().SetParent(&carrier->transform(), true);
    }
    SndPlayer::playClick();
}

void GameManager::PickupBarang() {
    PickupManager* point = pickupManager;
    if (!point || !engine::Object::IsAlive(point->Barang) || !point->pickupPoint) return;
    engine::Transform& hold = point->pickupPoint->transform();
    engine::GameObject* cargo = point->Barang;
    // The load the vehicle carries goes; taken out of the hold first, so the hold has the
    // one new load at once (destruction waits for the end of the frame).
    if (hold.childCount() > 0) {
        engine::GameObject& old = hold.GetChild(0)->gameObject();
        if (&old != cargo) {
            old.transform().SetParent(nullptr, true);
            engine::Destroy(&old);
        }
    }
    cargo->transform().SetParent(&hold, false);
    cargo->transform().setLocalPosition({0, 0, 0});
    cargo->transform().setLocalRotation(engine::Quat(1, 0, 0, 0));
    ServedMarker::Drop(point->Tanda);
}
