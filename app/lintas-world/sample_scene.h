// The sample scene that `make run` shows, and the asset files it names.
#pragma once
#include <filesystem>

// Writes resources/{Meshes,Materials,Textures}/… and scenes/Sample.scene.json under `out`
// (the data folder being built). False, after an error line, when a file cannot be written.
bool WriteSampleScene(const std::filesystem::path& out);
