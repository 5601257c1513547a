// The tile's street lamps for the day-night cycle: every lamp post's own light is switched
// off for good and its head marked (LampuJalan), so the driving scene's few street lights
// hang under the heads nearest the vehicle after dark, and the posts' shared glow material
// is the one the cycle switches.
#pragma once
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

// Under every root, each "StreetLamp" object's child "Lampu" (the head). Returns the number
// of heads marked.
int MarkStreetLamps(const std::vector<engine::GameObject*>& roots);

}  // namespace world
