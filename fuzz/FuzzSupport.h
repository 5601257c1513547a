// What the fuzz targets share: a private data and user folder for the run, and writing one
// input to a file there (the readers under test take paths, as the game does).
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace fuzz {

// The run's own folder (made once, removed at exit): data/ and user/ below it, with the
// engine's data and user folders pointed there and the engine headless and silent.
const std::filesystem::path& Root();

// Writes the input to `relative` under Root() (folders made as needed) and returns its path.
std::filesystem::path WriteInput(const std::filesystem::path& relative, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
