// The numbers every part of the world builder agrees on: where the tiles lie, the road grid,
// the main road where it meets the tile edges, the height of the road there and in each
// city, the spawn points, and the list of drivable vehicles. Change a number here and every
// tile, scene and test follows.
//
// World frame: left-handed, y up, +x east (the journey runs west to east), +z north.
// Tile N (1..8) covers x from 3000·(N−1) to 3000·N and z from −1500 to +1500. Its road grid
// is 60 × 60 cells of 50 m: cell (column c, row r) is centred at
//   x = 3000·(N−1) + 25 + 50·c,   z = 1500 − 25 − 50·r
// (row 0 along the north edge, rows running south, as the map editor lays them out).
#pragma once
#include "engine/math/Math.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace world {

inline constexpr int kTiles = 8;
inline constexpr float kTileSize = 3000.0f;
inline constexpr int kGridCells = 60;
inline constexpr float kCellSize = 50.0f;
// The main road meets both edges of every tile in this row, on the cells' centre line.
inline constexpr int kMainRow = 30;
// Lanes are 3.5 m wide; traffic keeps left, so a vehicle heading east (+x) drives on the
// +z side of the centre line.
inline constexpr float kLaneWidth = 3.5f;

constexpr float TileWestX(int tile) { return kTileSize * static_cast<float>(tile - 1); }
constexpr float TileEastX(int tile) { return kTileSize * static_cast<float>(tile); }
// Index of tile N (1..8) into the per-tile tables below (N − 1). In kSeamHeight this is the
// seam at the tile's west edge; the seam at its east edge is the next one.
constexpr std::size_t TileIndex(int tile) { return static_cast<std::size_t>(tile - 1); }
constexpr float GridX(int tile, int column) { return TileWestX(tile) + 25.0f + kCellSize * static_cast<float>(column); }
constexpr float GridZ(int row) { return kTileSize * 0.5f - 25.0f - kCellSize * static_cast<float>(row); }
// z of the main road's centre line at the tile edges (and through every city centre).
constexpr float MainRoadZ() { return GridZ(kMainRow); }

// Road surface height (m) where the main road crosses the edge between tile k and k + 1,
// for k = 0 … 8 (0 is the west edge of tile 1, 8 the east edge of tile 8). Neighbouring
// tiles build their road to the same height at their shared edge.
inline constexpr std::array<float, kTiles + 1> kSeamHeight{12, 12, 10, 16, 20, 14, 30, 8, 10};
// Road surface height (m) of the main road through the centre of city N (index N − 1):
// the city is flattened to this height.
inline constexpr std::array<float, kTiles> kCityHeight{12, 10, 14, 22, 14, 60, 8, 10};
// Grid column of each city's centre on the main road (index N − 1).
inline constexpr std::array<int, kTiles> kCityColumn{20, 30, 28, 30, 26, 24, 22, 30};
// Main road lanes through each tile (index N − 1): 4 = two each way, 2 = one each way.
inline constexpr std::array<int, kTiles> kMainLanes{4, 2, 4, 2, 4, 2, 2, 2};

// Sea level (m): the water plane of the coasts and the strait; ground below it is sea bed.
inline constexpr float kSeaLevel = 5.0f;
// The strait in tile 7: the main road ends at a harbour in column kFerryWestColumn, the
// water spans the columns between, and the road goes on from the far harbour in column
// kFerryEastColumn to the tile's east edge. The harbours' quays face each other.
inline constexpr int kFerryTile = 7;
inline constexpr int kFerryWestColumn = 40;
inline constexpr int kFerryEastColumn = 52;

// Columns on each side of a city's centre column over which the city is flat.
inline constexpr int kCityHalfWidth = 5;

// Height (m) of the road surface at world x inside tile N: flat at the city's height over the
// city's columns (centre ± kCityHalfWidth, whole cells), rising or falling linearly from
// there to the seam heights at the tile's two edges. Every road piece, the flattened ground
// under it and every prop beside a road follow this one profile; it is linear inside each
// cell, so a piece is a plane tilted about z.
inline float RoadSurfaceY(int tile, float x) {
    const float local = x - TileWestX(tile);
    const float cityWest = kCellSize * static_cast<float>(kCityColumn[TileIndex(tile)] - kCityHalfWidth);
    const float cityEast = kCellSize * static_cast<float>(kCityColumn[TileIndex(tile)] + kCityHalfWidth + 1);
    const float city = kCityHeight[TileIndex(tile)];
    if (local <= cityWest) {
        const float t = std::clamp(local / cityWest, 0.0f, 1.0f);
        return kSeamHeight[TileIndex(tile)] + (city - kSeamHeight[TileIndex(tile)]) * t;
    }
    if (local >= cityEast) {
        const float t = std::clamp((local - cityEast) / (kTileSize - cityEast), 0.0f, 1.0f);
        return city + (kSeamHeight[TileIndex(tile) + 1] - city) * t;
    }
    return city;
}

// City N's spawn point: on the main road at the city centre, on the eastbound (keep-left)
// lane, 0.5 m above the road surface, facing east (heading 90°: +z turned toward +x).
inline engine::Vec3 SpawnPosition(int tile) {
    const float laneCentre = kMainLanes[TileIndex(tile)] == 4 ? kLaneWidth * 1.5f : kLaneWidth * 0.5f;
    return {GridX(tile, kCityColumn[TileIndex(tile)]), kCityHeight[TileIndex(tile)] + 0.5f, MainRoadZ() + laneCentre};
}
inline constexpr float kSpawnHeading = 90.0f;   // degrees about +y

// The drivable vehicles in garage order: index = VehicleView.carID = the "CarID" setting.
// Each is the template at data/resources/<path>.json.
inline constexpr std::array<std::string_view, 4> kVehicles{
    "Vehicles/Minibus", "Vehicles/CityBus", "Vehicles/Coach", "Vehicles/LightTruck"};

// Scene names.
inline constexpr std::string_view kPlayScene = "Play";
inline constexpr std::string_view kMenuScene = "Menu";

}  // namespace world
