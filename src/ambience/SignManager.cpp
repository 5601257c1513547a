/*
 * Works out the tile number from the scene's name and writes the names of that city and its two
 * neighbours on whichever labels are set, once, on start. Values stored in the name and number
 * fields beforehand are overwritten.
 */
#include "ambience/SignManager.h"

#include "ambience/CityNames.h"
#include "engine/render/TextPlate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

void SignManager::Reflect(engine::Reflector<SignManager>& r) {
    r.field("currentScene", &SignManager::currentScene);
    r.field("beforeSceneID", &SignManager::beforeSceneID);
    r.field("currentSceneID", &SignManager::currentSceneID);
    r.field("nextSceneID", &SignManager::nextSceneID);
    r.field("textCurrent", &SignManager::textCurrent);
    r.field("textNext", &SignManager::textNext);
    r.field("textBefore", &SignManager::textBefore);
}

void SignManager::OnStart() {
    const engine::Scene* scene = gameObject().scene();
    currentScene = scene ? scene->name() : std::string();
    currentSceneID = CityNames::TileNumberOf(currentScene);
    // Tile 7 gives 6 and 8. The range is not limited here, so NameOf is also asked for the numbers
    // just past either end.
    beforeSceneID = currentSceneID - 1;
    nextSceneID = currentSceneID + 1;
    const auto show = [](engine::TextPlate* label, int city) {
        if (label && engine::Object::IsAlive(label)) label->SetText(CityNames::NameOf(city));
    };
    show(textCurrent, currentSceneID);
    show(textNext, nextSceneID);
    show(textBefore, beforeSceneID);
}

ENGINE_REGISTER_TYPE(SignManager)
