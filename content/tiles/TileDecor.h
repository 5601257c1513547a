// The tile's decorations, made once the rest of the tile stands:
//
//   "Hiasan"                       the root (hiasan: decoration)
//     "Papan Kota Barat"           city-name sign at the west end, on the eastbound kerb: its
//                                  front greets the traffic coming in with the tile's city, its
//                                  back names the previous city for the traffic going out
//     "Papan Kota Timur"           the same at the east end, on the westbound kerb
//     "Balai Kota"                 the city hall beside the main road by the city, on a plinth,
//                                  its name board (CityManager) and flag in front
//     "Bendera …"                  flags on poles at the petrol station, the harbours and the
//                                  city hall, each waving through the shared cloth frames
//
// The signs' and the board's texts come from the store when the tile starts (SignManager,
// CityManager), so names the player changed in the menu show on the next drive.
#pragma once
#include "content/roads/RoadMap.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Assets;
class TileGround;

// Frames of the flag cloth in the resources ("Meshes/Props/Flag/Frame-0" …), shared by every
// flag of every tile.
inline constexpr int kFlagFrames = 12;

// Adds the root "Hiasan" to `roots`, placing nothing over a collider already in them.
void BuildDecorations(Assets& assets, int tile, const RoadMap& map, const TileGround& ground,
                      std::vector<engine::GameObject*>& roots);

}  // namespace world
