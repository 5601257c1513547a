// Mesh side files of the world build.
#include "FuzzSupport.h"

#include "engine/app/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteInput("data/resources/fuzz.mesh", data, size);
    auto mesh = engine::MeshFile::Read(file);
    (void)mesh;
    engine::Log::ClearHistory();
    return 0;
}
