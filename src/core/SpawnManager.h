// The tile-edge detector on the player vehicle. When the vehicle drives into a trigger tagged
// "Sensor" it records the sensor and what its SceneLoader says (this tile, the tile beyond,
// the entry point to use) and starts the drive controller's LoadNewMap, which fades the
// screen and asks the player to go on. The controller's frame tick copies `currentScene`,
// `nextScene` and `sensorID` from here; its go-on button uses those copies.
//
// A sensor hit while a tile change is already under way (from LoadNewMap until the
// neighbour has loaded and the vehicle stands in it) is ignored: a second load would put
// the vehicle at the wrong tile's entry point. The vehicle's several colliders entering the
// same sensor in one step count as one hit for the same reason.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class GameObject;
}

class GameManager;

class SpawnManager : public engine::Behaviour {
public:
    std::string currentScene, nextScene;      // copied from the sensor last hit
    engine::GameObject* Tanda = nullptr;      // the sensor object last hit
    int sensorID = 0;                         // its entry-point number
    GameManager* gameManager = nullptr;       // the drive controller; found on start

    static void Reflect(engine::Reflector<SpawnManager>& r);

    void OnZoneEnter(engine::Collider& other) override;

protected:
    void OnStart() override;
};
