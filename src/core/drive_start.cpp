// GameManager: the drive's data table, its creation and start, the screen fades and the
// three choices the creation applies (steering panel, graphics level, traffic density).
#include "core/GameManager.h"

#include "cameras/CameraController.h"
#include "core/CityWords.h"
#include "core/SpawnManager.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/PanelGroup.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/WaypointFollower.h"
#include "vehicle/VehicleDoors.h"
#include "vehicle/VehicleSound.h"
#include "vehicle/VehicleWiper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The keyword of the rewarded interstitial's request.
constexpr const char* kRewardedInterstitialKeyword = "bus-simulator";

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// A city number from the store, for the pay. The menu writes 1..8; anything else (an edited
// file, an old bug) is taken as the nearest city with a warning, so the pay stays one of the
// real fares instead of overflowing. An absent key reads as 0, as the key table has it.
int CityId(const engine::SettingsStore& store, std::string_view key) {
    if (!store.HasKey(key)) return 0;
    const int id = store.GetInt(key);
    const int cities = static_cast<int>(CityWords::kWords.size());
    if (id >= 1 && id <= cities) return id;
    const int clamped = std::clamp(id, 1, cities);
    engine::Log::Warning("GameManager: {} holds {}, not a city from 1 to {}; the pay counts it as city {}", key, id,
                         cities, clamped);
    return clamped;
}

}  // namespace

