// The menu scene "Menu" in its first, minimal form: the game's title and one big button that
// starts the drive by loading "Play" in place of the menu.
#pragma once
#include <filesystem>

namespace world {

class Assets;

// Writes data/scenes/Menu.scene.json into `scenes`.
bool WriteMenuScene(Assets& assets, const std::filesystem::path& scenes);

}  // namespace world
