/*
 * Turns the scene's name into a tile number, then a city name, and writes it on both labels once
 * at start.
 */
#include "ambience/CityManager.h"

#include "ambience/CityNames.h"
#include "engine/render/TextPlate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void CityManager::Reflect(engine::Reflector<CityManager>& r) {
    r.field("currentScene", &CityManager::currentScene);
    r.field("currentSceneID", &CityManager::currentSceneID);
    r.field("textMeshPro1", &CityManager::textMeshPro1);
    r.field("textMeshPro2", &CityManager::textMeshPro2);
}

void CityManager::OnStart() {
    const engine::Scene* scene = gameObject().scene();
    // Overwrites any value set through reflection; without a scene the lookup gets an empty name.
    currentScene = scene ? scene->name() : std::string();
    currentSceneID = CityNames::TileNumberOf(currentScene);
    const std::string name = CityNames::NameOf(currentSceneID);
    for (engine::TextPlate* label : {textMeshPro1, textMeshPro2}) {
        // Each label is checked by itself, so a missing or destroyed one doesn't stop the other.
        if (label && engine::Object::IsAlive(label)) label->SetText(name);
    }
}

ENGINE_REGISTER_TYPE(CityManager)
