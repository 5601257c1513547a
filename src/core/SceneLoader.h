// An edge sensor of a terrain tile: a trigger tagged "Sensor" across the main road near the
// tile's edge. On start it works out which tile lies beyond: the previous one when `before`
// is set, otherwise the next. The vehicle's SpawnManager copies `currentScene`, `nextScene`
// and `sensorID` from it when the vehicle drives in.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

class SceneLoader : public engine::Behaviour {
public:
    std::string currentScene;   // the tile scene this sensor belongs to ("Terrain 4"); set on start
    std::string nextScene;      // the tile to load when the sensor is hit ("Terrain 3" or "Terrain 5")
    bool before = false;        // set in the tile: this sensor leads to the previous tile
    int sensorID = 0;           // set in the tile: the neighbour's entry point, 1..4 (see TeleportData)
    int currentSceneID = 0, beforeSceneID = 0, nextSceneID = 0;   // tile number, number − 1, number + 1

    static void Reflect(engine::Reflector<SceneLoader>& r);

    // The tile scene's name prefix; the number follows it in decimal.
    static constexpr const char* kTilePrefix = "Terrain ";
    // The tile number in a scene name ("Terrain 12" → 12), or 0 when the name is not a tile's.
    static int TileNumber(const std::string& sceneName);

protected:
    void OnStart() override;
};
