// Pictures the player picks from their own files (a livery), from a file as the game reads
// them: resolved, header checked, decoded and scaled.
#include "FuzzSupport.h"

#include "engine/app/Log.h"
#include "engine/files/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Root();
    const auto file = fuzz::WriteInput("Pictures/pick.png", data, size);
    const engine::PictureRead read = engine::PictureFile::Read(file);
    if (read) (void)read.picture->rgba.size();
    engine::Log::ClearHistory();
    return 0;
}
