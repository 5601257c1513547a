// The driving scene "Play": the drive controller on the object tagged "GameController", the
// eight spawn points, the vehicle list, the main camera with its rig, and the HUD.
#pragma once
#include "engine/ui/UiRect.h"

#include <filesystem>

namespace world {

class Assets;

// The middle of the driving HUD that holds no control, gauge or lamp, in reference pixels
// from the bottom-left corner (1280 x 720): the chase camera shows the vehicle there and the
// driver's seat the turning cab wheel.
inline const engine::Rect kClearCentre{{490, 0}, {790, 440}};

// Writes data/scenes/Play.scene.json into `scenes`. The vehicle templates must be written first.
bool WritePlayScene(Assets& assets, const std::filesystem::path& scenes);

}  // namespace world
