// The "Sample" scene, the engine's test ground (`lintas --scene Sample`), and the asset files
// it names. Its components live in src/sample/, so the game can load it.
#pragma once
#include <filesystem>

// Writes resources/{Meshes,Materials,Textures}/… and scenes/Sample.scene.json under `out`
// (the data folder being built). False, after an error line, when a file cannot be written.
bool WriteSampleScene(const std::filesystem::path& out);
