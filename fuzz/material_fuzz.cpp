// Material files of the world build.
#include "FuzzSupport.h"

#include "engine/app/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Called for its side effects: the first call points the engine at the scratch folders and
    // turns log echo off before anything is parsed.
    fuzz::Root();
    auto material = engine::MaterialFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.material.json");
    (void)material;
    engine::Log::ClearHistory();
    return 0;
}
