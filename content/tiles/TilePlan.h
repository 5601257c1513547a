// The tile builder's own numbers, beside the shared ones in content/common/WorldPlan.h: each
// tile's ground (noise settings and shape), what stands in it, and the edge sensors' table.
//
// Frames: world metres (+x east, +z north, y up); "local x" is metres east of the tile's west
// edge (0..3000).
#pragma once
#include "content/common/WorldPlan.h"

#include <array>
#include <limits>

namespace world {

// The ground of one tile. The generator's noise gives the relief (metres around zero after its
// 10 m offset is taken out); the builder lays it on the road profile, scaled by `relief`, and
// adds the tile's large shapes.
struct TileGroundPlan {
    int groundSeed, mountainSeed;
    float groundFrequency;      // m, first octave's wavelength
    float groundAmplitude;      // fraction of 100 m
    float mountainFrequency;
    float mountainAmplitude;
    float relief;               // multiplies the noise relief everywhere
    float coastNorthZ;          // world z where the land meets the sea to the north; +inf: no coast
    float southRise;            // m the ground climbs toward the south edge (mountains, volcano)
    float southReliefBoost;     // extra relief multiplier at the south edge
};

inline constexpr float kNoCoast = std::numeric_limits<float>::infinity();

// Index N − 1. Tile 1 Jakarta: flat coastal plain, the Java Sea to the north. 2 Cirebon: the
// coastal plain of rice fields. 3 Semarang: a port on low hills. 4 Solo: inland, mountains
// rising to the south. 5 Surabaya: the flat delta. 6 Probolinggo: volcano foothills rising
// steeply to the south. 7 Banyuwangi: forested hills down to the strait. 8 Denpasar: the Bali
// shore, the sea to the north.
inline constexpr std::array<TileGroundPlan, kTiles> kGroundPlans{{
    {101, 201, 900, 0.035f, 1400, 0.02f, 0.6f, 760, 0, 0},
    {102, 202, 1100, 0.03f, 1500, 0.01f, 0.5f, 820, 0, 0},
    {103, 203, 700, 0.08f, 1100, 0.07f, 1.0f, 900, 20, 0.5f},
    {104, 204, 800, 0.06f, 900, 0.25f, 0.8f, kNoCoast, 150, 2.0f},
    {105, 205, 1000, 0.025f, 1400, 0.01f, 0.5f, kNoCoast, 0, 0},
    {106, 206, 650, 0.09f, 800, 0.2f, 1.0f, kNoCoast, 260, 1.5f},
    {107, 207, 600, 0.08f, 900, 0.1f, 0.9f, kNoCoast, 40, 0.6f},
    {108, 208, 900, 0.05f, 1200, 0.03f, 0.7f, 700, 25, 0.4f},
}};

// The strait in the ferry tile: ground falls below the sea between the two harbours' quays
// (local x of the west quay's sea edge and of the east quay's), to this depth under kSeaLevel.
inline constexpr float kStraitWestX = kCellSize * static_cast<float>(kFerryWestColumn + 1);
inline constexpr float kStraitEastX = kCellSize * static_cast<float>(kFerryEastColumn);
inline constexpr float kSeaBedDepth = 12.0f;

// Ground under every road, city and forecourt is flattened this far below the road surface;
// the road pieces' skirts reach 0.6 m down, so the edge never shows a gap.
inline constexpr float kGroundBelowRoad = 0.2f;

// What a tile holds besides its roads.
enum class CityKind { Metropolis, Town, Port, Island };

struct TileFeatures {
    CityKind city;
    bool signals;          // traffic lights at the city's four-way junctions
    bool busTerminal;      // several passenger stops along the main road in the centre
    bool petrolStation;
    bool railway;          // the line and level crossing(s) of RailCrossings(tile)
    bool riceFields;
    int cargoPoints;       // "Pickup" places: market, harbour, industry
    bool palms;            // palms rather than broadleaf trees
    float forest;          // 0..1, how thickly the country is wooded
};

// Petrol stations: a vehicle burns about 33 units a kilometre at town speeds (the engine
// turns above 2000 rpm), so a 150-unit tank reaches about 4.5 km. Every tile of the main road
// but the last has one, so no gap between two stations is longer than 3.6 km.
inline constexpr std::array<TileFeatures, kTiles> kTileFeatures{{
    {CityKind::Metropolis, true, true, true, false, false, 0, false, 0.15f},
    {CityKind::Town, false, false, true, true, true, 1, true, 0.2f},
    {CityKind::Port, true, false, true, false, true, 1, false, 0.3f},
    {CityKind::Town, false, false, true, false, true, 1, false, 0.35f},
    {CityKind::Metropolis, true, true, true, false, false, 1, false, 0.15f},
    {CityKind::Town, false, false, true, true, true, 0, false, 0.5f},
    {CityKind::Port, false, false, true, false, false, 0, true, 0.8f},
    {CityKind::Island, false, false, false, false, true, 0, true, 0.4f},
}};

// The edge sensors. Each tile has two triggers across the main road: "Sensor Backward" at
// the west edge leads to tile − 1, "Sensor Forward" at the east edge to tile + 1. The
// vehicle is put at the neighbour's entry point chosen by `sensorID` (with keep-left
// traffic): 1 → Teleport2 − 2 m along z, 2 → Teleport1 + 2 m, 3 → Teleport4 − 3 m,
// 4 → Teleport3 + 3 m. Heading east the vehicle arrives at the next tile's west edge facing
// +x (2, or 4 into a four-lane tile); heading west at the previous tile's east edge facing
// −x (1, or 3 into a four-lane tile). The sensors of tile 1's west edge and tile 8's east edge
// lead nowhere: they are in the scene but inactive, with sensorID 0.
struct EdgeSensor {
    bool before;    // leads to the previous tile
    int sensorID;   // 1..4, 0 for none
};

constexpr EdgeSensor BackwardSensor(int tile) {
    if (tile <= 1) return {true, 0};
    return {true, kMainLanes[TileIndex(tile - 1)] == 4 ? 3 : 1};
}
constexpr EdgeSensor ForwardSensor(int tile) {
    if (tile >= kTiles) return {false, 0};
    return {false, kMainLanes[TileIndex(tile + 1)] == 4 ? 4 : 2};
}

// How far inside the tile edge the sensors stand (m), their thickness along x and their
// span across the road.
inline constexpr float kSensorInset = 8.0f;
inline constexpr float kSensorDepth = 4.0f;
inline constexpr float kSensorWidth = 24.0f;
inline constexpr float kSensorHeight = 6.0f;

// Past every open edge the main road and a strip of ground go on as an apron, so that a
// vehicle still on the road when the go-on question comes up has ground under it until the
// neighbour has loaded. Its length covers the drive from the sensor at the fastest vehicle's
// top speed (the minibus has no governor: about 130 km/h, 36 m/s, on the flat; 40 m/s allowed
// for downhill) through the second before the question, three seconds to answer it and two
// for the load: 6 s · 40 m/s = 240 m, whole cells: 250 m. The apron's ground is the main
// road's row, ±kApronHalfWidth about its centre line; walls close its sides and its far end.
inline constexpr int kApronCells = 5;
inline constexpr float kApronLength = kCellSize * static_cast<float>(kApronCells);
inline constexpr float kApronHalfWidth = 25.0f;
// Metres past the edge over which the apron's ground eases from the tile's edge heights to
// the road bed.
inline constexpr float kApronGroundBlend = 40.0f;

// The walls that close a tile where no road leads on: along all four edges (open edges keep
// a gap of the apron's width for the main road), round each apron, and along both shores of
// the strait. Concrete, kBorderWallHeight above the highest ground under each 5 m of it, its
// foot kBorderWallFooting below the lowest, kBorderWallThickness thick, inside the tile's
// edge. 2.5 m: higher than a bus's centre of mass, so a vehicle that hits one at speed stops
// rather than vaulting it.
inline constexpr float kBorderWallHeight = 2.5f;
inline constexpr float kBorderWallFooting = 1.5f;
inline constexpr float kBorderWallThickness = 1.0f;
inline constexpr float kBorderWallStep = 5.0f;
// The strait's shore walls stand this far on the land side of each quay's sea edge (local x
// kStraitWestX, kStraitEastX), across the whole tile; where the main road meets a quay they
// leave a gap of a barrier's width (20 m) that the quay's barrier closes until a ferry runs.
inline constexpr float kShoreWallInset = 4.0f;
inline constexpr float kQuayBarrierWidth = 20.0f;

// The closed ends of the world: tile 1's west and tile 8's east. The barriers stand on the
// main road at these x in their tile (metres from its west edge): tile 1's west of the
// town's westmost junction, tile 8's east of its eastmost one (column 44, where a side loop
// rejoins the main road), so no street leads round either. The tile's SensorManager object
// stands so that its barrier's local place (180, 100, 1000) in tile 1 and (1850, 100, 1000)
// in tile 8 lands there.
inline constexpr float kWestBlockerX = 180;
inline constexpr float kEastBlockerX = 2325;
inline constexpr engine::Vec3 kWestBlockerLocal{180, 100, 1000};
inline constexpr engine::Vec3 kEastBlockerLocal{1850, 100, 1000};

// The railway. Each line has one crossing, with its close marker 150 m north of the road and
// its open marker 150 m south, and one train (a locomotive and kTrainCarriages carriages,
// 78 m) shuttling between the line's ends, starting at the north end. The barrier arms take
// 4 s to come down; a train meeting the close marker at its top speed has 140 m to the road
// traffic's stop markers (7 m from the track), 8.75 s at 16 m/s, and a slower one more. At
// the open marker its tail is 62 m past the road.
inline constexpr float kCrossingMarkerDistance = 150.0f;
inline constexpr int kTrainCarriages = 3;
inline constexpr float kTrainSpeed = 16.0f;          // m/s, about 58 km/h
inline constexpr float kTrainAcceleration = 0.5f;    // m/s², speeding up and braking
inline constexpr float kTrainWait = 20.0f;           // s standing at each end

}  // namespace world
