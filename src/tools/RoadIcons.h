// The grid map editor's road-piece icons, drawn in code and registered as built-in
// resources "Icon/Road_<code>": the code lists the cell sides the piece joins, numbered as
// the road maps and their pieces number them (content/roads/RoadMap.h), so an icon shows its
// piece the way the piece lies in the tile.
//
// Sides, on the picture as on the grid seen from above (+x to the right, +z up, so rows,
// which run along -z, go down the picture):
//
//           2 (top, north, +z: row j - 1)
//   1 (left, west, -x: column i - 1)   3 (right, east, +x: column i + 1)
//           4 (bottom, south, -z: row j + 1)
//
// "Road_13" is the straight piece along x (west to east), "Road_24" the one along z,
// "Road_12" the turn from west to north, "Road_1234" the crossing; "Road_0" is plain grass
// (an empty cell).
#pragma once
#include "engine/render/Texture.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace RoadIcons {

// The code of each icon id (TextureManager's ids 0..11).
inline constexpr std::array<std::string_view, 12> kCodes = {"0",  "13",  "24",  "12",  "23",  "34",
                                                            "14", "123", "234", "134", "124", "1234"};

inline constexpr int kSize = 64;   // pixels per side

// "Icon/Road_" followed by the code.
std::string PathOf(std::string_view code);

// The picture for a code: grey road strips from the centre to each named side on grass.
std::unique_ptr<engine::Texture> Make(std::string_view code);

// Registers each of the twelve icons that no resource holds yet: a picture registered
// earlier or shipped in the data folder under the same path wins. Calling it again does nothing.
void RegisterAll();

}  // namespace RoadIcons