void GameManager::Reflect(engine::Reflector<GameManager>& r) {
    r.field("Origin", &GameManager::Origin);
    r.field("Destination", &GameManager::Destination);
    r.field("Shop", &GameManager::Shop);
    r.field("WarningConnection", &GameManager::WarningConnection);
    r.field("TotalGaji", &GameManager::TotalGaji);
    r.field("gaji", &GameManager::gaji);
    r.field("cameraControl", &GameManager::cameraControl);
    r.field("loadingBar", &GameManager::loadingBar);
    r.field("CanvasLoading", &GameManager::CanvasLoading);
    r.field("Uang", &GameManager::Uang);
    r.field("Vehicle", &GameManager::Vehicle);
    r.field("player", &GameManager::player);
    r.field("vehicleAudio", &GameManager::vehicleAudio);
    r.field("vehicleLamp", &GameManager::vehicleLamp);
    r.field("vehicleDoors", &GameManager::vehicleDoors);
    r.field("vehicleWiper", &GameManager::vehicleWiper);
    r.field("currentScene", &GameManager::currentScene);
    r.field("nextScene", &GameManager::nextScene);
    r.field("sensorID", &GameManager::sensorID);
    r.field("originalColor", &GameManager::originalColor);
    r.field("activeColor", &GameManager::activeColor);
    r.field("yellowColor", &GameManager::yellowColor);
    r.field("IndRetingKiri", &GameManager::IndRetingKiri);
    r.field("IndRetingKanan", &GameManager::IndRetingKanan);
    r.field("IndLampu", &GameManager::IndLampu);
    r.field("IndLampuJauh", &GameManager::IndLampuJauh);
    r.field("PanelTopMenu", &GameManager::PanelTopMenu);
    r.field("PanelKontrol", &GameManager::PanelKontrol);
    r.field("PanelFuelLimit", &GameManager::PanelFuelLimit);
    r.field("PanelFinish", &GameManager::PanelFinish);
    r.field("PanelLoadingMap", &GameManager::PanelLoadingMap);
    r.field("ButtonBukaPintu", &GameManager::ButtonBukaPintu);
    r.field("ButtonPickup", &GameManager::ButtonPickup);
    r.field("ButtonKapal", &GameManager::ButtonKapal);
    r.field("ButtonFuel", &GameManager::ButtonFuel);
    r.field("KontrolSetir", &GameManager::KontrolSetir);
    r.field("KontrolTombol", &GameManager::KontrolTombol);
    r.field("screenFade", &GameManager::screenFade);
    r.field("PanelSembunyi", &GameManager::PanelSembunyi);
    r.field("isKontrol", &GameManager::isKontrol);
    r.field("animPintu", &GameManager::animPintu);
    r.field("PintuKiri", &GameManager::PintuKiri);
    r.field("PintuDouble1", &GameManager::PintuDouble1);
    r.field("PintuDouble2", &GameManager::PintuDouble2);
    r.field("PintuKanan", &GameManager::PintuKanan);
    r.field("PintuAtas", &GameManager::PintuAtas);
    r.field("PintuBawah", &GameManager::PintuBawah);
    r.field("Rotasi_Pintu_Kiri", &GameManager::Rotasi_Pintu_Kiri);
    r.field("Rotasi_Pintu_Double1", &GameManager::Rotasi_Pintu_Double1);
    r.field("Rotasi_Pintu_Double2", &GameManager::Rotasi_Pintu_Double2);
    r.field("Rotasi_Pintu_Kanan", &GameManager::Rotasi_Pintu_Kanan);
    r.field("Rotasi_Pintu_Atas", &GameManager::Rotasi_Pintu_Atas);
    r.field("Rotasi_Pintu_Bawah", &GameManager::Rotasi_Pintu_Bawah);
    r.field("kiri", &GameManager::kiri);
    r.field("kanan", &GameManager::kanan);
    r.field("atas", &GameManager::atas);
    r.field("bawah", &GameManager::bawah);
    r.field("rotateKiri", &GameManager::rotateKiri);
    r.field("rotateKanan", &GameManager::rotateKanan);
    r.field("rotateAtas", &GameManager::rotateAtas);
    r.field("rotateBawah", &GameManager::rotateBawah);
    r.field("LampuJauh", &GameManager::LampuJauh);
    r.field("LampuNyalaDepan", &GameManager::LampuNyalaDepan);
    r.field("LampuNyalaBelakang", &GameManager::LampuNyalaBelakang);
    r.field("Reting", &GameManager::Reting);
    r.field("LampuDepan", &GameManager::LampuDepan);
    r.field("LampuBelakang", &GameManager::LampuBelakang);
    r.field("LampuRetingKiri", &GameManager::LampuRetingKiri);
    r.field("LampuRetingKanan", &GameManager::LampuRetingKanan);
    r.field("LampuBelakangG", &GameManager::LampuBelakangG);
    r.field("LampuRetingKiriG", &GameManager::LampuRetingKiriG);
    r.field("LampuRetingKananG", &GameManager::LampuRetingKananG);
    r.field("StroboLamp", &GameManager::StroboLamp);
    r.field("StroboList", &GameManager::StroboList);
    r.field("LampuMati", &GameManager::LampuMati);
    r.field("LampuKuning", &GameManager::LampuKuning);
    r.field("LampuPutih", &GameManager::LampuPutih);
    r.field("LampuMerah", &GameManager::LampuMerah);
    r.field("LampuStroboOff", &GameManager::LampuStroboOff);
    r.field("LampuStroboOn", &GameManager::LampuStroboOn);
    r.field("isShowing", &GameManager::isShowing);
    r.field("isHazard", &GameManager::isHazard);
    r.field("isKiri", &GameManager::isKiri);
    r.field("isKanan", &GameManager::isKanan);
    r.field("isStrobo", &GameManager::isStrobo);
    r.field("WiperKiri", &GameManager::WiperKiri);
    r.field("WiperKanan", &GameManager::WiperKanan);
    r.field("SuaraWiper", &GameManager::SuaraWiper);
    r.field("animWiperKiri", &GameManager::animWiperKiri);
    r.field("animWiperKanan", &GameManager::animWiperKanan);
    r.field("isWiper", &GameManager::isWiper);
    r.field("lajurTraffic", &GameManager::lajurTraffic);
    r.field("Barang", &GameManager::Barang);
    r.field("Tanda", &GameManager::Tanda);
    r.field("Finish", &GameManager::Finish);
    r.field("waypointMover", &GameManager::waypointMover);
    r.field("Penumpang", &GameManager::Penumpang);
    r.field("Pickup", &GameManager::Pickup);
    r.field("KapalMaju", &GameManager::KapalMaju);
    r.field("FuelPump", &GameManager::FuelPump);
    r.field("daftarPenumpang", &GameManager::daftarPenumpang);
    r.field("PenumpangKiri", &GameManager::PenumpangKiri);
    r.field("PenumpangKanan", &GameManager::PenumpangKanan);
    r.field("finishObject", &GameManager::finishObject);
    r.field("finishPoint", &GameManager::finishPoint);
    r.field("Spawnpoint", &GameManager::Spawnpoint);
    r.field("posisiX", &GameManager::posisiX);
    r.field("Spawn1", &GameManager::Spawn1);
    r.field("Spawn2", &GameManager::Spawn2);
    r.field("Spawn3", &GameManager::Spawn3);
    r.field("Spawn4", &GameManager::Spawn4);
    r.field("Spawn5", &GameManager::Spawn5);
    r.field("Spawn6", &GameManager::Spawn6);
    r.field("Spawn7", &GameManager::Spawn7);
    r.field("Spawn8", &GameManager::Spawn8);
    r.field("Crane", &GameManager::Crane);
    r.field("Teleport1", &GameManager::Teleport1);
    r.field("Teleport2", &GameManager::Teleport2);
    r.field("Teleport3", &GameManager::Teleport3);
    r.field("Teleport4", &GameManager::Teleport4);
    r.field("CinematicParent", &GameManager::CinematicParent);
    r.field("rewardedfuelunlimited", &GameManager::rewardedfuelunlimited);
    r.field("rewardedTeleport", &GameManager::rewardedTeleport);
    r.field("rewardedFinish", &GameManager::rewardedFinish);

    r.operation("PilihKemudi", &GameManager::PilihKemudi);
    r.operation("PilihGraphic", &GameManager::PilihGraphic);
    r.operation("PilihTraffic", &GameManager::PilihTraffic);
    r.operation("ScreenFadeIn", &GameManager::ScreenFadeIn);
    r.operation("ScreenFadeOut", &GameManager::ScreenFadeOut);
    ReflectTileStreaming(r);
    ReflectFrameLoop(r);
    ReflectCockpit(r);
}

