// The vehicle liveries: body textures "Livery/Livery-0" … "Livery/Livery-93", made in code.
// A livery is a bus side laid flat: roof rim at the top, the window band in the upper third,
// the painted body below it with the livery's design, a darker skirt at the bottom. u runs
// along the vehicle, v up the side. Livery 0 is the factory paint: white with a blue band.
#pragma once
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>

inline constexpr int kLiveryCount = 94;
inline constexpr int kLiverySize = 512;   // pixels, square

// Livery `n` (0 … kLiveryCount - 1; others are clamped into range), named "Livery-<n>",
// kLiverySize square, rows bottom to top as every Texture. The same bytes on every call.
std::unique_ptr<engine::Texture> MakeLivery(int n);

// Writes resources/Livery/Livery-<n>.png for every livery under `dataFolder`. False, after an
// error line, when a file cannot be written.
bool WriteLiveries(const std::filesystem::path& dataFolder);
