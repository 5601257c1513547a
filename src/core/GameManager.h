// The controller of the driving scene "Play", on the object tagged "GameController": every
// other component of a drive finds it by that tag. It starts the drive (creation and start,
// drive_start.cpp): reads the player's choices from the settings store, places the chosen
// vehicle at the origin city's spawn point, starts loading the terrain tile the origin lies
// in, puts the finish marker at the destination and waiting passengers beside the vehicle,
// shows the control panel of the stored control mode, sets the graphics level, works out the
// trip pay and copies the vehicle's lamp, door and wiper references from its rig.
//
// The same class carries the tile streaming, the frame loop and HUD, the cockpit buttons,
// jobs, pay, ferry, fuel and ads; each concern has its own source file. The fields are
// declared here in one place, in the order the scene files list them.
//
// Frames and units: positions in world metres, rotations as local quaternions, money in the
// game's units, fade speeds in alpha per second.
#pragma once
#include "core/LajurTraffic.h"
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"
#include "vehicle/VehicleLamp.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationController;
class AsyncOperation;
class GameObject;
class Image;
class InterstitialAd;
class Material;
class MeshRenderer;
class PanelGroup;
class RewardedAd;
class RewardedInterstitialAd;
class Text;
class Transform;
class WaypointFollower;
}  // namespace engine

class CameraController;
class FuelManager;
class FuelSystem;
class KapalManager;
class PenumpangManager;
class PickupManager;
class SpawnManager;
class VehicleDoors;
class VehicleSound;
class VehicleWiper;

class GameManager : public engine::Behaviour {
public:
    // Ads: one object per kind, requested on creation (made by code, not by the scene).
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::RewardedAd> rewardedAd;
    std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterstitialAd;

