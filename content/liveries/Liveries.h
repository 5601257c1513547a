// The vehicle liveries: body textures "Livery/Livery-0" … "Livery/Livery-93", made in code.
// A livery is a bus side laid flat: roof rim at the top, the window band in the upper third,
// the painted body below it with the livery's design, a darker skirt at the bottom. u runs
// along the vehicle, v up the side. Livery 0 is the factory paint: white with a blue band.
//
// The menu's livery grid shows them from one small picture, the thumbnail atlas: livery n at
// column n % kAtlasColumns, row n / kAtlasColumns counted from the top, kThumbSize square.
#pragma once
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <memory>

inline constexpr int kLiveryCount = 94;
inline constexpr int kLiverySize = 512;   // pixels, square

// Livery `n` (0 … kLiveryCount - 1; others are clamped into range), named "Livery-<n>",
// kLiverySize square, rows bottom to top as every Texture. The same bytes on every call.
std::unique_ptr<engine::Texture> MakeLivery(int n);

inline constexpr int kThumbSize = 96;      // pixels, square
inline constexpr int kAtlasColumns = 10;
inline constexpr int kAtlasRows = (kLiveryCount + kAtlasColumns - 1) / kAtlasColumns;
// The atlas's resource path (a PNG under data/resources).
inline constexpr const char* kLiveryAtlasPath = "Textures/Menu/LiveryThumbs";

// Where livery `n`'s thumbnail lies in the atlas, in texture coordinates (x, y, width,
// height; y up from the bottom row, as a RawImage's uvRect takes it).
engine::Vec4 LiveryAtlasRect(int n);

// Writes resources/Livery/Livery-<n>.png for every livery under `dataFolder`, and the
// thumbnail atlas (kLiveryAtlasPath). False, after an error line, when a file cannot be
// written.
bool WriteLiveries(const std::filesystem::path& dataFolder);
