// A tile's road layout: the road grid map file of the map editor (content/roads/Terrain-N.xml,
// 60 × 60 cells of 50 m, written and read by XMLOp), read back and checked, and turned into
// the tile's road objects.
//
// Pieces are named as the editor's fields name them ("Straight13", "Straight24", "Turn12",
// "Turn23", "Turn34", "Turn41", "ThreeWay123", "ThreeWay234", "ThreeWay341", "ThreeWay412",
// "fourway"): the digits are the sides of the cell the piece connects, 1 west (−x), 2 north
// (+z, toward row − 1), 3 east (+x), 4 south (−z, toward row + 1).
//
// Lanes: straights and turns carry their piece's lanes through the cell. A junction's arms on
// sides 1 and 3 carry the piece's lanes, its arms on sides 2 and 4 two lanes (side streets are
// two-lane). A four-lane Straight13 beside a two-lane Straight13 is a taper: it narrows to two
// lanes across its cell toward that neighbour (the outer lanes end), which is how the main road
// of a four-lane tile meets the two-lane roads of its neighbours at the tile edges.
//
// Cross-section (metres from the centre line): lanes of kLaneWidth, the solid edge line at the
// outer lane's edge, 0.5 m of asphalt beyond it (RoadHalfWidth); in the country a gravel
// shoulder, in a city (the city's flat columns) a kerb and a pavement 0.15 m high
// (RoadOuterHalfWidth). The surface lies on RoadSurfaceY; the edges drop in skirts to 0.6 m
// below it, so the ground flattened 0.2 m below the road never shows a gap.
#pragma once
#include "engine/reflect/Reflect.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Assets;

// One placed piece as the map file holds it.
struct RoadPiece {
    std::string Name;   // piece name, see above
    int I = 0;          // column
    int J = 0;          // row
    int Lanes = 2;      // 2 (one each way) or 4 (two each way)
    static void Reflect(engine::Reflector<RoadPiece>& r);
};

// The map file itself, as the editor saves it through XMLOp (root element <RoadMapData>): the
// grid size and last lane setting of the editor's MapData, and every placed piece.
struct RoadMapData {
    int columns = 20;
    int rows = 20;
    int LastLaneUsed = 2;   // the lane count the editor places new pieces with
    std::vector<RoadPiece> pieces;
    static void Reflect(engine::Reflector<RoadMapData>& r);
};

// A tile's road grid map, read and checked.
struct RoadMap {
    int tile = 0;
    int columns = 0, rows = 0;
    std::vector<RoadPiece> pieces;

    // The piece in cell (column, row), or null for an empty cell or one outside the grid.
    const RoadPiece* At(int column, int row) const;
    // True when the piece connects side `side` (1..4) of its cell.
    static bool Connects(const RoadPiece& piece, int side);
    // Lanes of the piece's road where it meets side `side` (0 when it does not connect it),
    // after the junction rule and tapers (see above).
    int LanesAt(const RoadPiece& piece, int side) const;
    // The side (1 or 3) a four-lane taper narrows toward, or 0 when the piece is no taper.
    int TaperSide(const RoadPiece& piece) const;
};

// Sides and cells.
constexpr int OppositeSide(int side) { return side == 1 ? 3 : side == 3 ? 1 : side == 2 ? 4 : 2; }
// Column and row steps to the neighbour across a side: 1 (−1, 0), 2 (0, −1), 3 (1, 0), 4 (0, 1).
constexpr int SideColumnStep(int side) { return side == 1 ? -1 : side == 3 ? 1 : 0; }
constexpr int SideRowStep(int side) { return side == 2 ? -1 : side == 4 ? 1 : 0; }

// True for a known piece name.
bool IsRoadPieceName(const std::string& name);

// True when `column` is one of the city's flat columns of `tile` (kCityColumn ± kCityHalfWidth):
// its pieces have kerbs and pavements, the others gravel shoulders.
bool IsCityColumn(int tile, int column);

// True where a side of a cell may lead out of the road network: the main road's ends at the
// tile edges, (0, kMainRow) side 1 and (59, kMainRow) side 3, and in the strait's tile the
// harbour ends, (kFerryWestColumn, kMainRow) side 3 and (kFerryEastColumn, kMainRow) side 1.
bool IsOpenEnd(int tile, int column, int row, int side);

// The railway's level crossings on the main road (tiles 2 and 6). The map holds a two-lane
// Straight13 in each crossing cell, and no other road lies in that column of the tile, so the
// tile builder may run the line north–south through the cell and place the crossing there.
struct GridCell {
    int column = 0, row = 0;
};
std::vector<GridCell> RailCrossings(int tile);
bool IsRailCrossing(int tile, int column, int row);

// Half-width (m) of the asphalt of a road of `lanes` lanes, and of the whole road with its
// shoulders (country) or kerbs and pavements (city).
float RoadHalfWidth(int lanes);
float RoadOuterHalfWidth(int lanes, bool city);
// A junction's asphalt is the box where its roads cross (RoadHalfWidth of arms 2 and 4 along x,
// of arms 1 and 3 along z) with its corners between neighbouring arms rounded to this radius
// (m, at the asphalt edge); the kerbs or shoulders follow the rounding.
inline constexpr float kJunctionCornerRadius = 6.0f;

// content/roads/Terrain-<tile>.xml in the source tree (or under `folder` when given).
std::filesystem::path RoadMapFile(int tile, const std::filesystem::path& folder = {});

// Reads and checks a map file: it must parse, hold a 60 × 60 grid, name known pieces with
// 2 or 4 lanes, keep every piece inside the grid, one per cell, and join its neighbours
// (a side that a piece connects meets a neighbour that connects back with as many lanes,
// except where the main road leaves the tile and at the harbours of the strait). False with a
// message that names the file and the cell ("content/roads/Terrain-3.xml: cell (61, 30):
// outside the 60 × 60 grid").
bool ReadRoadMap(const std::filesystem::path& file, int tile, RoadMap& out, std::string& error);

// Writes the map as the editor saves it (XMLOp), with `lastLanes` as its LastLaneUsed. False
// with a message when the file cannot be written.
bool WriteRoadMap(const RoadMap& map, const std::filesystem::path& file, std::string& error, int lastLanes = 2);

// The map drawn in text, one character per cell, for `lintas-world road-map --print`.
std::string PrintRoadMap(const RoadMap& map);

// Builds the road objects of a tile under `parent` (which sits at the world origin): an
// object "Roads" carrying the editor's MapScript, one child per piece carrying its
// PartScript (Name, I, J), its mesh (asphalt with lane markings, shoulders, kerbs in
// cities) and a mesh collider, at its cell centre on the road profile (RoadSurfaceY).
// False with a message when the grid read back through MapScript differs from the map.
engine::GameObject* BuildRoads(Assets& assets, const RoadMap& map, engine::GameObject& parent, std::string& error);

// The main road beyond an open tile edge (the apron): under `parent` (at the world origin)
// an object "Jalan" with `cells` two- or four-lane Straight13 pieces along row kMainRow, from
// the edge outward (side 3: the columns east of 59, side 1: west of 0), on the neighbour
// tile's road profile so they meet its road where the two tiles overlap during a tile change;
// each with a mesh collider, the outermost end closed. Null for a side without a neighbour.
engine::GameObject* BuildApronRoad(Assets& assets, int tile, int side, int lanes, int cells, engine::GameObject& parent);

}  // namespace world
