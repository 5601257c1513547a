// The menu scene "Menu": the garage with the vehicle on show, the customisation panel
// (livery, body kits, camber), the route map, the settings, the start-up splash and the
// privacy consent, and the way into the drive. The parts are built in content/play/menu_*.cpp
// (see menu_parts.h).
#pragma once
#include <filesystem>

namespace world {

class Assets;

// Writes data/scenes/Menu.scene.json into `scenes`.
bool WriteMenuScene(Assets& assets, const std::filesystem::path& scenes);

}  // namespace world
