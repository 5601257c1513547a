// One traffic path of a terrain tile: the object tagged "TrafficManager" whose direct children,
// in child order, are the centre-line points of one road (each with a TrafficPoint). From them
// the path builds once a grid of lane points, one row per lane, each an offset copy of the
// centre line; its spawner places pooled cars on the grid and the cars' followers steer from
// grid point to grid point.
//
// Grid: points[lane][k], k = 0 .. N + 1 for N centre points; column i + 1 belongs to centre
// point i, column 0 repeats column 1 and column N + 1 repeats column N, so a lookup one step
// past either end returns the end point itself.
//
// Lanes, with S = lineSpacing and u the level unit vector to the left of the increasing
// direction (the reversed chord through the point turned +90° about the vertical):
//   1 lane:  the centre line;   2 lanes: +S·u, −S·u;   4 lanes: +S·u, −S·u, +2.5·S·u, −2.5·S·u
// (inner pair one spacing out, outer pair two and a half). Which lanes run forward is the
// spawner's choice, from the drive's lane side.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class GameObject;
}
class GameManager;
class CarAIController;

class TrafficManager : public engine::Behaviour {
public:
    // Set on the path object as authored.
    int numberOfWays = 2;        // lanes of the path: 1, 2 or 4 (others carry no traffic)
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

    // Where each path's draws of car templates start: 0 (the game) a fresh seed per path, so
    // no two drives look alike; any other value that seed for every path, so a drive can be
    // played again car for car (the tests set it).
    static inline unsigned randomSeed = 0;

    static void Reflect(engine::Reflector<TrafficManager>& r);

    // Lane grid --------------------------------------------------------------------------
    // Builds the grid from the points' positions now (no drawing here: there is no editor).
    // Lanes sit either side of the centre line, level with it: on a grade the lateral
    // offset stays horizontal, so every lane point lies at its centre point's height.
    // Supported lane counts are 1, 2 and 4; any other count builds no grid (with a warning
    // naming the path) and the path carries no traffic. Fewer than two points build none.
    void DrawCurved(bool withDraw);
    static bool SupportsLanes(int lanes) { return lanes == 1 || lanes == 2 || lanes == 4; }
    engine::Vec3 getNextPoint(int w, int index) const { return points[static_cast<std::size_t>(w)][static_cast<std::size_t>(index)]; }
    engine::Vec3 getStartPoint(int w) const { return getNextPoint(w, 1); }
    // Element w of pointLength: N + 2 for 0 once the grid is built, 0 otherwise.
    int getPointsTotal(int w) const;

    // Authoring (the world builder), never while driving.
    void GenerateTraffic();   // pathPoint = every direct child, in child order
    void AddWaypoint(engine::GameObject* _newWaypoint);
    void CreateWaypoint(const engine::Vec3& _position, const std::string& name);
    void Clean();             // drops entries whose object is gone, keeping the order

    // Spawner (traffic_spawner.cpp) ----------------------------------------------------------
    static constexpr float kSpawnRing = 500.0f;       // m: no car at or beyond this from the player
    static constexpr float kPeriodicInner = 400.0f;   // m: the periodic pass places beyond this only
    // Initial fill: every lane point nearer than 500 m to the player.
    void SpawnAwal();
    // Periodic pass: lane points strictly between 400 and 500 m from the player.
    void SpawnTraffic();
    static void CarInitializeFast(CarAIController& car);   // 24 m/s
    static void CarInitializeMid(CarAIController& car);    // 15 m/s
    static void CarInitializeSlow(CarAIController& car);   // 14 m/s
    // Whether lane k is driven in increasing column order, from the drive's lane side.
    bool LaneForward(int lane) const;
    // The cars this path has handed out and that still drive on it.
    const std::vector<CarAIController*>& cars() const { return cars_; }

    enum class SpeedClass { Fast, Mid, Slow };
    // Places one car from the pool at lane point [lane, column] with its follower and
    // driver; null when the pool has none left for the drawn template.
    CarAIController* PlaceCar(int lane, int column, bool slow, SpeedClass speed);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // One pass over the lane points; `lanes` gives the prefix, radius and speed per lane.
    struct LaneRule {
        bool slow = false;       // "CarSlow" set, else "Car"
        float radius = 0;        // clearance, m
        SpeedClass speed = SpeedClass::Fast;
    };
    engine::Routine StartRoutine_();
    bool FindPlayer();
    bool PointIsFree(const engine::Vec3& point, float radius);
    void Forget(CarAIController* car);

    std::vector<std::string> fastTags_, slowTags_;     // "Car1" …, "CarSlow1" …
    std::vector<engine::Collider*> overlaps_;          // reused by the clearance test
    std::vector<CarAIController*> cars_;
    std::minstd_rand random_;
    bool warnedLanes_ = false;
    friend class CarAIController;
};
