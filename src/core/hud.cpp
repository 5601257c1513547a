// GameManager: the driving HUD. The frame step writes the wallet; the hide-controls button
// fades the driving controls out and back in. The context buttons of the trip detectors and
// what the detectors recorded are reflected here; the trip systems drive them.
#include "core/GameManager.h"

#include "core/Keuangan.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/NumberFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/WaypointFollower.h"
#include "vehicle/SndPlayer.h"

void GameManager::ReflectHud(engine::Reflector<GameManager>& r) {
    r.field("Uang", &GameManager::Uang);
    r.field("PanelTopMenu", &GameManager::PanelTopMenu);
    r.field("PanelKontrol", &GameManager::PanelKontrol);
    r.field("PanelSembunyi", &GameManager::PanelSembunyi);
    r.field("isKontrol", &GameManager::isKontrol);
    r.field("ButtonBukaPintu", &GameManager::ButtonBukaPintu);
    r.field("ButtonPickup", &GameManager::ButtonPickup);
    r.field("ButtonKapal", &GameManager::ButtonKapal);
    r.field("ButtonFuel", &GameManager::ButtonFuel);
    r.field("PanelFuelLimit", &GameManager::PanelFuelLimit);
    r.field("Penumpang", &GameManager::Penumpang);
    r.field("Pickup", &GameManager::Pickup);
    r.field("KapalMaju", &GameManager::KapalMaju);
    r.field("FuelPump", &GameManager::FuelPump);
    r.field("Barang", &GameManager::Barang);
    r.field("Tanda", &GameManager::Tanda);
    r.field("daftarPenumpang", &GameManager::daftarPenumpang);
    r.field("waypointMover", &GameManager::waypointMover);
    r.operation("SembunyiKontrol", &GameManager::SembunyiKontrol);
}

void GameManager::HudFrame() {
    // The store is the wallet's authority (the body-kit shop writes it directly).
    Keuangan::LoadCurrency();
    if (Uang) Uang->text = engine::NumberFormat::N0(Keuangan::currency);
}

void GameManager::SembunyiKontrol() {
    const bool wasHidden = isKontrol;
    isKontrol = !isKontrol;
    if (PanelSembunyi) PanelSembunyi->alpha += wasHidden ? 1.0f : -1.0f;
    SndPlayer::playClick();
}
