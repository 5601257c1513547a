// Mesh side files of the world build.
#include "FuzzSupport.h"

#include "engine/app/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Root();
    // Parse is handed a copy exactly as long as the input; a size of 0 gives an empty vector.
    auto mesh = engine::MeshFile::Parse(std::vector<std::uint8_t>(data, data + size), "fuzz.mesh");
    (void)mesh;
    engine::Log::ClearHistory();
    return 0;
}
