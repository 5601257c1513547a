// GameManager: the reflection table and the three hooks, each an ordered list of the
// features' steps. The steps themselves live in the feature files GameManager.h lists.
#include "core/GameManager.h"

namespace {

// The overlay clears over 2 s as the drive starts (alpha per second).
constexpr float kStartFadeSpeed = 0.5f;

}  // namespace

void GameManager::Reflect(engine::Reflector<GameManager>& r) {
    ReflectDriveStart(r);
    ReflectTileStreaming(r);
    ReflectDoors(r);
    ReflectLamps(r);
    ReflectCabSwitches(r);
    ReflectHud(r);
    ReflectFinish(r);
    ReflectMenuButtons(r);
    ReflectServices(r);
    ReflectJobs(r);
    ReflectFerry(r);
    ReflectFuel(r);
    ReflectFinishButtons(r);
    ReflectAds(r);
}

void GameManager::OnCreate() {
    CreateLoadingScreen();   // tile_streaming.cpp
    CreateAds();             // ads/drive_ads.cpp
    CreateOrigin();          // drive_start.cpp
    CreateStartTile();       // tile_streaming.cpp: needs the origin point
    CreateDestination();     // drive_start.cpp: destination, finish marker, passengers
    CreateVehicle();         // drive_start.cpp
    CreateStartHold();       // tile_streaming.cpp: the vehicle still until its tile is in
    ApplyChoices();          // drive_start.cpp: frame rate, steering panel, graphics, traffic
}

void GameManager::OnStart() {
    StartPay();              // drive_start.cpp
    StartRoutine(ScreenFadeOut(kStartFadeSpeed));
    // The vehicle's rig and its five detectors, each feature taking its own parts.
    StartVehicle();          // drive_start.cpp: the sound rig
    StartTileStreaming();    // tile_streaming.cpp: the tile-edge detector
    StartFuel();             // trips/fuel_buttons.cpp: the petrol-station detector
    StartJobs();             // trips/job_buttons.cpp: the passenger and cargo detectors
    StartFerry();            // trips/ferry_buttons.cpp: the ferry detector
    StartWipers();           // cab_switches.cpp
    StartDoors();            // doors.cpp
    StartLamps();            // lamps.cpp
}

void GameManager::OnFrame() {
    TileStreamingFrame();    // tile_streaming.cpp
    HudFrame();              // hud.cpp: the wallet
    DoorsFrame();            // doors.cpp
    // The detectors' context buttons in this order: where two zones overlap, the later
    // one's marker and object are the ones the controller keeps (each button acts on its
    // own detector's zone).
    FuelFrame();             // trips/fuel_buttons.cpp
    JobsFrame();             // trips/job_buttons.cpp: cargo, then passengers
    FerryFrame();            // trips/ferry_buttons.cpp
    FinishFrame();           // finish.cpp
    LampsFrame();            // lamps.cpp: after the finish has set the targets
}

ENGINE_REGISTER_TYPE(GameManager)
