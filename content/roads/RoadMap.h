// A tile's road layout: the road grid map file of the map editor (content/roads/Terrain-N.xml,
// 60 × 60 cells of 50 m, written and read by XMLOp), read back and checked, and turned into
// the tile's road objects.
//
// Pieces are named as the editor's fields name them ("Straight13", "Straight24", "Turn12",
// "Turn23", "Turn34", "Turn41", "ThreeWay123", "ThreeWay234", "ThreeWay341", "ThreeWay412",
// "fourway"): the digits are the sides of the cell the piece connects, 1 west (−x), 2 north
// (+z, toward row − 1), 3 east (+x), 4 south (−z, toward row + 1).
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

// A tile's road grid map, read and checked.
struct RoadMap {
    int tile = 0;
    int columns = 0, rows = 0;
    std::vector<RoadPiece> pieces;

    // The piece in cell (column, row), or null for an empty cell or one outside the grid.
    const RoadPiece* At(int column, int row) const;
    // True when the piece connects side `side` (1..4) of its cell.
    static bool Connects(const RoadPiece& piece, int side);
};

// content/roads/Terrain-<tile>.xml in the source tree (or under `folder` when given).
std::filesystem::path RoadMapFile(int tile, const std::filesystem::path& folder = {});

// Reads and checks a map file: it must parse, hold a 60 × 60 grid, name known pieces with
// 2 or 4 lanes, keep every piece inside the grid, one per cell, and join its neighbours
// (a side that a piece connects meets a neighbour that connects back, except where the
// main road leaves the tile and at the harbours of the strait). False with a message that
// names the file and the cell ("content/roads/Terrain-3.xml: cell (61, 30): outside the
// 60 × 60 grid").
bool ReadRoadMap(const std::filesystem::path& file, int tile, RoadMap& out, std::string& error);

// The map drawn in text, one character per cell, for `lintas-world road-map --print`.
std::string PrintRoadMap(const RoadMap& map);

// Builds the road objects of a tile under `parent` (which sits at the world origin): an
// object "Roads" carrying the editor's MapScript, one child per piece carrying its
// PartScript (Name, I, J), its mesh (asphalt with lane markings, shoulders, kerbs in
// cities) and a mesh collider, at its cell centre on the road profile (RoadSurfaceY).
// False with a message when the grid read back through MapScript differs from the map.
engine::GameObject* BuildRoads(Assets& assets, const RoadMap& map, engine::GameObject& parent, std::string& error);

}  // namespace world