engine::GameObject* GameManager::SpawnOf(int city) const {
    const std::array<engine::GameObject*, 8> spawns{Spawn1, Spawn2, Spawn3, Spawn4, Spawn5, Spawn6, Spawn7, Spawn8};
    return city >= 1 && city <= 8 ? spawns[static_cast<std::size_t>(city - 1)] : nullptr;
}

void GameManager::OnCreate() {
    engine::SettingsStore& store = engine::SettingsStore::Instance();

    Show(CanvasLoading, true);

    engine::Ads::Initialize([] {});
    RequestInterstitial();
    RequestRewarded();
    RequestAndLoadRewardedInterstitialAd();

    if (!store.HasKey(StoreKeys::Origin)) store.SetString(StoreKeys::Origin, CityWords::WordOf(1));
    if (!store.HasKey(StoreKeys::Destination)) store.SetString(StoreKeys::Destination, CityWords::WordOf(2));

    // A word the game does not know keeps the scene's own point and text.
    const std::string originWord = store.GetString(StoreKeys::Origin);
    if (const int city = CityWords::CityOf(originWord)) {
        if (Origin) Origin->text = store.GetString(StoreKeys::KotaKey(city));
        if (engine::GameObject* spawn = SpawnOf(city)) {
            Spawnpoint = spawn;
        } else {
            engine::Log::Warning("GameManager: the scene has no Spawn{} for the origin \"{}\"", city, originWord);
        }
    }

    if (Spawnpoint) {
        // In double precision: a spawn point at exactly x = 6000 lies in tile 2, not 3.
        posisiX = std::ceil(static_cast<double>(Spawnpoint->transform().position().x) / kTileWidth);
        StartRoutine(LoadSceneAwal("Terrain " + std::to_string(static_cast<long long>(posisiX))));
    } else {
        engine::Log::Error("GameManager: no origin spawn point (origin \"{}\"): no tile is loaded", originWord);
    }

    const std::string destinationWord = store.GetString(StoreKeys::Destination);
    if (const int city = CityWords::CityOf(destinationWord)) {
        if (Destination) Destination->text = store.GetString(StoreKeys::KotaKey(city));
        if (engine::GameObject* spawn = SpawnOf(city)) {
            finishPoint = spawn;
        } else {
            engine::Log::Warning("GameManager: the scene has no Spawn{} for the destination \"{}\"", city, destinationWord);
        }
    }

    Place(finishObject, finishPoint, "finish marker");
    Place(lajurTraffic == LajurTraffic::LajurKanan ? PenumpangKanan : PenumpangKiri, Spawnpoint, "waiting passengers");

    if (!engine::FindWithTag("Player")) {
        // The menu writes only indices of its own list, which holds the same vehicles; a
        // stale one still gets a drive, in the first vehicle.
        int carID = store.GetInt(StoreKeys::CarID);
        if (carID < 0 || static_cast<std::size_t>(carID) >= Vehicle.size()) {
            engine::Log::Warning("GameManager: \"CarID\" {} names none of the scene's {} vehicles; taking vehicle 0",
                                 carID, Vehicle.size());
            carID = 0;
        }
        player = Place(Vehicle.empty() ? nullptr : Vehicle[static_cast<std::size_t>(carID)], Spawnpoint, "vehicle");
    }

    engine::Application::setTargetFrameRate(60);

    PilihKemudi();
    PilihGraphic();
    PilihTraffic();
}

