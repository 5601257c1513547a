// Reading a tile's road grid map as geometry: which sides a piece joins, how wide its road is,
// where the main road runs, and a seeded hash for placing things the same way on every build.
//
// Frames: world metres (+x east, +z north). A side's direction points from the cell centre
// out through that side: 1 west (−x), 2 north (+z), 3 east (+x), 4 south (−z).
#pragma once
#include "content/roads/RoadMap.h"
#include "engine/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace world {

// Bit (1 << side) for every side 1..4 the piece joins, from its name; 0 for an unknown name.
int PieceSides(const std::string& name);
inline bool Joins(const RoadPiece& p, int side) { return (PieceSides(p.Name) >> side & 1) != 0; }
bool IsJunction(const RoadPiece& p);
bool IsTurn(const RoadPiece& p);

// Unit direction (x, z) from a cell's centre through `side`.
engine::Vec2 SideDirection(int side);
// Heading in degrees about +y (0 faces +z, 90 faces +x) of a direction in the x-z plane.
float HeadingOf(engine::Vec2 direction);

// Lanes of the road that leaves the piece through `side` (junction side streets are
// two-lane), and the half-width (m) of the whole road there, shoulders or pavements included.
int ArmLanes(const RoadPiece& p, int side);
float ArmOuterHalfWidth(int tile, const RoadPiece& p, int side);
bool InCityColumns(int tile, int column);

// World centre (x, z) of a cell, and its road surface height (m) at world x.
engine::Vec2 CellCentre(int tile, int column, int row);

// True when the world point (x, z) lies on the road bed of the piece in (column, row), the
// road widened by `margin` metres on each side: the arms and centre of straights and
// junctions, the curved band of turns.
bool OnPiece(int tile, const RoadPiece& p, float x, float z, float margin);

// The main road's cells in driving order from the west edge (0, kMainRow) to the east edge
// (59, kMainRow), through junctions straight on where they can; in the ferry tile the walk
// goes on from the far harbour. Stops early where the map breaks off.
struct RoadCell {
    int column = 0, row = 0;
    int entry = 1, exit = 3;   // sides
};
std::vector<RoadCell> MainRoadPath(const RoadMap& map, int tile);

// Deterministic integer hash and numbers from it.
std::uint32_t Hash(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
float Random01(std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);
float RandomRange(float lo, float hi, std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0);

float SmoothStep(float edge0, float edge1, float x);

}  // namespace world
