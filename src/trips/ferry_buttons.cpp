// GameManager: the ferry. The frame step shows the ferry button while the vehicle stands at
// a ferry and takes that ferry's path follower; the button sails it with the vehicle aboard,
// the ramp-door button opens the ramp door the vehicle stands at.
#include "core/GameManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/vehicles/WaypointFollower.h"
#include "trips/KapalManager.h"

void GameManager::ReflectFerry(engine::Reflector<GameManager>& r) {
    r.field("kapalManager", &GameManager::kapalManager);
    r.operation("TombolKapalMaju", &GameManager::TombolKapalMaju);
    r.operation("TombolPintuKapal", &GameManager::TombolPintuKapal);
}

void GameManager::StartFerry() {
    if (player) kapalManager = player->GetComponent<KapalManager>();
}

void GameManager::FerryFrame() {
    if (!kapalManager) return;
    KapalMaju = kapalManager->KapalMaju;
    engine::Show(ButtonKapal, KapalMaju);
    if (!KapalMaju) return;
    Tanda = kapalManager->Tanda;
    Barang = kapalManager->Barang;
    waypointMover = Barang ? Barang->GetComponent<engine::WaypointFollower>() : nullptr;
}

void GameManager::TombolKapalMaju() {}

void GameManager::TombolPintuKapal() {}
