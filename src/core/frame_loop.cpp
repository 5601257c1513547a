// GameManager: the HUD's frame tick while the player drives (tile names from the tile-edge
// detector, the wallet text, the doors swinging toward their targets, the context buttons
// of whatever the vehicle stands in, the finish hold), the hide-controls button, the two
// ways back to the menu and the two links to the maker's pages.
//
// The vehicle's detectors are optional components: a vehicle without one skips its step.
// The trip detectors (fuel, cargo, passengers, ferry) come with the trips system; until its
// headers are part of the build their steps are compiled out.
#include "core/GameManager.h"

#include "core/Keuangan.h"
#include "core/SpawnManager.h"
#include "engine/ads/Ads.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/NumberFormat.h"
#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/WaypointFollower.h"
#include "vehicle/GameInput.h"
#include "vehicle/SndPlayer.h"
#include "vehicle/VehicleSound.h"

#if __has_include("trips/FuelManager.h")
#include "trips/FuelManager.h"
#define LINTAS_HAS_FUEL_MANAGER 1
#endif
#if __has_include("trips/PickupManager.h")
#include "trips/PickupManager.h"
#define LINTAS_HAS_PICKUP_MANAGER 1
#endif
#if __has_include("trips/PenumpangManager.h")
#include "trips/PenumpangManager.h"
#define LINTAS_HAS_PENUMPANG_MANAGER 1
#endif
#if __has_include("trips/KapalManager.h")
#include "trips/KapalManager.h"
#define LINTAS_HAS_KAPAL_MANAGER 1
#endif

#include <initializer_list>
#include <string>

namespace {

// Doors swing this fraction of the way to their target per second of frame time (the lerp
// factor is 2 × frame time, clamped to 1): most of a swing takes about a second.
constexpr float kDoorSwingRate = 2.0f;

// Open turns from the closed pose, degrees. Side doors turn about the door's up axis, the
// engine cover and the luggage door about its left axis (−x), so both lift up and out.
constexpr float kOpenKiri = 75.0f;
constexpr float kOpenDouble1 = -75.0f;
constexpr float kOpenDouble2 = 165.0f;
constexpr float kOpenKanan = -75.0f;
constexpr float kOpenAtas = -75.0f;
constexpr float kOpenBawah = 60.0f;
const engine::Vec3 kUpAxis{0, 1, 0};
const engine::Vec3 kLeftAxis{-1, 0, 0};

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

struct Leaf {
    engine::Transform* door;
    engine::Quat* target;   // the local rotation the door swings toward
    float openAngle;        // degrees about the group's axis
};

// One door group: a request that finds the group closed turns every target open by its
// angle, a cleared request that finds it open turns them back, and each door moves a step
// toward its target. The turn goes on the right of the target (about the door's own axes),
// so a request toggled mid-swing reverses the target at once.
void SwingGroup(bool request, bool& closed, const engine::Vec3& axis, std::initializer_list<Leaf> leaves, float t) {
    if (request && closed) {
        for (const Leaf& leaf : leaves) *leaf.target = *leaf.target * engine::AngleAxis(leaf.openAngle, axis);
        closed = false;
    } else if (!request && !closed) {
        for (const Leaf& leaf : leaves) *leaf.target = *leaf.target * engine::AngleAxis(-leaf.openAngle, axis);
        closed = true;
    }
    for (const Leaf& leaf : leaves) {
        // The rig puts its dummy in every missing pivot; a leaf that is still empty (a
        // template without a double door) has nothing to swing.
        if (leaf.door) leaf.door->setLocalRotation(engine::Lerp(leaf.door->localRotation(), *leaf.target, t));
    }
}

bool OpenPage(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Log::Warning("GameManager: no address set for the {} button; nothing is opened", what);
        return false;
    }
    return engine::Application::OpenURL(url);
}

}  // namespace

void GameManager::ReflectFrameLoop(engine::Reflector<GameManager>& r) {
    r.field("urlInstagram", &GameManager::urlInstagram);
    r.field("urlYoutube", &GameManager::urlYoutube);
    r.operation("SembunyiKontrol", &GameManager::SembunyiKontrol);
    r.operation("KembaliKemenu", &GameManager::KembaliKemenu);
    r.operation("TombolHome", &GameManager::TombolHome);
    r.operation("TombolInstagram", &GameManager::TombolInstagram);
    r.operation("TombolYoutube", &GameManager::TombolYoutube);
}

