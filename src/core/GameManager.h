// The controller of the driving scene "Play", on the object tagged "GameController": every
// other component of a drive finds it by that tag. One class, split by feature: each feature
// has its own source file, which holds its fields' reflection entries, its creation and start
// steps and its frame step. GameManager.cpp holds the reflection table and OnCreate, OnStart
// and OnFrame, which only call those steps in order.
//
//   drive_start.cpp     the player's choices, the vehicle, the finish marker, the pay
//   tile_streaming.cpp  the start tile and the change to a neighbour at a tile edge
//   doors.cpp           the vehicle's doors: closed poses, requests, swing
//   lamps.cpp           lamps, turn signals, hazard lights, strobe and their HUD indicators
//   cab_switches.cpp    wipers and horns
//   hud.cpp             wallet text, hide-controls button, the trip detectors' context buttons
//   finish.cpp          the hold at the finish
//   menu_buttons.cpp    the way back to the menu and the links to the maker's pages
//   drive_services.cpp  what the features share: screen fades
//
// and, in the trips and ads folders (their subsystems' features of the controller):
//
//   trips/job_buttons.cpp     passengers and cargo: the detectors' buttons, boarding, loading
//   trips/ferry_buttons.cpp   the ferry: its button, the ramp door
//   trips/fuel_buttons.cpp    petrol stations: refuelling, the unlimited-fuel ad
//   trips/finish_buttons.cpp  the finish card's buttons, the pay, the rescue teleport
//   ads/drive_ads.cpp         the drive's ads: requests, rewarded ads and their rewards
//
// The fields below are grouped the same way, each group naming its file; the scene files
// set them by name, so the names stay as they are.
//
// Frames and units: positions in world metres, rotations as local quaternions, money in the
// game's units, fade speeds in alpha per second.
#pragma once
#include "core/LajurTraffic.h"
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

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
struct AdRequest;
struct AdReward;
}  // namespace engine

class CameraController;
class FuelManager;
class FuelSystem;
class KapalManager;
class PenumpangManager;
class PickupManager;
class SpawnManager;
class VehicleDoors;
class VehicleLamp;
class VehicleSound;
class VehicleWiper;

class GameManager : public engine::Behaviour {
public:
    // ---- drive start (drive_start.cpp) ------------------------------------------------------
    engine::Text* Origin = nullptr;              // origin city name on the HUD
    engine::Text* Destination = nullptr;         // destination city name on the HUD
    std::vector<engine::GameObject*> Vehicle;    // vehicle templates, index = "CarID"
    engine::GameObject* player = nullptr;        // the player's vehicle
    VehicleSound* vehicleAudio = nullptr;        // its sound rig (horns, brake sound, finish flag)
    engine::GameObject* Spawnpoint = nullptr;    // origin point ("spawn point")
    engine::GameObject* finishPoint = nullptr;   // destination point
    engine::GameObject* finishObject = nullptr;  // finish marker template
    engine::GameObject* Spawn1 = nullptr;        // spawn points of cities 1..8
    engine::GameObject* Spawn2 = nullptr;
    engine::GameObject* Spawn3 = nullptr;
    engine::GameObject* Spawn4 = nullptr;
    engine::GameObject* Spawn5 = nullptr;
    engine::GameObject* Spawn6 = nullptr;
    engine::GameObject* Spawn7 = nullptr;
    engine::GameObject* Spawn8 = nullptr;
    engine::GameObject* PenumpangKiri = nullptr;    // waiting-passenger ("penumpang") template, keep-left traffic
    engine::GameObject* PenumpangKanan = nullptr;   // the same for keep-right traffic
    LajurTraffic lajurTraffic = LajurTraffic::LajurKiri;   // traffic lane side ("lajur"), set in the scene
    engine::GameObject* KontrolSetir = nullptr;   // steering-wheel ("setir") control panel
    engine::GameObject* KontrolTombol = nullptr;  // steering-buttons ("tombol") control panel
    int TotalGaji = 0;                            // trip pay ("gaji": wage), game money
    engine::Text* gaji = nullptr;                 // shows TotalGaji

    // Trip pay per city between origin and destination.
    static constexpr int kPayPerCity = 500;

