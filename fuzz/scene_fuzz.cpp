// Scene and template files: read and check, then build the scene headless and run a few
// frames, so the components' creation, start and frame hooks see what the file set.
#include "FuzzSupport.h"

#include "engine/app/Log.h"
#include "engine/app/MainLoop.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = fuzz::Root() / "data/scenes/Fuzz.scene.json";
    std::string error;
    auto read = engine::SceneReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), file, error);
    if (read) {
        engine::Scene& scene = engine::SceneManager::CreateScene("Fuzz");
        engine::SceneReader::BuildNow(std::move(read), &scene, true);
        engine::MainLoop::RunFrames(3);
    }
    engine::MainLoop::Shutdown();
    engine::Log::ClearHistory();
    return 0;
}
