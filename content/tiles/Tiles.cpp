// Placeholder until the tile builder lands.
#include "content/tiles/Tiles.h"

namespace world {

bool WriteTile(Assets&, int, const std::filesystem::path&, const std::filesystem::path&) { return true; }

bool PreviewTerrain(int, const std::filesystem::path&, const std::filesystem::path&) { return false; }

}  // namespace world
