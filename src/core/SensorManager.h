// One per terrain tile: knows the tile's two edge sensors and closes the ends of the world.
// In the first tile ("Terrain 1") the backward sensor is hidden and a barrier is put across
// the road instead; in the last ("Terrain 8") the same happens to the forward sensor. So no
// tile 0 or 9 is ever asked for.
//
// The barrier goes under this object at a fixed local position (metres, this object's
// frame); the tile places this object so that position lies on its main road.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class GameObject;
}

class SensorManager : public engine::Behaviour {
public:
    std::string currentScene;                 // the tile scene of this object; set on start
    engine::GameObject* Sensor1 = nullptr;    // the backward sensor (toward tile − 1)
    engine::GameObject* Sensor2 = nullptr;    // the forward sensor (toward tile + 1)
    engine::GameObject* Blocker = nullptr;    // barrier template
    engine::GameObject* blocker1 = nullptr;   // the barrier made on start, in the first or last tile

    static constexpr const char* kFirstTile = "Terrain 1";
    static constexpr const char* kLastTile = "Terrain 8";
    // Where the barrier stands, local to this object, metres.
    static constexpr engine::Vec3 kFirstTileBlocker{180, 100, 1000};
    static constexpr engine::Vec3 kLastTileBlocker{1850, 100, 1000};

    static void Reflect(engine::Reflector<SensorManager>& r);

protected:
    void OnStart() override;

private:
    void CloseWith(engine::GameObject* sensor, const engine::Vec3& barrierAt);
};
