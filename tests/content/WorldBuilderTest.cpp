// The world builder as the build runs it: every livery and sound lands in the data folder,
// what the game reads back is what the content code made, and a rebuild makes again only
// what changed.
#include "content/liveries/Liveries.h"
#include "content/sounds/Sounds.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) out.insert(entry.path().filename().string());
    return out;
}

}  // namespace

TEST(WorldBuilder, WritesEveryLiveryAndSound) {
    const fs::path root = test::MakeTempDir("lintas-world");
    const fs::path data = root / "data";
    const std::string command = std::string("\"") + LINTAS_BINARY_DIR + "/app/lintas-world\" build --out \"" + data.string() + "\" > \"" +
                                (root / "log.txt").string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::set<std::string> liveries;
    for (int n = 0; n < kLiveryCount; ++n) liveries.insert("Livery-" + std::to_string(n) + ".png");
    EXPECT_EQ(FilesIn(data / "resources" / "Livery"), liveries);
    EXPECT_EQ(liveries.size(), 94u);

    std::set<std::string> sounds;
    for (std::string_view name : SoundNames()) sounds.insert(std::string(name) + ".wav");
    EXPECT_EQ(FilesIn(data / "resources" / "Sounds"), sounds);
    EXPECT_EQ(sounds.size(), 14u);

    // The picture files hold the textures the game gets from MakeLivery, the right way up.
    for (int n : {0, 38, 93}) {
        SCOPED_TRACE(n);
        const auto loaded = engine::Texture::Load(data / "resources" / "Livery" / ("Livery-" + std::to_string(n) + ".png"));
        ASSERT_FALSE(loaded->isPlaceholder);
        EXPECT_EQ(loaded->pixels(), MakeLivery(n)->pixels());
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}

// The build's own world (build/data) holds the manifest of what each tile was made from. A
// rebuild after one road map changed makes that tile again and copies the other seven, and
// the copies are what a full build would have written.
TEST(WorldBuilder, ARebuildRemakesOnlyTheTileWhoseRoadMapChanged) {
    const fs::path built = fs::path(LINTAS_BINARY_DIR) / "data";
    if (!fs::exists(built / "world-manifest.json")) GTEST_SKIP() << "no built world in " << built.string();
    const fs::path root = test::MakeTempDir("lintas-world-again");
    const fs::path data = root / "data", roads = root / "roads";
    fs::copy(built, data, fs::copy_options::recursive);
    fs::copy(fs::path(LINTAS_SOURCE_DIR) / "content" / "roads", roads, fs::copy_options::recursive);
    {
        // A comment changes the file, not the map: tile 3 must come out the same.
        std::ofstream edit(roads / "Terrain-3.xml", std::ios::app);
        edit << "<!-- edited by an author -->\n";
    }
    const fs::path log = root / "log.txt";
    const std::string command = std::string("\"") + LINTAS_BINARY_DIR + "/app/lintas-world\" build --out \"" + data.string() +
                                "\" --roads \"" + roads.string() + "\" > \"" + log.string() + "\" 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);

    std::ifstream in(log);
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.insert(line);
    for (int tile = 1; tile <= 8; ++tile) {
        SCOPED_TRACE(tile);
        const std::string made = "lintas-world: tile " + std::to_string(tile);
        EXPECT_EQ(lines.contains(made), tile == 3);
        EXPECT_EQ(lines.contains(made + " unchanged"), tile != 3);
    }
    // Every scene and side file as the full build wrote it.
    for (const auto& entry : fs::directory_iterator(built / "scenes")) {
        SCOPED_TRACE(entry.path().filename().string());
        const fs::path again = data / "scenes" / entry.path().filename();
        ASSERT_TRUE(fs::exists(again));
        EXPECT_EQ(fs::file_size(again), fs::file_size(entry.path()));
        std::ifstream a(entry.path(), std::ios::binary), b(again, std::ios::binary);
        EXPECT_TRUE(std::equal(std::istreambuf_iterator<char>(a), {}, std::istreambuf_iterator<char>(b)));
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
