// A traffic car's place on its path: the lane it follows, its direction and the grid column
// it steers to. The spawner adds it with the AI driver (CarAIController), which moves the
// target on as the car arrives (CarAIController::GetPath).
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class TrafficManager;

class MovePath : public engine::Behaviour {
public:
    int w = 0;                      // lane in the path's grid
    bool forward = false;           // true: the car drives in increasing column order
    TrafficManager* trafficManager = nullptr;   // the path whose grid the car follows
    engine::Vec3 finishPos{0};      // the target point, world frame
    engine::Vec3 nextFinishPos{0};  // the point after it; zero while not known yet
    int targetPoint = 0;            // grid column of the target
    int targetPointsTotal = 0;      // N: the column of the path's last real point
    bool loop = false;              // the path is closed

    static void Reflect(engine::Reflector<MovePath>& r);

    // Called once by the spawner after it set trafficManager: lane `_w`, spawn column `_i`.
    // A forward car first targets the next column; a backward one its own spawn point, and
    // moves on as soon as it counts as arrived there.
    void InitStartPosition(int _w, int _i, bool _loop, bool _forward);

protected:
    bool ticks() const override { return false; }
};
