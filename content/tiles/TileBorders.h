// What keeps a vehicle in the world: a tile's aprons and walls, under one root "Borders".
//
//   "Borders"
//     "Wall North", "Wall South"   along the tile's north and south edges
//     "Wall West", "Wall East"     along the west and east edges; an open edge (one with a
//                                  neighbour tile) keeps a gap of 2 · kApronHalfWidth about the
//                                  main road, where the apron goes on
//     "Apron West", "Apron East"   past each open edge: "Jalan" (the main road's pieces on the
//                                  neighbour's road profile), "Ground" (the strip beside it),
//                                  "Walls" (its two sides and its far end) and "Barrier" (the
//                                  striped barrier across the road at that end)
//     "Shore West", "Shore East"   the ferry tile only: walls along both shores of the strait,
//     "Palang Dermaga Barat",      and the barriers that close the gap where the main road
//     "Palang Dermaga Timur"       meets each quay (to be lifted when a ferry runs)
//
// Every part carries a mesh collider the shape of what is drawn. The root is the tile's last,
// so a tile that is unloaded loses it in its first frame: the apron of the tile left behind
// never lingers across the road of the tile just entered.
//
// Frames: world metres (+x east, +z north, y up). Numbers in TilePlan.h.
#pragma once
#include "content/common/WorldPlan.h"
#include "content/roads/RoadMap.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Assets;
class Props;
class TileGround;

// Where a wall stands: its footprint on the ground, an axis-aligned rectangle in world x, z.
struct WallFootprint {
    std::string name;
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
};

// The footprints of a tile's walls, by the object each belongs to ("Wall North" …,
// "Apron East/Walls" …, "Shore West" …); several footprints may share a name.
std::vector<WallFootprint> BorderWalls(int tile);

// True for a tile edge that leads on to a neighbour (side 1 west, 3 east).
constexpr bool OpenEdge(int tile, int side) { return side == 1 ? tile > 1 : tile < kTiles; }

// World x of the barrier across the main road at the strait's west quay ("Palang Dermaga
// Barat", `west`) or east quay ("Palang Dermaga Timur"), in the middle of the shore wall's gap.
float QuayBarrierX(bool west);

// Builds the root above from the finished ground (TileGround::Finish has run) and the road
// map; false with a message when the main road's end piece at an open edge is missing.
bool BuildBorders(Assets& assets, Props& props, const RoadMap& map, const TileGround& ground, engine::GameObject*& root,
                  std::string& error);

}  // namespace world
