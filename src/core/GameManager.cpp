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
}

void GameManager::OnCreate() {
    CreateLoadingScreen();   // tile_streaming.cpp
    CreateAds();             // drive_services.cpp
    CreateOrigin();          // drive_start.cpp
    CreateStartTile();       // tile_streaming.cpp: needs the origin point
    CreateDestination();     // drive_start.cpp: destination, finish marker, passengers
    CreateVehicle();         // drive_start.cpp
    ApplyChoices();          // drive_start.cpp: frame rate, steering panel, graphics, traffic
}

void GameManager::OnStart() {
    StartPay();              // drive_start.cpp
    StartRoutine(ScreenFadeOut(kStartFadeSpeed));
    // The vehicle's rig, each feature taking its own parts. The trip detectors (passenger
    // stops, cargo, ferries, petrol stations) are taken by their own systems.
    StartVehicle();          // drive_start.cpp: the sound rig
    StartTileStreaming();    // tile_streaming.cpp: the tile-edge detector
    StartWipers();           // cab_switches.cpp
    StartDoors();            // doors.cpp
    StartLamps();            // lamps.cpp
}

void GameManager::OnFrame() {
    TileStreamingFrame();    // tile_streaming.cpp
    HudFrame();              // hud.cpp: the wallet
    DoorsFrame();            // doors.cpp
    FinishFrame();           // finish.cpp
    LampsFrame();            // lamps.cpp: after the finish has set the targets
}

ENGINE_REGISTER_TYPE(GameManager)
