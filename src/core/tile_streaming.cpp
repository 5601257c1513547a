// GameManager: terrain tile streaming. The drive keeps exactly one tile scene loaded beside
// "Play". The start tile loads on creation (LoadSceneAwal). At a tile edge the vehicle's
// SpawnManager starts LoadNewMap: the screen darkens and PanelLoadingMap asks to go on;
// its button (TombolNextMap) starts LoadSceneSpawn, which loads the neighbour additively
// behind the loading screen, copies the new tile's TeleportData, puts the vehicle at the
// entry point its sensor names, unloads the old tile and gives the controls back released.
//
// Entry points (world frame): the vehicle takes the point's position shifted along world z
// by the lane offset below, and the point's rotation. It arrives with the speed it had along
// the entry heading, level and not turning (Arrive).
#include "core/GameManager.h"

#include "cameras/CameraController.h"
#include "core/SpawnManager.h"
#include "core/StoreKeys.h"
#include "core/TeleportData.h"
#include "engine/ads/Ads.h"
#include "engine/app/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/AsyncOperation.h"
#include "engine/ui/Image.h"
#include "vehicle/GameInput.h"

#include <cmath>
#include <string>

namespace {

// Fades: 2 s each way around a tile change (alpha per second).
constexpr float kTileFadeSpeed = 0.5f;
// The wait between the sensor hit and the go-on dialog, seconds.
constexpr float kDialogDelay = 1.0f;

// The name of a tile's data object: the tile scene's name and " Data".
std::string DataObjectOf(const std::string& tile) { return tile + " Data"; }

// Copies the tile's rescue point, entry points and cinematic folder into the controller.
// Without the data object they are cleared: the old tile's points are about to go.
bool TakeTeleportData(GameManager& gm, const std::string& dataObject) {
    engine::GameObject* data = engine::FindByName(dataObject);
    const TeleportData* teleport = data ? data->GetComponent<TeleportData>() : nullptr;
    if (!teleport) {
        engine::Log::Error("GameManager: no \"{}\" with TeleportData; the tile has no rescue or entry points", dataObject);
        gm.Crane = gm.Teleport1 = gm.Teleport2 = gm.Teleport3 = gm.Teleport4 = gm.CinematicParent = nullptr;
        return false;
    }
    gm.Crane = teleport->Crane;
    gm.Teleport1 = teleport->Teleport1;
    gm.Teleport2 = teleport->Teleport2;
    gm.Teleport3 = teleport->Teleport3;
    gm.Teleport4 = teleport->Teleport4;
    gm.CinematicParent = teleport->Cinematic;
    return true;
}

struct Entry {
    engine::GameObject* point;
    float offset;   // metres along world z
};

// The entry point a sensor names and the lane offset along z: sensors 1 and 3 bring the
// vehicle in heading west (Teleport2, Teleport4), 2 and 4 heading east (Teleport1,
// Teleport3); 3 and 4 reach the outer lane of a four-lane road. Any other number moves
// nothing (point null).
Entry EntryFor(const GameManager& gm, int sensor) {
    const float side = gm.lajurTraffic == LajurTraffic::LajurKanan ? 1.0f : -1.0f;
    switch (sensor) {
        case 1: return {gm.Teleport2, 2.0f * side};
        case 2: return {gm.Teleport1, -2.0f * side};
        case 3: return {gm.Teleport4, 3.0f * side};
        case 4: return {gm.Teleport3, -3.0f * side};
        default: return {nullptr, 0.0f};
    }
}

// Puts the vehicle at an entry point. A body keeps its speed along the entry point's heading
// (its velocity projected on that horizontal direction, so a vehicle backing in keeps backing)
// and loses any vertical and angular velocity: whatever it was doing on the old tile's apron
// (a bump, a slide, a spin) does not come along to turn it over at the entry point.
void Arrive(engine::GameObject& vehicle, const engine::Vec3& at, const engine::Quat& rotation) {
    engine::RigidBody* body = vehicle.GetComponent<engine::RigidBody>();
    if (!body) {
        vehicle.transform().setPosition(at);
        vehicle.transform().setRotation(rotation);
        return;
    }
    engine::Vec3 heading = rotation * engine::Axis::Forward;
    heading.y = 0;
    const float length = glm::length(heading);
    heading = length > 1e-4f ? heading / length : engine::Vec3(0, 0, 1);
    const float speed = glm::dot(body->velocity(), heading);
    body->Teleport(at, rotation, /*keepVelocity=*/false);
    body->setVelocity(heading * speed);
    body->setAngularVelocity({0, 0, 0});
}

}  // namespace

void GameManager::ReflectTileStreaming(engine::Reflector<GameManager>& r) {
    r.field("cameraControl", &GameManager::cameraControl);
    r.field("CanvasLoading", &GameManager::CanvasLoading);
    r.field("loadingBar", &GameManager::loadingBar);
    r.field("PanelLoadingMap", &GameManager::PanelLoadingMap);
    r.field("currentScene", &GameManager::currentScene);
    r.field("nextScene", &GameManager::nextScene);
    r.field("sensorID", &GameManager::sensorID);
    r.field("posisiX", &GameManager::posisiX);
    r.field("Crane", &GameManager::Crane);
    r.field("Teleport1", &GameManager::Teleport1);
    r.field("Teleport2", &GameManager::Teleport2);
    r.field("Teleport3", &GameManager::Teleport3);
    r.field("Teleport4", &GameManager::Teleport4);
    r.field("CinematicParent", &GameManager::CinematicParent);
    r.operation("LoadSceneAwal", &GameManager::LoadSceneAwal);
    r.operation("LoadNewMap", &GameManager::LoadNewMap);
    r.operation("TombolNextMap", &GameManager::TombolNextMap);
}

