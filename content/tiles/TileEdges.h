// A tile's edges and data object:
//
//   "Terrain N Data"        the data object (the TeleportData holder once that lands), with
//     "CraneTeleport"       the rescue point: the city's main road, eastbound lane, facing east
//     "Teleport1" … "4"     entry points (see EdgeSensor in TilePlan.h for which is used when)
//     "CinematicFolder"     roadside camera points tagged "Cinematic", each looking at the road
//   "SensorManager"         stands so its barrier place (kWestBlockerLocal / kEastBlockerLocal)
//                           lies on the main road; its children:
//     "Sensor Backward"     trigger tagged "Sensor" across the main road 8 m inside the west
//                           edge (inactive in tile 1)
//     "Sensor Forward"      the same at the east edge (inactive in tile 8)
//     "Blocker"             tile 1 and 8 only: the barrier closing the world's end
//
// Entry points stand on the main road's first (last) straight cell with the tile's lane
// count, at least 50 m inside the edge, so that the lane offset the loader adds along z puts
// the vehicle on the keep-left lane; they face the way the vehicle arrives.
#pragma once
#include "content/roads/RoadMap.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Props;

struct EntryPoint {
    std::string name;
    engine::Vec3 position;   // world, 0.5 m above the road
    float heading;           // degrees about +y
};

// The four entry points and the rescue point of a tile from its road map; false with a
// message naming the tile when the main road has no straight cell to stand them on.
bool PlanEntries(int tile, const RoadMap& map, std::vector<EntryPoint>& entries, EntryPoint& crane, std::string& error);

class TileEdges {
public:
    TileEdges(int tile, const RoadMap& map, Props& props);
    bool Build(std::string& error);
    const std::vector<engine::GameObject*>& roots() const { return roots_; }

private:
    int tile_;
    const RoadMap& map_;
    Props& props_;
    std::vector<engine::GameObject*> roots_;
};

}  // namespace world
