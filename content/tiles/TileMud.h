// Tile 1's mud hole: soft ground beside the main road east of the city that takes ruts, and
// the winch's anchor post at its far side.
//
// The mud is a small terrain of its own (16 × 12 m, 0.125 m between height samples, a
// TerrainDeformer on it) lying a hand's breadth above the tile's ground, its rim sunk just
// into it: the tile's ground is far too coarse (2.9 m between samples) to show a tyre's rut.
// Its splat layers are wet mud (0) and the darker track (1) the wheels paint. The post
// ("Tambatan", tag "WinchAnchor") stands 2 m beyond the far edge, its hook point 0.7 m up.
//
// The spot is the first one along the main road's south side, from the city's east edge on,
// where the ground is level, off every road bed and clear of every collider (trees, houses,
// places).
#pragma once
#include <string>

namespace engine {
class GameObject;
}

namespace world {

class Assets;
class TileGround;

inline constexpr int kMudTile = 1;

// The root "Lumpur" (mud) with the patch and the post, or null in other tiles (and, with an
// error line, when tile 1 has no clear spot).
engine::GameObject* BuildMudPatch(Assets& assets, const TileGround& ground, int tile);

}  // namespace world
