// The world builder as the build runs it: every livery and sound lands in the data folder,
// and what the game reads back is what the content code made.
#include "content/liveries/Liveries.h"
#include "content/sounds/Sounds.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdlib>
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
