/*
 * Runs the include checker over two trees: the real sources, where it must find no upward include,
 * and a small planted tree whose upward includes are known beforehand. The planted tree matters as
 * much as the real one, since a checker that found nothing anywhere would pass the first test.
 */
#include "layering/IncludeLayers.h"

#include "support/World.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, closed at the end of its statement, so the text is on disk before the
// checker reads it.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

}  // namespace

TEST(IncludeLayers, TheCodeIncludesOnlyDownward) {
    const auto violations = layering::UpwardIncludes(LINTAS_SOURCE_DIR);
    for (const auto& v : violations) ADD_FAILURE() << v.message;
    EXPECT_TRUE(violations.empty());
}

// A small tree with one include of each kind: only the upward ones are reported, and the
// name allowed for the camera does not excuse the same include elsewhere.
TEST(IncludeLayers, APlantedUpwardIncludeIsReportedWithItsLine) {
    const fs::path root = test::MakeTempDir("lintas-layers");
    Write(root / "src/engine/app/Clock.cpp", "#include \"engine/app/Log.h\"\n#include \"core/GameManager.h\"\n");
    Write(root / "src/vehicle/Horn.cpp", "#include \"core/StoreKeys.h\"\n#include \"vehicle/Horn.h\"\n\n#include \"core/GameManager.h\"\n");
    Write(root / "src/cameras/camera_cinematic.cpp", "#include \"core/GameManager.h\"\n");
    Write(root / "src/cameras/Orbit.cpp", "#include \"core/GameManager.h\"\n");
    Write(root / "src/core/frame_loop.cpp", "#include \"trips/Fuel.h\"\n#include \"content/play/PlayScene.h\"\n");
    Write(root / "content/tiles/Tiles.cpp", "#include \"core/SceneLoader.h\"\n#include \"content/common/Assets.h\"\n");
    Write(root / "app/lintas/main.cpp", "#include \"content/tiles/Tiles.h\"\n");

    std::vector<std::string> found;
    for (const auto& v : layering::UpwardIncludes(root)) found.push_back(v.file + ":" + std::to_string(v.line) + " " + v.included);
    // The order of a directory walk is not fixed, so the finds are sorted before they are
    // compared.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{
                         "src/cameras/Orbit.cpp:1 core/GameManager.h",
                         "src/core/frame_loop.cpp:2 content/play/PlayScene.h",
                         "src/engine/app/Clock.cpp:2 core/GameManager.h",
                         "src/vehicle/Horn.cpp:4 core/GameManager.h",
                     }));
    fs::remove_all(root);
}
