/*
 * Works out, from the name of the scene a sensor stands in, the name of the neighbouring tile's
 * scene. OnStart reads the tile number with TileNumber and builds `nextScene` from it;
 * SpawnManager copies that name on a hit and takes an empty one as nothing to load. `before` is
 * read once, on start, so it has to be set by then.
 */
#include "core/SceneLoader.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

#include <charconv>
#include <cstring>

void SceneLoader::Reflect(engine::Reflector<SceneLoader>& r) {
    r.field("currentScene", &SceneLoader::currentScene);
    r.field("nextScene", &SceneLoader::nextScene);
    r.field("before", &SceneLoader::before);
    r.field("sensorID", &SceneLoader::sensorID);
    r.field("currentSceneID", &SceneLoader::currentSceneID);
    r.field("beforeSceneID", &SceneLoader::beforeSceneID);
    r.field("nextSceneID", &SceneLoader::nextSceneID);
}

// The whole rest of the name has to be a decimal number of at least 1: "Terrain 4 Data" stops the
// parse at the space and gives 0, as does a number too large for int.
int SceneLoader::TileNumber(const std::string& sceneName) {
    const std::size_t prefix = std::strlen(kTilePrefix);
    if (sceneName.size() <= prefix || sceneName.compare(0, prefix, kTilePrefix) != 0) return 0;
    const char* first = sceneName.data() + prefix;
    const char* last = sceneName.data() + sceneName.size();
    int number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (error != std::errc{} || end != last || number < 1) return 0;
    return number;
}

void SceneLoader::OnStart() {
    const engine::Scene* scene = gameObject().scene();
    currentScene = scene ? scene->name() : std::string();
    currentSceneID = TileNumber(currentScene);
    if (currentSceneID == 0) {
        // A sensor outside a tile scene has no neighbour to name: hitting it loads nothing.
        engine::Log::Warning("SceneLoader on \"{}\": scene \"{}\" is not a terrain tile; the sensor leads nowhere",
                             gameObject().name(), currentScene);
        nextScene.clear();
        return;
    }
    beforeSceneID = currentSceneID - 1;
    nextSceneID = currentSceneID + 1;
    // The row's ends are not checked here: a `before` sensor in "Terrain 1" would name "Terrain
    // 0", which is why SensorManager hides it.
    nextScene = kTilePrefix + std::to_string(before ? beforeSceneID : nextSceneID);
}

ENGINE_REGISTER_TYPE(SceneLoader)
