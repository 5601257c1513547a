/*
 * Chooses once, on start, between two layouts placed in the scene, by the lane side read from the
 * drive's manager.
 */
#include "traffic/TrafficLightManager.h"

#include "core/GameManager.h"
#include "core/LajurTraffic.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Show.h"
#include "engine/scene/World.h"

void TrafficLightManager::Reflect(engine::Reflector<TrafficLightManager>& r) {
    r.field("PerempatanKiri", &TrafficLightManager::PerempatanKiri);
    r.field("PerempatanKanan", &TrafficLightManager::PerempatanKanan);
    r.field("gameManager", &TrafficLightManager::gameManager);
}

void TrafficLightManager::OnStart() {
    // A live manager set beforehand is kept; the search by tag runs only without one and may leave
    // the pointer null.
    if (!engine::Object::IsAlive(gameManager)) {
        engine::GameObject* controller = engine::FindWithTag("GameController");
        gameManager = controller ? controller->GetComponent<GameManager>() : nullptr;
    }
    // Any lane side other than LajurKanan counts as keep-left, as does a null manager.
    const bool keepRight = gameManager && gameManager->lajurTraffic == LajurTraffic::LajurKanan;
    engine::Show(PerempatanKiri, !keepRight);
    engine::Show(PerempatanKanan, keepRight);
}

ENGINE_REGISTER_TYPE(TrafficLightManager)
