// The driving scene "Play": the drive controller on the object tagged "GameController", the
// eight spawn points, the vehicle list, the main camera with its rig, and the HUD.
#pragma once
#include <filesystem>

namespace world {

class Assets;

// Writes data/scenes/Play.scene.json into `scenes`. The vehicle templates must be written first.
bool WritePlayScene(Assets& assets, const std::filesystem::path& scenes);

}  // namespace world