void GameManager::CreateLoadingScreen() { engine::Show(CanvasLoading, true); }

void GameManager::CreateStartHold() {
    if (async && !async->isDone()) HoldAtOrigin(true);
}

void GameManager::HoldAtOrigin(bool hold) {
    engine::RigidBody* body = player ? player->GetComponent<engine::RigidBody>() : nullptr;
    if (!body || hold == holdingAtOrigin_) return;
    holdingAtOrigin_ = hold;
    body->setIsKinematic(hold);
    if (!hold) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

void GameManager::CreateStartTile() {
    if (!Spawnpoint) {
        engine::Log::Error("GameManager: no origin spawn point (origin \"{}\"): no tile is loaded",
                           engine::SettingsStore::Instance().GetString(StoreKeys::Origin));
        return;
    }
    // In double precision: a spawn point at exactly x = 6000 lies in tile 2, not 3.
    posisiX = std::ceil(static_cast<double>(Spawnpoint->transform().position().x) / kTileWidth);
    StartRoutine(LoadSceneAwal("Terrain " + std::to_string(static_cast<long long>(posisiX))));
}

void GameManager::StartTileStreaming() {
    if (player) spawnManager = player->GetComponent<SpawnManager>();
}

void GameManager::TileStreamingFrame() {
    if (!spawnManager) return;
    currentScene = spawnManager->currentScene;
    nextScene = spawnManager->nextScene;
    sensorID = spawnManager->sensorID;
}

engine::Routine GameManager::LoadSceneAwal(std::string terrain) {
    if (!engine::SceneManager::IsLoaded(terrain)) {
        async = engine::SceneManager::LoadSceneAsync(terrain);
        // A tile that cannot be had is already reported by the scene manager; the loading
        // screen still goes, so the drive is not stuck behind it.
        while (async && !async->isDone()) {
            if (loadingBar) loadingBar->fillAmount = async->progress();
            // The road under the vehicle comes with the tile: until then the vehicle is held
            // where it was made, or on a slow machine it falls through where the ground will
            // be and the ground, arriving, throws it out.
            HoldAtOrigin(true);
            co_await engine::Wait::NextFrame();
        }
    }
    HoldAtOrigin(false);
    // By the start tile's number, as the tile rule of creation found it.
    TakeTeleportData(*this, DataObjectOf("Terrain " + std::to_string(static_cast<long long>(posisiX))));
    if (loadingBar) loadingBar->fillAmount = 0;
    engine::Show(CanvasLoading, false);
    StartRoutine(ScreenFadeOut(kTileFadeSpeed));
}

engine::Routine GameManager::LoadNewMap() {
    tileChange_ = true;
    StartRoutine(ScreenFadeIn(kTileFadeSpeed));
    co_await engine::Wait::Seconds(kDialogDelay);
    engine::Show(PanelLoadingMap, true);
}

void GameManager::TombolNextMap() {
    // Two presses in one frame (or a stray call while a tile loads) start one load only.
    if (loadingNeighbour_) return;
    // Only a sensor hit asks to go on. After a finished change the detector still names the
    // tile just entered, and loading it would put a second copy of it beside the first.
    if (!tileChange_) {
        engine::Log::Warning("GameManager: TombolNextMap with no tile change asked; ignored");
        return;
    }
    if (nextScene.empty()) {
        // No sensor has named a tile yet: there is nothing to go on to.
        engine::Log::Warning("GameManager: TombolNextMap with no tile to go on to; ignored");
        return;
    }
    StartRoutine(LoadSceneSpawn(currentScene, nextScene, sensorID));
    engine::Show(PanelLoadingMap, false);
}

engine::Routine GameManager::LoadSceneSpawn(std::string currentTile, std::string nextTile, int entrySensor) {
    loadingNeighbour_ = true;
    tileChange_ = true;
    engine::Show(CanvasLoading, true);
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();

    async = engine::SceneManager::LoadSceneAsync(nextTile);
    while (async && !async->isDone()) {
        if (loadingBar) loadingBar->fillAmount = async->progress();
        co_await engine::Wait::NextFrame();
    }

    if (engine::SceneManager::IsLoaded(nextTile)) {
        TakeTeleportData(*this, DataObjectOf(nextTile));
        if (cameraControl) cameraControl->CameraFollow();
        // Sensor numbers outside 1..4 leave the vehicle where it is, by design.
        bool inNewTile = true;
        if (entrySensor >= 1 && entrySensor <= 4 && player) {
            const Entry entry = EntryFor(*this, entrySensor);
            if (entry.point) {
                engine::Vec3 at = entry.point->transform().position();
                at.z += entry.offset;
                Arrive(*player, at, entry.point->transform().rotation());
            } else {
                engine::Log::Error("GameManager: \"{}\" has no entry point for sensor {}", nextTile, entrySensor);
                inNewTile = false;
            }
        }
        // A vehicle that could not be put into the new tile still stands in the old one:
        // that tile stays, rather than dropping the vehicle into nothing.
        if (inNewTile && currentTile != nextTile && engine::SceneManager::IsLoaded(currentTile)) {
            engine::SceneManager::UnloadSceneAsync(currentTile);
        }
    } else {
        engine::Log::Error("GameManager: the tile \"{}\" did not load; the drive stays in \"{}\"", nextTile, currentTile);
    }

    RequestInterstitial();
    if (loadingBar) loadingBar->fillAmount = 0;
    engine::Show(CanvasLoading, false);
    StartRoutine(ScreenFadeOut(kTileFadeSpeed));
    GameInput::Release();
    loadingNeighbour_ = false;
    tileChange_ = false;
}
