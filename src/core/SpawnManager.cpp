#include "core/SpawnManager.h"

#include "core/GameManager.h"
#include "core/SceneLoader.h"
#include "engine/app/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void SpawnManager::Reflect(engine::Reflector<SpawnManager>& r) {
    r.field("currentScene", &SpawnManager::currentScene);
    r.field("nextScene", &SpawnManager::nextScene);
    r.field("Tanda", &SpawnManager::Tanda);
    r.field("sensorID", &SpawnManager::sensorID);
    r.field("gameManager", &SpawnManager::gameManager);
}

void SpawnManager::OnStart() {
    // Outside a drive (the showroom's copy of the vehicle) there is no controller, and a
    // sensor hit does nothing.
    if (engine::GameObject* controller = engine::FindWithTag("GameController")) {
        gameManager = controller->GetComponent<GameManager>();
    }
}

void SpawnManager::OnZoneEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Sensor")) return;
    if (gameManager && gameManager->TileChangeRunning()) return;
    const SceneLoader* loader = other.gameObject().GetComponent<SceneLoader>();
    if (!loader) {
        engine::Log::Warning("SpawnManager: the sensor \"{}\" has no SceneLoader; no tile is loaded", other.gameObject().name());
        return;
    }
    // A sensor outside the tile row (its loader said so on start) leads nowhere.
    if (loader->nextScene.empty()) return;
    Tanda = &other.gameObject();
    currentScene = loader->currentScene;
    nextScene = loader->nextScene;
    sensorID = loader->sensorID;
    if (gameManager) StartRoutine(gameManager->LoadNewMap());
}

ENGINE_REGISTER_TYPE(SpawnManager)