    // Shows the control panel of the stored control mode ("Setir").
    void PilihKemudi();
    // Sets the engine's quality level from the stored graphics level ("Graphic").
    void PilihGraphic();
    // Reads the stored traffic density ("Traffic"); the drive does not change with it.
    void PilihTraffic();
    // The spawn point of city 1..8 (Spawn1..Spawn8), null outside that range.
    engine::GameObject* SpawnOf(int city) const;

    // ---- tile streaming (tile_streaming.cpp) ------------------------------------------------
    CameraController* cameraControl = nullptr;       // the driving camera rig, back to chase after a load
    engine::GameObject* CanvasLoading = nullptr;     // loading screen
    engine::Image* loadingBar = nullptr;             // tile-loading progress (fill amount 0..1)
    std::shared_ptr<engine::AsyncOperation> async;   // the tile load in progress
    engine::GameObject* PanelLoadingMap = nullptr;   // the go-on dialog at a tile edge ("map" loading)
    SpawnManager* spawnManager = nullptr;            // the vehicle's tile-edge detector
    std::string currentScene, nextScene;             // tile names from the tile-edge detector
    int sensorID = 0;                                // the edge sensor hit last (1..4)
    double posisiX = 0;                              // number of the start tile ("posisi": position)
    engine::GameObject* Crane = nullptr;             // current tile's rescue point
    engine::GameObject* Teleport1 = nullptr;         // current tile's entry points
    engine::GameObject* Teleport2 = nullptr;
    engine::GameObject* Teleport3 = nullptr;
    engine::GameObject* Teleport4 = nullptr;
    engine::GameObject* CinematicParent = nullptr;   // current tile's cinematic camera folder

    // Width of a terrain tile along x, metres: the start tile is ceil(x / kTileWidth).
    static constexpr double kTileWidth = 3000.0;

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
    // controls released), unloads `currentTile`.
    engine::Routine LoadSceneSpawn(std::string currentTile, std::string nextTile, int entrySensor);
    // True from a sensor hit until the neighbour has loaded and the vehicle stands in it; a
    // sensor hit meanwhile is ignored (SpawnManager).
    bool TileChangeRunning() const { return tileChange_; }

    // ---- doors (doors.cpp) ------------------------------------------------------------------
    // Doors ("pintu") of the vehicle, copied from its VehicleDoors, and the local rotation
    // each one swings toward.
    VehicleDoors* vehicleDoors = nullptr;
    engine::Transform* PintuKiri = nullptr;      // left door
    engine::Transform* PintuDouble1 = nullptr;   // left double door, first leaf
    engine::Transform* PintuDouble2 = nullptr;   // left double door, second leaf
    engine::Transform* PintuKanan = nullptr;     // right door
    engine::Transform* PintuAtas = nullptr;      // upper door ("atas": top): the engine cover
    engine::Transform* PintuBawah = nullptr;     // lower door ("bawah": bottom): the luggage door
    engine::Quat Rotasi_Pintu_Kiri{1, 0, 0, 0};      // target rotation ("rotasi") of the left door
    engine::Quat Rotasi_Pintu_Double1{1, 0, 0, 0};   // ... of the double door's leaves
    engine::Quat Rotasi_Pintu_Double2{1, 0, 0, 0};
    engine::Quat Rotasi_Pintu_Kanan{1, 0, 0, 0};     // ... of the right door
    engine::Quat Rotasi_Pintu_Atas{1, 0, 0, 0};      // ... of the upper door
    engine::Quat Rotasi_Pintu_Bawah{1, 0, 0, 0};     // ... of the lower door
    // Door group (left with the double door, right, upper, lower) at its closed target.
    bool kiri = true, kanan = true, atas = true, bawah = true;
    // Door group open requested (the BukaPintu buttons toggle them).
    bool rotateKiri = false, rotateKanan = false, rotateAtas = false, rotateBawah = false;

    void BukaPintuKiri();    // "buka pintu": open the door; each a toggle, the frame step
    void BukaPintuKanan();   // swings the doors
    void BukaPintuAtas();
    void BukaPintuBawah();

