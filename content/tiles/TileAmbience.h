// The life along a tile's roads: people walking the city's pavements, cyclists on the main
// road's shoulders out in the country, and cattle and goats by the rice fields, grazing or
// led along the field's edge. Everything hangs under one root "Ambience" at the world
// origin (positions are world positions); the ways they walk are its children "Jalan …",
// points the walkers' followers go round. The animation states are kept once per look under
// the inactive child "Gerak" and played by every walker of that look.
//
//   roots.push_back(&BuildAmbience(assets, tile, map, ground));   // once the ground is final
#pragma once
#include "content/roads/RoadMap.h"

namespace engine {
class GameObject;
}

namespace world {

class Assets;
class TileGround;

engine::GameObject& BuildAmbience(Assets& assets, int tile, const RoadMap& map, const TileGround& ground);

}  // namespace world
