// Road grid map files (XML), as the world builder reads them.
#include "FuzzSupport.h"

#include "engine/app/Log.h"
#include "content/roads/RoadMap.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::WriteInput("data/Terrain-1.xml", data, size);
    world::RoadMap map;
    std::string error;
    world::ReadRoadMap(file, 1, map, error);
    engine::Log::ClearHistory();
    return 0;
}
