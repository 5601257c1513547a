// The tile streaming's parts of a tile scene, added to the objects the tile builder made
// (TileEdges) before the tile is written:
//
//   "Terrain N Data"     TeleportData, filled by its generateTeleport from the children
//                        "CraneTeleport", "Teleport1" … "Teleport4", "CinematicFolder";
//                        the rescue and entry points carry a TeleportPoint
//   "SensorManager"      SensorManager: Sensor1 = "Sensor Backward", Sensor2 = "Sensor
//                        Forward", Blocker = the barrier template "Markers/Blocker"
//   "Sensor Backward"    SceneLoader with `before` and `sensorID` of BackwardSensor(N)
//   "Sensor Forward"     SceneLoader with ForwardSensor(N)
//
// The barrier of tiles 1 and 8 is made by the SensorManager when the tile starts, under
// itself at the local place (180, 100, 1000) or (1850, 100, 1000); TileEdges stands the
// SensorManager at (west edge x, road height − 100, main road z − 1000), so that place is
// on the main road (x 180 in tile 1, x 23325 in tile 8). A barrier the builder placed
// there itself is removed: the one made on start takes its place.
#pragma once
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Assets;

// The barrier template "Markers/Blocker": the props' Barrier across a road running along x,
// its foot at the template's origin. Written on first use in a build, then read back.
engine::GameObject* BlockerTemplate(Assets& assets);

// Adds the components above to the tile's root objects (the data object and the sensor
// manager among them). False, with an error line naming the tile and what is missing, when
// an object is not there; the build then fails through assets.fail().
bool AttachStreaming(Assets& assets, const std::vector<engine::GameObject*>& roots, int tile);

}  // namespace world
