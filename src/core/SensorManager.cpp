/*
 * Shuts the outer edge of the first and the last terrain tile, told apart by comparing the scene's
 * name with two fixed names. OnStart picks the sensor and the barrier position, and CloseWith
 * hides the one and places the other. In the tiles between, only `currentScene` is set.
 */
#include "core/SensorManager.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

void SensorManager::Reflect(engine::Reflector<SensorManager>& r) {
    r.field("currentScene", &SensorManager::currentScene);
    r.field("Sensor1", &SensorManager::Sensor1);
    r.field("Sensor2", &SensorManager::Sensor2);
    r.field("Blocker", &SensorManager::Blocker);
    r.field("blocker1", &SensorManager::blocker1);
}

void SensorManager::OnStart() {
    const engine::Scene* scene = gameObject().scene();
    currentScene = scene ? scene->name() : std::string();
    if (currentScene == kFirstTile) CloseWith(Sensor1, kFirstTileBlocker);
    if (currentScene == kLastTile) CloseWith(Sensor2, kLastTileBlocker);
}

void SensorManager::CloseWith(engine::GameObject* sensor, const engine::Vec3& barrierAt) {
    if (sensor) sensor->SetActive(false);
    if (!Blocker) {
        // The sensor is hidden all the same: the world's end stays closed to tile changes.
        engine::Log::Warning("SensorManager in \"{}\": no barrier template; the road end stays open", currentScene);
        return;
    }
    // The copy is made as a child of this object, so the local position set next counts from here.
    blocker1 = &engine::Instantiate(*Blocker, &transform());
    blocker1->transform().setLocalPosition(barrierAt);
}

ENGINE_REGISTER_TYPE(SensorManager)
