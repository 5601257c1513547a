// One traffic path of a terrain tile: the object tagged "TrafficManager" whose direct children,
// in child order, are the centre-line points of one road (each with a TrafficPoint). From them
// the path builds once a grid of lane points, one row per lane, each an offset copy of the
// centre line; its spawner places pooled cars on the grid and the cars' followers steer from
// grid point to grid point.
//
// Grid: points[lane][k], k = 0 .. N + 1 for N centre points; column i + 1 belongs to centre
// point i, column 0 repeats column 1 and column N + 1 repeats column N, so a lookup one step
// past either end returns the end point itself.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class GameManager;

class TrafficManager : public engine::Behaviour {
public:
    // Set on the path object as authored.
    int numberOfWays = 2;        // lanes of the path: 1, 2 or 4
    float lineSpacing = 2;       // lane offset unit, m
    bool loopPath = false;       // the last point connects back to the first
    std::vector<engine::GameObject*> pathPoint;   // centre-line points in driving order
    std::array<std::int32_t, 2> pointLength{0, 0};   // [0] = N + 2 once the grid is built
    std::vector<bool> _forward;  // even lanes true: the editor drawing's default directions
    std::vector<std::vector<engine::Vec3>> points;   // [lane][column]; empty until built
    std::int32_t layerMask = 0x8000;   // layers the spawn clearance test sees (15)
    GameManager* gameManager = nullptr;
    std::vector<engine::GameObject*> TrafficCars;   // the fast templates ("Traffic/")
    std::vector<engine::GameObject*> TrafficSlow;   // the slow templates ("TrafficSlow/")
    int totalCar = 0;
    int totalCarSlow = 0;
    engine::GameObject* player = nullptr;
    float spawnPeriod = 10;      // s between periodic spawn passes

    static void Reflect(engine::Reflector<TrafficManager>& r);
};