void GameManager::OnFrame() {
    if (spawnManager) {
        currentScene = spawnManager->currentScene;
        nextScene = spawnManager->nextScene;
        sensorID = spawnManager->sensorID;
    }

    // The store is the wallet's authority (the body-kit shop writes it directly).
    Keuangan::LoadCurrency();
    if (Uang) Uang->text = engine::NumberFormat::N0(Keuangan::currency);

    if (vehicleDoors) {
        const float t = engine::Clamp01(kDoorSwingRate * engine::Time::delta());
        SwingGroup(rotateKiri, kiri, kUpAxis,
                   {{PintuKiri, &Rotasi_Pintu_Kiri, kOpenKiri},
                    {PintuDouble1, &Rotasi_Pintu_Double1, kOpenDouble1},
                    {PintuDouble2, &Rotasi_Pintu_Double2, kOpenDouble2}},
                   t);
        SwingGroup(rotateKanan, kanan, kUpAxis, {{PintuKanan, &Rotasi_Pintu_Kanan, kOpenKanan}}, t);
        SwingGroup(rotateAtas, atas, kLeftAxis, {{PintuAtas, &Rotasi_Pintu_Atas, kOpenAtas}}, t);
        SwingGroup(rotateBawah, bawah, kLeftAxis, {{PintuBawah, &Rotasi_Pintu_Bawah, kOpenBawah}}, t);
    }

    // The detectors in this order: when two are in reach at once, the later one's marker
    // and job object are the ones kept.
#ifdef LINTAS_HAS_FUEL_MANAGER
    if (fuelManager) {
        FuelPump = fuelManager->FuelPump;
        Show(ButtonFuel, FuelPump);
        if (FuelPump) Tanda = fuelManager->Tanda;
    }
#endif
#ifdef LINTAS_HAS_PICKUP_MANAGER
    if (pickupManager) {
        Pickup = pickupManager->Pickup;
        Show(ButtonPickup, Pickup);
        if (Pickup) {
            Barang = pickupManager->Barang;
            Tanda = pickupManager->Tanda;
        }
    }
#endif
#ifdef LINTAS_HAS_PENUMPANG_MANAGER
    if (penumpangManager) {
        Penumpang = penumpangManager->Penumpang;
        Show(ButtonBukaPintu, Penumpang);
        if (Penumpang) {
            Tanda = penumpangManager->Tanda;
            Barang = penumpangManager->Barang;
            daftarPenumpang = penumpangManager->daftarPenumpang;
        }
    }
#endif
#ifdef LINTAS_HAS_KAPAL_MANAGER
    if (kapalManager) {
        KapalMaju = kapalManager->KapalMaju;
        Show(ButtonKapal, KapalMaju);
        if (KapalMaju) {
            Tanda = kapalManager->Tanda;
            Barang = kapalManager->Barang;
            waypointMover = Barang ? Barang->GetComponent<engine::WaypointFollower>() : nullptr;
        }
    }
#endif

    // Once the vehicle is in the finish zone the flag stays set: the finish card stays up and
    // the controls stay dead until a finish button leaves the scene.
    if (vehicleAudio) Finish = vehicleAudio->Finish;
    if (Finish) {
        Show(PanelKontrol, false);
        Show(PanelFinish, true);
        Show(PanelTopMenu, false);
        GameInput::accelAmount = 0;
        GameInput::steerAmount = 0;
        // The brake is held, not let go: with every target at 0 the vehicle would coast on
        // past the finish, a long way behind the card.
        GameInput::brakeAmount = kFinishBrake;
        GameInput::handbrakeAmount = 0;
    }

    // After the finish has zeroed the targets, so the lamps go out with them.
    CockpitFrame();
}

void GameManager::SembunyiKontrol() {
    const bool wasHidden = isKontrol;
    isKontrol = !isKontrol;
    if (PanelSembunyi) PanelSembunyi->alpha += wasHidden ? 1.0f : -1.0f;
    SndPlayer::playClick();
}

void GameManager::KembaliKemenu() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    StartRoutine(KeSceneAwal());
}

void GameManager::TombolHome() { KembaliKemenu(); }

void GameManager::TombolInstagram() { OpenPage(urlInstagram, "Instagram"); }

void GameManager::TombolYoutube() { OpenPage(urlYoutube, "YouTube"); }
