// The tile's street lamps for the day-night cycle: every lamp post's own light is switched
// off for good and its head marked (LampuJalan), so the driving scene's few street lights
// hang under the heads nearest the vehicle after dark. The lamps' lenses, seen from the road,
// are one mesh for the whole tile drawn with the posts' shared glow material, the one the
// cycle switches: every lamp of the tile lights up in one draw.
#pragma once
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Assets;

// Marks the head ("Lampu") of each "StreetLamp" object under the roots and returns the new
// root holding the lenses of tile `tile` (null when the tile has no street lamps).
engine::GameObject* MarkStreetLamps(Assets& assets, int tile, const std::vector<engine::GameObject*>& roots);

}  // namespace world