    // ---- lamps and signals (lamps.cpp) ------------------------------------------------------
    // Lamps ("lampu") of the vehicle, copied from its VehicleLamp.
    VehicleLamp* vehicleLamp = nullptr;
    engine::GameObject* LampuJauh = nullptr;            // high-beam ("jauh": far) light
    engine::GameObject* LampuNyalaDepan = nullptr;      // front lights lit ("nyala") with the headlights
    engine::GameObject* LampuNyalaBelakang = nullptr;   // rear ("belakang") lights lit with them
    engine::GameObject* Reting = nullptr;               // turn-signal light, the one that flashes
    engine::MeshRenderer* LampuDepan = nullptr;         // headlamp ("depan": front) lens
    engine::MeshRenderer* LampuBelakang = nullptr;      // tail-lamp lens, also the reverse lamp
    engine::MeshRenderer* LampuRetingKiri = nullptr;    // left turn-signal lens
    engine::MeshRenderer* LampuRetingKanan = nullptr;   // right turn-signal lens
    engine::MeshRenderer* LampuBelakangG = nullptr;     // second tail-lamp lens
    engine::MeshRenderer* LampuRetingKiriG = nullptr;   // second left turn-signal lens
    engine::MeshRenderer* LampuRetingKananG = nullptr;  // second right turn-signal lens
    engine::MeshRenderer* StroboLamp = nullptr;         // strobe lamp
    engine::MeshRenderer* StroboList = nullptr;         // strobe bar ("list": strip)
    engine::Material* LampuMati = nullptr;              // lens material: lamp off ("mati")
    engine::Material* LampuKuning = nullptr;            // lit yellow ("kuning")
    engine::Material* LampuPutih = nullptr;             // lit white ("putih")
    engine::Material* LampuMerah = nullptr;             // lit red ("merah")
    engine::Material* LampuStroboOff = nullptr;         // strobe off
    engine::Material* LampuStroboOn = nullptr;          // strobe flashing
    bool isShowing = false;   // headlights on
    bool isHazard = false;    // hazard lights on
    bool isKiri = false;      // left turn signal on
    bool isKanan = false;     // right turn signal on
    bool isStrobo = false;    // strobe on
    // HUD indicators and their colours.
    engine::Image* IndRetingKiri = nullptr;    // left turn-signal indicator
    engine::Image* IndRetingKanan = nullptr;   // right turn-signal indicator
    engine::Image* IndLampu = nullptr;         // headlight indicator
    engine::Image* IndLampuJauh = nullptr;     // high-beam indicator
    engine::Color originalColor{1, 1, 1, 1};   // idle colour of the indicators (the left one's, on start)
    engine::Color activeColor{1, 1, 1, 1};     // lit lamp indicators
    engine::Color yellowColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};   // lit turn indicators
    // Headlights on, class-wide: the one flag the vehicle's lamps keep for the whole run
    // (VehicleLamp::LampuOn, which this names).
    static bool& LampuOn;

    void TombolLampuUtama();                         // headlights ("lampu utama": main lamps), toggle
    void TombolLampuJauh();                          // high beam: press
    void TombolLampuJauhMati();                      // high beam: release
    void TombolLampuRem();                           // brake ("rem") lights and sound: press
    void TombolLampuRemMati();                       // brake lights and sound: release
    void TombolLampuMundur();                        // reverse ("mundur") light on
    void TombolLampuMundurMati();                    // reverse light off
    void TombolLampuKiri();                          // left turn, toggle
    void TombolLampuKanan();                         // right turn, toggle
    void TombolLampuHazard();                        // hazard lights, toggle
    void TombolLampuStrobo();                        // strobe, toggle
    // Blink the HUD turn indicators, 0.2 s lit and 0.2 s idle, while their flag is set; each
    // ends by itself at the start of a cycle that finds its flag clear.
    engine::Routine BlinkKiri();
    engine::Routine BlinkKanan();
    engine::Routine BlinkHazard();

    // ---- wipers and horns (cab_switches.cpp) ------------------------------------------------
    // Wipers of the vehicle, copied from its VehicleWiper.
    VehicleWiper* vehicleWiper = nullptr;
    engine::GameObject* WiperKiri = nullptr;     // left wiper blade
    engine::GameObject* WiperKanan = nullptr;    // right wiper blade
    engine::GameObject* SuaraWiper = nullptr;    // wiper sound ("suara"), shown while they run
    engine::AnimationController* animWiperKiri = nullptr;    // the blades' sweeps
    engine::AnimationController* animWiperKanan = nullptr;
    bool isWiper = false;                        // wipers on

    void TombolHorn();
    void TombolSpecialHorn();
    void TombolWiper();                          // wipers, toggle

    // ---- HUD (hud.cpp) ----------------------------------------------------------------------
    engine::Text* Uang = nullptr;                   // wallet amount ("uang": money)
    engine::GameObject* PanelTopMenu = nullptr;     // top bar of menu buttons
    engine::GameObject* PanelKontrol = nullptr;     // the driving controls ("kontrol")
    engine::PanelGroup* PanelSembunyi = nullptr;    // the controls the hide ("sembunyi") button fades
    bool isKontrol = false;                         // controls hidden
    // Context buttons of the trip detectors, shown while the vehicle stands in their zone.
    engine::GameObject* ButtonBukaPintu = nullptr;  // open the door for passengers
    engine::GameObject* ButtonPickup = nullptr;     // load the cargo
    engine::GameObject* ButtonKapal = nullptr;      // ride the ferry ("kapal": ship)
    engine::GameObject* ButtonFuel = nullptr;       // refuel
    // The vehicle's trip detectors and the HUD's fuel gauge; their systems set them, and
    // what they recorded last.
    PenumpangManager* penumpangManager = nullptr;   // passenger stops
    PickupManager* pickupManager = nullptr;         // cargo points
    KapalManager* kapalManager = nullptr;           // ferries
    FuelManager* fuelManager = nullptr;             // petrol stations
    FuelSystem* fuelSystem = nullptr;               // the fuel gauge
    engine::GameObject* PanelFuelLimit = nullptr;   // shown when the tank is empty
    bool Penumpang = false;                         // at a passenger stop
    bool Pickup = false;                            // at a cargo point
    bool KapalMaju = false;                         // at a ferry, which can go forward ("maju")
    bool FuelPump = false;                          // at a petrol pump
    engine::GameObject* Barang = nullptr;           // object of the current job ("barang": goods)
    engine::GameObject* Tanda = nullptr;            // its trigger marker ("tanda": sign)
    std::vector<engine::GameObject*> daftarPenumpang;   // passengers of the stop in reach ("daftar": list)
    engine::WaypointFollower* waypointMover = nullptr;  // path follower of the ferry in reach
    engine::AnimationController* animPintu = nullptr;   // the ferry's ramp door ("pintu")

    // Hide-controls button: the first press fades PanelSembunyi out, the next one back in.
    void SembunyiKontrol();

    // ---- finish (finish.cpp) ----------------------------------------------------------------
    engine::GameObject* PanelFinish = nullptr;   // the finish card
    bool Finish = false;                         // copy of the vehicle's finish flag

    // Brake target (0..1) held every frame while the finish card shows.
    static constexpr float kFinishBrake = 1.0f;

    // ---- menu and link buttons (menu_buttons.cpp) -------------------------------------------
    // Addresses of the maker's photo page and video channel, set in the scene: they are
    // configuration, not code. Empty: the link button opens nothing.
    std::string urlInstagram;
    std::string urlYoutube;

    // Back-to-menu and home buttons (the same): the interstitial when one is loaded, then
    // the fade and the return to "Menu".
    void KembaliKemenu();   // "kembali ke menu": back to the menu (spelled so, run together)
    void TombolHome();
    // Back to the menu ("ke scene awal": to the first scene): the overlay darkens at speed
    // 1; after 1 s "Menu" replaces every scene.
    engine::Routine KeSceneAwal();
    // Link buttons: open the maker's pages in the browser. No sound.
    void TombolInstagram();
    void TombolYoutube();

    // ---- shared services (drive_services.cpp) -----------------------------------------------
    engine::Image* screenFade = nullptr;   // full-screen fade overlay: only its alpha changes
    // Ads: one object per kind, requested on creation (made by code, not by the scene).
    std::shared_ptr<engine::InterstitialAd> interstitial;
    std::shared_ptr<engine::RewardedAd> rewardedAd;
    std::shared_ptr<engine::RewardedInterstitialAd> rewardedInterstitialAd;
    engine::GameObject* Shop = nullptr;                // shown when the player cannot pay
    engine::GameObject* WarningConnection = nullptr;   // shown when no rewarded ad exists
    // Their close keys ("tutup": close): the drive goes on behind them.
    void TombolTutupShop();
    void TombolTutupWarning();
    // Which reward the rewarded ad being shown grants: unlimited fuel, the rescue teleport,
    // triple trip pay.
    bool rewardedfuelunlimited = false, rewardedTeleport = false, rewardedFinish = false;

    // Fade the overlay `screenFade` from clear to opaque, and from opaque to clear, at `speed`
    // alpha per second (2 s at 0.5). Each fade keeps its own alpha and writes it every frame.
    engine::Routine ScreenFadeIn(float speed);
    engine::Routine ScreenFadeOut(float speed);
    // ---- passengers and cargo (trips/job_buttons.cpp) -------------------------------------
    // Boards the waiting group the passenger detector recorded: its marker out of reach, the
    // passengers walking to their seats, the kerb-side door open, the group riding along.
    void AngkutPenumpang();   // "angkut penumpang": carry passengers
    // Swaps the vehicle's load for the cargo the cargo detector recorded.
    void PickupBarang();      // pick up the goods ("barang")

    // ---- ferry (trips/ferry_buttons.cpp) ----------------------------------------------------
    // The ferry button: the ferry sails with the vehicle aboard.
    void TombolKapalMaju();   // ferry forward ("maju")
    // The ramp-door button: opens the ramp door the vehicle stands at.
    void TombolPintuKapal();  // ferry door ("pintu kapal")
    engine::GameObject* ButtonPintuKapal = nullptr;   // shown while the vehicle stands at a ramp door

    // ---- fuel (trips/fuel_buttons.cpp) ------------------------------------------------------
    // The refuel button at a petrol station: a full tank for its price, or the Shop panel.
    void TombolIsiBBM();         // "isi BBM": fill up
    // The unlimited-fuel button: a rewarded ad for unlimited fuel.
    void TombolUnlimitedBBM();
    // The price of filling the tank: one money unit per missing fuel unit (the tank's
    // capacity less what is in it), never below 0; debited rounded up.
    float RefuelCost() const;

    // ---- finish, pay and teleport (trips/finish_buttons.cpp) --------------------------------
    void TombolFinishNo();      // take the pay and go back to the menu
    void TombolFinishYes();     // a rewarded ad for triple pay
    void TombolTeleport();      // a rewarded ad for the rescue teleport
    void teleportPlayerPay();   // the rescue teleport for money
    // Puts the vehicle at the tile's rescue point (Crane), standing still. False (nothing
    // moves) when the tile has no rescue point or there is no vehicle.
    bool Teleport();
    // The triple-pay reward: TotalGaji tripled, credited, and "Menu" at once.
    void GrantTriplePay();

    // Price of the paid rescue teleport.
    static constexpr int kTeleportPrice = 200;
    engine::GameObject* PanelTeleport = nullptr;   // the teleport choice: pay or watch an ad
    // The top bar's teleport button: shows the choice, or hides it again.
    void TombolPanelTeleport();
    // True once a finish button or the triple-pay reward has paid (the rest are ignored).
    bool FinishTaken() const { return finishTaken_; }

    // ---- ads (ads/drive_ads.cpp) ------------------------------------------------------------
    // The ad requests of creation: a fresh interstitial, a fresh rewarded ad, and the
    // rewarded interstitial of the fuel-limit panel.
    void RequestInterstitial();
    void RequestRewarded();
    void RequestAndLoadRewardedInterstitialAd();
    engine::AdRequest CreateAdRequest() const;
    // The fuel-limit countdown's ad; nothing when none is loaded.
    void ShowRewardedInterstitialAd();
    void HandleUserEarnedReward(const engine::AdReward& reward);
    void HandleRewardedAdClosed();
    void userEarnedRewardCallback(const engine::AdReward& reward);
    // Starts the rewarded ad for the reward `flag` names (rewardedTeleport, ...): true when
    // it shows; false, with WarningConnection shown and no flag set, when none is loaded.
    bool StartRewarded(bool GameManager::*flag);

    // The table of fields and operations: each feature's part, in the order of the files above.
    static void Reflect(engine::Reflector<GameManager>& r);