    engine::Text* Origin = nullptr;              // origin city name
    engine::Text* Destination = nullptr;         // destination city name
    engine::GameObject* Shop = nullptr;          // shown when the player cannot pay
    engine::GameObject* WarningConnection = nullptr;   // shown when no rewarded ad exists
    int TotalGaji = 0;                           // trip pay
    engine::Text* gaji = nullptr;                // shows TotalGaji
    CameraController* cameraControl = nullptr;   // the driving camera rig
    engine::Image* loadingBar = nullptr;         // tile-loading progress (fill amount 0..1)
    std::shared_ptr<engine::AsyncOperation> async;   // the tile load in progress
    engine::GameObject* CanvasLoading = nullptr;     // loading screen
    engine::Text* Uang = nullptr;                // wallet amount
    std::vector<engine::GameObject*> Vehicle;    // vehicle templates, index = "CarID"
    engine::GameObject* player = nullptr;        // the player's vehicle
    VehicleSound* vehicleAudio = nullptr;        // taken from `player` on start
    VehicleLamp* vehicleLamp = nullptr;
    VehicleDoors* vehicleDoors = nullptr;
    VehicleWiper* vehicleWiper = nullptr;
    // The vehicle's trigger-zone detectors and the HUD's fuel gauge; their systems set them.
    PenumpangManager* penumpangManager = nullptr;
    PickupManager* pickupManager = nullptr;
    KapalManager* kapalManager = nullptr;
    SpawnManager* spawnManager = nullptr;
    FuelManager* fuelManager = nullptr;
    FuelSystem* fuelSystem = nullptr;
    std::string currentScene, nextScene;         // tile names from the tile-edge detector
    int sensorID = 0;
    engine::Color originalColor{1, 1, 1, 1};     // idle colour of the cockpit indicators
    engine::Color activeColor{1, 1, 1, 1};       // lit lamp indicators
    engine::Color yellowColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};   // lit turn indicators
    engine::Image* IndRetingKiri = nullptr;
    engine::Image* IndRetingKanan = nullptr;
    engine::Image* IndLampu = nullptr;
    engine::Image* IndLampuJauh = nullptr;
    engine::GameObject* PanelTopMenu = nullptr;
    engine::GameObject* PanelKontrol = nullptr;
    engine::GameObject* PanelFuelLimit = nullptr;
    engine::GameObject* PanelFinish = nullptr;
    engine::GameObject* PanelLoadingMap = nullptr;
    engine::GameObject* ButtonBukaPintu = nullptr;   // context buttons
    engine::GameObject* ButtonPickup = nullptr;
    engine::GameObject* ButtonKapal = nullptr;
    engine::GameObject* ButtonFuel = nullptr;
    engine::GameObject* KontrolSetir = nullptr;   // steering-wheel panel
    engine::GameObject* KontrolTombol = nullptr;  // steering-buttons panel
    engine::Image* screenFade = nullptr;          // full-screen fade overlay: only its alpha changes
    engine::PanelGroup* PanelSembunyi = nullptr;  // the controls the hide button fades
    bool isKontrol = false;                       // controls hidden
    engine::AnimationController* animPintu = nullptr;   // ferry ramp door
    // Doors of the vehicle and the local rotation each one swings toward.
    engine::Transform* PintuKiri = nullptr;
    engine::Transform* PintuDouble1 = nullptr;
    engine::Transform* PintuDouble2 = nullptr;
    engine::Transform* PintuKanan = nullptr;
    engine::Transform* PintuAtas = nullptr;
    engine::Transform* PintuBawah = nullptr;
    engine::Quat Rotasi_Pintu_Kiri{1, 0, 0, 0};
    engine::Quat Rotasi_Pintu_Double1{1, 0, 0, 0};
    engine::Quat Rotasi_Pintu_Double2{1, 0, 0, 0};
    engine::Quat Rotasi_Pintu_Kanan{1, 0, 0, 0};
    engine::Quat Rotasi_Pintu_Atas{1, 0, 0, 0};
    engine::Quat Rotasi_Pintu_Bawah{1, 0, 0, 0};
    bool kiri = true, kanan = true, atas = true, bawah = true;   // door group at its closed target
    bool rotateKiri = false, rotateKanan = false, rotateAtas = false, rotateBawah = false;   // open requested
    // Lamps of the vehicle, copied from its VehicleLamp.
    engine::GameObject* LampuJauh = nullptr;
    engine::GameObject* LampuNyalaDepan = nullptr;
    engine::GameObject* LampuNyalaBelakang = nullptr;
    engine::GameObject* Reting = nullptr;
    engine::MeshRenderer* LampuDepan = nullptr;
    engine::MeshRenderer* LampuBelakang = nullptr;
    engine::MeshRenderer* LampuRetingKiri = nullptr;
    engine::MeshRenderer* LampuRetingKanan = nullptr;
    engine::MeshRenderer* LampuBelakangG = nullptr;
    engine::MeshRenderer* LampuRetingKiriG = nullptr;
    engine::MeshRenderer* LampuRetingKananG = nullptr;
    engine::MeshRenderer* StroboLamp = nullptr;
    engine::MeshRenderer* StroboList = nullptr;
    engine::Material* LampuMati = nullptr;
    engine::Material* LampuKuning = nullptr;
    engine::Material* LampuPutih = nullptr;
    engine::Material* LampuMerah = nullptr;
    engine::Material* LampuStroboOff = nullptr;
    engine::Material* LampuStroboOn = nullptr;
    bool isShowing = false, isHazard = false, isKiri = false, isKanan = false, isStrobo = false;
    // Wipers of the vehicle, copied from its VehicleWiper.
    engine::GameObject* WiperKiri = nullptr;
    engine::GameObject* WiperKanan = nullptr;
    engine::GameObject* SuaraWiper = nullptr;
    engine::AnimationController* animWiperKiri = nullptr;
    engine::AnimationController* animWiperKanan = nullptr;
    bool isWiper = false;
    LajurTraffic lajurTraffic = LajurTraffic::LajurKiri;   // set in the scene
    engine::GameObject* Barang = nullptr;   // object of the current job
    engine::GameObject* Tanda = nullptr;    // its trigger marker
    bool Finish = false;                    // copy of the vehicle's finish flag
    engine::WaypointFollower* waypointMover = nullptr;   // path follower of the ferry in reach
    bool Penumpang = false, Pickup = false, KapalMaju = false, FuelPump = false;
    // Headlights on, class-wide: the one flag the vehicle's lamps keep for the whole run.
    static inline bool& LampuOn = VehicleLamp::LampuOn;
    std::vector<engine::GameObject*> daftarPenumpang;   // passengers of the stop in reach
    engine::GameObject* PenumpangKiri = nullptr;    // waiting-passenger template, keep-left traffic
    engine::GameObject* PenumpangKanan = nullptr;   // the same for keep-right traffic
    engine::GameObject* finishObject = nullptr;     // finish marker template
    engine::GameObject* finishPoint = nullptr;      // destination point
    engine::GameObject* Spawnpoint = nullptr;       // origin point
    double posisiX = 0;                             // number of the start tile
    engine::GameObject* Spawn1 = nullptr;           // spawn points of cities 1..8
    engine::GameObject* Spawn2 = nullptr;
    engine::GameObject* Spawn3 = nullptr;
    engine::GameObject* Spawn4 = nullptr;
    engine::GameObject* Spawn5 = nullptr;
    engine::GameObject* Spawn6 = nullptr;
    engine::GameObject* Spawn7 = nullptr;
    engine::GameObject* Spawn8 = nullptr;
    engine::GameObject* Crane = nullptr;            // current tile's rescue point
    engine::GameObject* Teleport1 = nullptr;        // current tile's entry points
    engine::GameObject* Teleport2 = nullptr;
    engine::GameObject* Teleport3 = nullptr;
    engine::GameObject* Teleport4 = nullptr;
    engine::GameObject* CinematicParent = nullptr;  // current tile's cinematic camera folder
    bool rewardedfuelunlimited = false, rewardedTeleport = false, rewardedFinish = false;

    // Width of a terrain tile along x, metres: the start tile is ceil(x / kTileWidth).
    static constexpr double kTileWidth = 3000.0;
    // Trip pay per city between origin and destination.
    static constexpr int kPayPerCity = 500;
    // Brake target (0..1) held every frame while the finish card shows.
    static constexpr float kFinishBrake = 1.0f;

    static void Reflect(engine::Reflector<GameManager>& r);

    // Shows the control panel of the stored control mode ("Setir").
    void PilihKemudi();
    // Sets the engine's quality level from the stored graphics level ("Graphic").
    void PilihGraphic();
    // Reads the stored traffic density ("Traffic"); the drive does not change with it.
    void PilihTraffic();

    // Fade the overlay `screenFade` from clear to opaque, and from opaque to clear, at `speed`
    // alpha per second (2 s at 0.5). Each fade keeps its own alpha and writes it every frame.
    engine::Routine ScreenFadeIn(float speed);
    engine::Routine ScreenFadeOut(float speed);

    // The ad requests of creation: a fresh interstitial, a fresh rewarded ad, and the
    // rewarded interstitial of the fuel-limit panel.
    void RequestInterstitial();
    void RequestRewarded();
    void RequestAndLoadRewardedInterstitialAd();

    // The spawn point of city 1..8 (Spawn1..Spawn8), null outside that range.
    engine::GameObject* SpawnOf(int city) const;

    // ---- tile streaming (tile_streaming.cpp) ------------------------------------------------
    // The start tile: loads `terrain` additively unless it is already loaded (the bar shows
    // the progress), copies the start tile's TeleportData, hides the loading screen and
    // clears the overlay (ScreenFadeOut). Runs from creation; the vehicle stays at the origin.
    engine::Routine LoadSceneAwal(std::string terrain);
    // A sensor hit (started by the vehicle's SpawnManager, on the vehicle): the overlay
    // darkens (ScreenFadeIn at 0.5), and after 1 s PanelLoadingMap asks whether to go on.
    engine::Routine LoadNewMap();
    // The go-on button: hides the dialog and loads the tile the last sensor named. Ignored
    // (with a warning) unless a sensor hit has asked and no load runs yet.
    void TombolNextMap();
    // Loads `nextTile` beside the drive, puts the vehicle at the entry point `entrySensor`
    // chooses (its speed along the entry heading kept, no vertical or angular velocity, the
    // four GameInput targets zeroed), unloads `currentTile`.
    engine::Routine LoadSceneSpawn(std::string currentTile, std::string nextTile, int entrySensor);
    // Back to the menu: the overlay darkens at speed 1; after 1 s "Menu" replaces every scene.
    engine::Routine KeSceneAwal();
    // True from a sensor hit until the neighbour has loaded and the vehicle stands in it; a
    // sensor hit meanwhile is ignored (SpawnManager).
    bool TileChangeRunning() const { return tileChange_; }
    static void ReflectTileStreaming(engine::Reflector<GameManager>& r);

    // ---- frame loop and HUD (frame_loop.cpp) ------------------------------------------------
    // Addresses of the maker's photo page and video channel, set in the scene: they are
    // configuration, not code. Empty: the link button opens nothing.
    std::string urlInstagram;
    std::string urlYoutube;

    // Hide-controls button: the first press fades PanelSembunyi out, the next one back in.
    void SembunyiKontrol();
    // Back-to-menu and home buttons (the same): the interstitial when one is loaded, then
    // the fade and the return to "Menu".
    void KembaliKemenu();
    void TombolHome();
    // Link buttons: open the maker's pages in the browser. No sound.
    void TombolInstagram();
    void TombolYoutube();

    // ---- cockpit buttons (cockpit.cpp) ------------------------------------------------------
    void TombolLampuUtama();                         // headlights, toggle
    void TombolLampuJauh();                          // high beam: press
    void TombolLampuJauhMati();                      // high beam: release
    void TombolLampuRem();                           // brake lights and sound: press
    void TombolLampuRemMati();                       // brake lights and sound: release
    void TombolLampuMundur();                        // reverse light on
    void TombolLampuMundurMati();                    // reverse light off
    void TombolLampuKiri();                          // left turn, toggle
    void TombolLampuKanan();                         // right turn, toggle
    void TombolLampuHazard();                        // hazard lights, toggle
    void TombolLampuStrobo();                        // strobe, toggle
    void TombolHorn();
    void TombolSpecialHorn();
    void TombolWiper();                              // wipers, toggle
    void BukaPintuKiri();                            // door requests, toggles; the frame
    void BukaPintuKanan();                           // loop swings the doors
    void BukaPintuAtas();
    void BukaPintuBawah();
    // Blink the HUD turn indicators, 0.2 s lit and 0.2 s idle, while their flag is set; each
    // ends by itself at the start of a cycle that finds its flag clear.
    engine::Routine BlinkKiri();
    engine::Routine BlinkKanan();
    engine::Routine BlinkHazard();

    // The frame loop's and the cockpit's entries of the reflection table (fields and the
    // operations the HUD binds by name); Reflect adds them.
    static void ReflectFrameLoop(engine::Reflector<GameManager>& r);
    static void ReflectCockpit(engine::Reflector<GameManager>& r);

protected:
    void OnCreate() override;
    void OnStart() override;
    // The HUD's frame tick (frame_loop.cpp).
    void OnFrame() override;

private:
    // ---- cockpit (cockpit.cpp) ---------------------------------------------------------------
    // The brake and reverse lamps following the driving targets; called from OnFrame.
    void CockpitFrame();
    void RetingLamps(bool lit);
    engine::Routine BlinkLampuReting(int generation);
    int retingGeneration_ = 0;     // the turn-signal switch-on whose lamp routine may blink
    bool remNyala_ = false;        // brake lamps lit by a brake press (TombolLampuRem)
    bool mundurNyala_ = false;     // reverse lamp lit (TombolLampuMundur)
    bool remTarget_ = false;       // the brake target was above 0 last frame
    bool mundurTarget_ = false;    // the throttle target was below 0 last frame

    bool tileChange_ = false;        // LoadNewMap .. the end of LoadSceneSpawn
    bool loadingNeighbour_ = false;  // LoadSceneSpawn running
    // Puts a copy of `original` at `where`'s position and rotation; null (with a warning
    // naming `what`) when either is missing.
    engine::GameObject* Place(engine::GameObject* original, engine::GameObject* where, const char* what);
};