engine::GameObject* GameManager::Place(engine::GameObject* original, engine::GameObject* where, const char* what) {
    if (!original || !where) {
        engine::Log::Warning("GameManager: no {} is placed ({} missing)", what, original ? "point" : "template");
        return nullptr;
    }
    return &engine::Instantiate(*original, where->transform().position(), where->transform().rotation());
}

void GameManager::OnStart() {
    engine::SettingsStore& store = engine::SettingsStore::Instance();
    TotalGaji = std::abs(CityId(store, StoreKeys::OriginID) - CityId(store, StoreKeys::DestinationID)) * kPayPerCity;
    if (gaji) gaji->text = std::to_string(TotalGaji);

    if (IndRetingKiri) originalColor = IndRetingKiri->color;

    StartRoutine(ScreenFadeOut(0.5f));

    // The detectors (passenger stops, cargo, ferries, tile edges, petrol stations) are
    // taken here by their own systems once the vehicle carries them.
    if (player) {
        vehicleAudio = player->GetComponent<VehicleSound>();
        vehicleLamp = player->GetComponent<VehicleLamp>();
        vehicleDoors = player->GetComponent<VehicleDoors>();
        vehicleWiper = player->GetComponent<VehicleWiper>();
        spawnManager = player->GetComponent<SpawnManager>();
    }

    if (vehicleWiper) {
        WiperKiri = vehicleWiper->WiperKiri;
        WiperKanan = vehicleWiper->WiperKanan;
        SuaraWiper = vehicleWiper->SuaraWiper;
        animWiperKiri = WiperKiri ? WiperKiri->GetComponent<engine::AnimationController>() : nullptr;
        animWiperKanan = WiperKanan ? WiperKanan->GetComponent<engine::AnimationController>() : nullptr;
    }

    if (vehicleDoors) {
        PintuKiri = vehicleDoors->PintuKiri;
        PintuDouble1 = vehicleDoors->PintuDouble1;
        PintuDouble2 = vehicleDoors->PintuDouble2;
        PintuKanan = vehicleDoors->PintuKanan;
        PintuAtas = vehicleDoors->PintuAtas;
        PintuBawah = vehicleDoors->PintuBawah;
        // The closed pose each door swings back to.
        const auto closed = [](engine::Transform* door, engine::Quat& target) {
            if (door) target = door->localRotation();
        };
        closed(PintuKiri, Rotasi_Pintu_Kiri);
        closed(PintuDouble1, Rotasi_Pintu_Double1);
        closed(PintuDouble2, Rotasi_Pintu_Double2);
        closed(PintuKanan, Rotasi_Pintu_Kanan);
        closed(PintuAtas, Rotasi_Pintu_Atas);
        closed(PintuBawah, Rotasi_Pintu_Bawah);
    }

    if (vehicleLamp) {
        LampuJauh = vehicleLamp->LampuJauh;
        LampuNyalaDepan = vehicleLamp->LampuNyalaDepan;
        LampuNyalaBelakang = vehicleLamp->LampuNyalaBelakang;
        LampuDepan = vehicleLamp->LampuDepan;
        LampuBelakang = vehicleLamp->LampuBelakang;
        LampuRetingKiri = vehicleLamp->LampuRetingKiri;
        LampuRetingKanan = vehicleLamp->LampuRetingKanan;
        LampuBelakangG = vehicleLamp->LampuBelakangG;
        LampuRetingKiriG = vehicleLamp->LampuRetingKiriG;
        LampuRetingKananG = vehicleLamp->LampuRetingKananG;
        StroboLamp = vehicleLamp->StroboLamp;
        StroboList = vehicleLamp->StroboList;
        LampuMati = vehicleLamp->LampuMati;
        LampuKuning = vehicleLamp->LampuKuning;
        LampuPutih = vehicleLamp->LampuPutih;
        LampuMerah = vehicleLamp->LampuMerah;
        LampuStroboOff = vehicleLamp->LampuStroboOff;
        LampuStroboOn = vehicleLamp->LampuStroboOn;
        Reting = vehicleLamp->Reting;
    }
}

