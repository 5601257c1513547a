// A tile's navigation graph, made by the graph generator (GPSGenerator) from route markers
// the builder places along every road of the tile's road grid map:
//
//   "GPS"                   Graphway and the generator with its lists (traffic paths)
//     "Nodes"               node objects "46", "47" … (tag "Graphway", GraphwayNode, a
//                           trigger sphere from the "GraphwayNode" template), then the
//                           interchange's nodes "1" … merged in
//     "Connections"         "a->b" (lower id first), two-way, each at its nodes' midpoint
//
// Markers: at the middle of every side where a piece meets its neighbour or leaves the
// road network (the main road's ends on both tile edges, the harbours), at the centre of
// every straight and junction, and at 30° and 60° round every turn's arc: no two neighbours
// along a road more than 25 m apart. The interchange ("GPS-Interchange", merged by the
// generator) is the city's central junction: its centre and a node 12 m out on each arm; in
// the strait's tile it adds a node 1 m inland of each harbour's end and the ferry crossing
// between them, the one link that leaves the road.
//
// Links: the generator joins nodes within its range whose straight line stays on the
// asphalt (LinkStaysOnRoad), so no link jumps between roads that do not meet.
//
// Frames: world metres, +x east, +z north, y up; nodes stand on the road surface.
#pragma once
#include "content/roads/RoadMap.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Assets;

inline constexpr float kInterchangeArm = 12.0f;   // m from the junction's centre
inline constexpr float kQuayNodeInset = 1.0f;     // m inland of a harbour's end

// True when the world point (x, z) lies on a road's asphalt: its lanes and the half metre
// beyond the edge line, a junction's box with its rounded corners (not shoulders, kerbs or
// pavements).
bool OnAsphalt(const RoadMap& map, float x, float z);
// True when the straight line from a to b (world x, z) stays on the asphalt throughout.
bool LinkStaysOnRoad(const RoadMap& map, const engine::Vec3& a, const engine::Vec3& b);

// The route markers' world positions (on the road surface), in a fixed order.
std::vector<engine::Vec3> PlanRouteMarkers(const RoadMap& map);

struct InterchangePlan {
    GridCell junction;                                                // the city's central junction
    std::vector<std::pair<std::int32_t, engine::Vec3>> nodes;        // authored id, world position
    std::vector<std::pair<std::int32_t, std::int32_t>> connections;   // two-way, lower id first
};
// False when the tile has no junction on its main road.
bool PlanInterchange(const RoadMap& map, InterchangePlan& out);

// The "GraphwayNode" template: a trigger sphere of 1 m (no GraphwayNode of its own; the
// generator adds it to each copy).
engine::GameObject* GraphwayNodeTemplate(Assets& assets);

// Builds "GPS" and the interchange, places the markers and runs the generator: nodes,
// interchange merged, links, cinematic list, teleport record, traffic path list. Run after
// the tile's traffic paths, data object and cinematic points exist. The markers and the
// emptied interchange are removed; the graph object is returned, or null with a message.
engine::GameObject* BuildTileGraph(Assets& assets, const RoadMap& map, std::string& error);

// `lintas-world gps --tile N [--print]`: the tile's roads, traffic paths, data object and graph
// made in memory (no ground), then the graph's size, and with `print` every node,
// connection and list.
bool ReportTileGraph(int tile, const std::filesystem::path& roads, bool print);

}  // namespace world
