// The eight terrain tile scenes "Terrain 1" … "Terrain 8" (see docs/world.md for what each
// holds): terrain from the generator with the road corridors, cities and harbours flattened,
// the roads of the tile's road grid map, the city, the markers later systems attach to, the
// edge sensors and the tile's data object.
#pragma once
#include <filesystem>

namespace world {

class Assets;

// Writes data/scenes/Terrain <tile>.scene.json (and its side files) into `scenes`; the road
// map files are read from `roads` (content/roads). False, with error lines, on bad input.
bool WriteTile(Assets& assets, int tile, const std::filesystem::path& scenes, const std::filesystem::path& roads);

// The authoring view of one tile's ground (`lintas-world terrain --tile N`): generates the
// terrain as the tile build does (flattening included) and writes it as a grey height-map
// picture with the roads drawn in, printing the height range. False on bad input.
bool PreviewTerrain(int tile, const std::filesystem::path& png, const std::filesystem::path& roads);

}  // namespace world