void GameManager::PilihKemudi() {
    const std::string mode = engine::SettingsStore::Instance().GetString(StoreKeys::Setir);
    if (mode.empty() || mode == "Setir") {
        Show(KontrolSetir, true);
        Show(KontrolTombol, false);
    } else if (mode == "Tombol") {
        Show(KontrolSetir, false);
        Show(KontrolTombol, true);
    } else if (mode == "Tilt") {
        Show(KontrolSetir, false);
        Show(KontrolTombol, false);
    }
    // Any other word leaves both panels as the scene has them.
}

void GameManager::PilihGraphic() {
    const std::string level = engine::SettingsStore::Instance().GetString(StoreKeys::Graphic);
    static constexpr struct {
        const char* word;
        int level;
    } kLevels[] = {{"VeryLow", 0}, {"Low", 1}, {"", 2}, {"Medium", 2}, {"High", 3}, {"VeryHigh", 4}, {"Ultra", 5}};
    for (const auto& l : kLevels) {
        if (level == l.word) {
            engine::Application::setQualityLevel(l.level);
            return;
        }
    }
    // Any other word (the match is case-sensitive) leaves the level as it is.
}

void GameManager::PilihTraffic() {
    // Read for completeness of the player's choices: the spawners keep one density whatever
    // "Low", "Medium" or "High" says.
    (void)engine::SettingsStore::Instance().GetString(StoreKeys::Traffic);
}

engine::Routine GameManager::ScreenFadeIn(float speed) {
    if (!screenFade) co_return;
    engine::Color color = screenFade->color;
    float alpha = 0;
    color.a = alpha;
    screenFade->color = color;
    while (alpha < 1) {
        alpha += engine::Time::delta() * speed;
        color.a = alpha;
        if (screenFade) screenFade->color = color;
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine GameManager::ScreenFadeOut(float speed) {
    if (!screenFade) co_return;
    engine::Color color = screenFade->color;
    float alpha = 1;
    color.a = alpha;
    screenFade->color = color;
    while (alpha > 0) {
        alpha -= engine::Time::delta() * speed;
        color.a = alpha;
        if (screenFade) screenFade->color = color;
        co_await engine::Wait::NextFrame();
    }
}

// TODO: the ad placements (rewards, closed handlers, the rewarded interstitial's events and
// log lines) grow these into their full form beside the reward handlers.
void GameManager::RequestInterstitial() {
    interstitial = std::make_shared<engine::InterstitialAd>(engine::Ads::kInterstitialPlacement);
    interstitial->Load(engine::AdRequest{});
}

void GameManager::RequestRewarded() {
    rewardedAd = std::make_shared<engine::RewardedAd>(engine::Ads::kRewardedPlacement);
    rewardedAd->Load(engine::AdRequest{});
}

void GameManager::RequestAndLoadRewardedInterstitialAd() {
    engine::RewardedInterstitialAd::Load(
        engine::Ads::kRewardedPlacement, engine::AdRequest{{kRewardedInterstitialKeyword}},
        [this](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
            if (error) return;
            rewardedInterstitialAd = std::move(ad);
        });
}

ENGINE_REGISTER_TYPE(GameManager)