protected:
    void OnCreate() override;
    void OnStart() override;
    // The HUD's frame tick.
    void OnFrame() override;

private:
    // Each feature's part of the reflection table.
    static void ReflectDriveStart(engine::Reflector<GameManager>& r);
    static void ReflectTileStreaming(engine::Reflector<GameManager>& r);
    static void ReflectDoors(engine::Reflector<GameManager>& r);
    static void ReflectLamps(engine::Reflector<GameManager>& r);
    static void ReflectCabSwitches(engine::Reflector<GameManager>& r);
    static void ReflectHud(engine::Reflector<GameManager>& r);
    static void ReflectFinish(engine::Reflector<GameManager>& r);
    static void ReflectMenuButtons(engine::Reflector<GameManager>& r);
    static void ReflectServices(engine::Reflector<GameManager>& r);
    static void ReflectJobs(engine::Reflector<GameManager>& r);
    static void ReflectFerry(engine::Reflector<GameManager>& r);
    static void ReflectFuel(engine::Reflector<GameManager>& r);
    static void ReflectFinishButtons(engine::Reflector<GameManager>& r);
    static void ReflectAds(engine::Reflector<GameManager>& r);

    // ---- drive start (drive_start.cpp) ----
    // Creation: the stored route's defaults, then the origin's name and point.
    void CreateOrigin();
    // Creation: the destination's name and point, the finish marker, the waiting passengers
    // and the player's vehicle at the origin.
    void CreateDestination();
    void CreateVehicle();
    // Creation: the frame rate and the three stored choices.
    void ApplyChoices();
    // Start: the trip pay, and the vehicle's sound rig.
    void StartPay();
    void StartVehicle();
    // Puts a copy of `original` at `where`'s position and rotation; null (with a warning
    // naming `what`) when either is missing.
    engine::GameObject* Place(engine::GameObject* original, engine::GameObject* where, const char* what);

    // ---- tile streaming (tile_streaming.cpp) ----
    void CreateLoadingScreen();   // creation: the loading screen shows
    void CreateStartTile();       // creation: the start tile from the origin point, loading
    void StartTileStreaming();    // start: the vehicle's tile-edge detector
    void TileStreamingFrame();    // frame: the tile names the detector recorded
    bool tileChange_ = false;        // LoadNewMap .. the end of LoadSceneSpawn
    bool loadingNeighbour_ = false;  // LoadSceneSpawn running
    // The vehicle held still (kinematic) while the start tile, and so the road under it, loads:
    // from creation (once the vehicle is made) until LoadSceneAwal has the tile.
    void CreateStartHold();
    void HoldAtOrigin(bool hold);
    bool holdingAtOrigin_ = false;

    // ---- doors (doors.cpp) ----
    void StartDoors();   // start: the vehicle's doors and their closed poses
    void DoorsFrame();   // frame: each door a step toward its target

    // ---- lamps and signals (lamps.cpp) ----
    void StartLamps();   // start: the vehicle's lamps, the indicators' idle colour
    // Frame: the brake and reverse lamps following the driving targets; after the finish
    // step, so the lamps go out with the targets it sets.
    void LampsFrame();
    void RetingLamps(bool lit);
    engine::Routine BlinkLampuReting(int generation);
    int retingGeneration_ = 0;     // the turn-signal switch-on whose lamp routine may blink
    bool remNyala_ = false;        // brake lamps lit by a brake press (TombolLampuRem)
    bool mundurNyala_ = false;     // reverse lamp lit (TombolLampuMundur)
    bool remTarget_ = false;       // the brake target was above 0 last frame
    bool mundurTarget_ = false;    // the throttle target was below 0 last frame

    // ---- wipers and horns (cab_switches.cpp) ----
    void StartWipers();   // start: the vehicle's wipers and their sweeps

    // ---- HUD (hud.cpp) ----
    void HudFrame();      // frame: the wallet text

    // ---- finish (finish.cpp) ----
    void FinishFrame();   // frame: the finish flag; once set, the card and the brake hold

    // ---- passengers and cargo (trips/job_buttons.cpp) ----
    void StartJobs();     // start: the vehicle's passenger and cargo detectors
    void JobsFrame();     // frame: the cargo and passenger buttons, what they recorded

    // ---- ferry (trips/ferry_buttons.cpp) ----
    void StartFerry();    // start: the vehicle's ferry detector
    void FerryFrame();    // frame: the ferry button, the ferry in reach

    // ---- fuel (trips/fuel_buttons.cpp) ----
    void StartFuel();     // start: the vehicle's petrol-station detector
    void FuelFrame();     // frame: the refuel button

    // ---- finish, pay and teleport (trips/finish_buttons.cpp) ----
    bool finishTaken_ = false;   // a finish button (or the triple-pay reward) has been used

    // ---- ads (ads/drive_ads.cpp) ----
    void CreateAds();     // creation: the ads platform and the three requests
};
