// For tests that play on the world the build wrote: its data folder and the tiles' scene names.
#pragma once
#include <filesystem>
#include <string>

namespace test {

inline const std::filesystem::path kBuiltData = std::filesystem::path(LINTAS_BINARY_DIR) / "data";

// The scene name of tile 1..8: "Terrain 1" …
inline std::string TileName(int tile) { return "Terrain " + std::to_string(tile); }

}  // namespace test
