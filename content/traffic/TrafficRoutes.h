// A tile's traffic paths, made from its road grid map: centre lines on the road surface that
// the AI cars' lanes are offset from (TrafficManager builds the lanes at run time), and the
// tile scene's root "Traffic" that holds them.
//
//   "Traffic"
//     "Jalan Utama"            the main road end to end, two lanes, onto each apron
//     "Jalan Utama 4 Lajur"    four-lane tiles: the four-lane stretch, all four lanes
//     "Jalan 1" … "Jalan n"    the side streets, loops around blocks where they close
//       "Titik 0" … "Titik m"  the centre points (titik: point), in driving order
//
// Lanes (TrafficManager): lane 0 lies lineSpacing to the LEFT of the direction of increasing
// point index and is driven that way under keep-left traffic, lane 1 as far to the right and
// driven the other way; a four-lane path adds lanes 2 and 3 at 2.5 · lineSpacing. See
// docs/traffic.md.
//
// Frames: world metres, +x east, +z north, y up; every point lies on the road surface.
#pragma once
#include "content/common/WorldPlan.h"
#include "content/roads/RoadMap.h"
#include "engine/math/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

// Lane offset unit of a two-lane path: the middle of each 3.5 m lane.
inline constexpr float kTwoLaneSpacing = kLaneWidth * 0.5f;
// Of a four-lane path: the inner lanes at 2 m and the outer at 5 m, each 0.25 m from its
// lane's middle (1.75 m and 5.25 m); no other unit puts both pairs closer.
inline constexpr float kFourLaneSpacing = 2.0f;
// Points every half cell on straights; on a turn every 15° of its arc.
inline constexpr float kRouteStraightStep = kCellSize * 0.5f;
inline constexpr int kRouteArcSteps = 6;   // per quarter turn
// Centre-line radius of a turn made inside a junction's box (the road pieces' own turns keep
// their 25 m arc): small enough that both lanes stay on the junction's asphalt.
inline constexpr float kJunctionTurnRadius = 10.0f;
// No two consecutive points of a path lie farther apart than this (m).
inline constexpr float kRouteMaxStep = kRouteStraightStep;
// An open path ends this far short of a barrier or wall that shuts the road: a car is put
// away at a path's end and must not be seen running into the barrier first.
inline constexpr float kRouteEndClearance = 25.0f;
// A side street that ends at a junction stops this far past the box where the roads cross.
inline constexpr float kRouteJunctionEndMargin = 2.0f;

struct TrafficRoute {
    std::string name;
    int numberOfWays = 2;
    float lineSpacing = kTwoLaneSpacing;
    bool loopPath = false;
    std::vector<engine::Vec3> points;   // centre line, world, in driving order of lane 0
};

// The road surface height (m) under world x.
using RoadSurface = std::function<float(float x)>;

// The tile's road profile (RoadSurfaceY), past its edges the neighbour's, which the aprons
// are laid on.
float TileRoadSurfaceY(int tile, float x);

// World x where something shuts the main road (row kMainRow) of the tile: the wall along a
// closed world end, the barrier in front of it, and the two quay barriers of the strait.
std::vector<float> MainRoadClosures(int tile);

// The tile's traffic paths: the main road (on aprons past its open edges, cut short of every
// closure), the four-lane stretch of a four-lane tile, and every side street.
std::vector<TrafficRoute> PlanTrafficRoutes(const RoadMap& map, const RoadSurface& surface);
std::vector<TrafficRoute> PlanTrafficRoutes(const RoadMap& map);

// The root "Traffic" with one path object per route (tag "TrafficManager", TrafficManager
// and TrafficPath) and one child per point (TrafficPoint), listed in pathPoint in order.
engine::GameObject& BuildTraffic(const std::vector<TrafficRoute>& routes);

}  // namespace world
