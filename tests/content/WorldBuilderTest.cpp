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
#include <string_view>
#include <sys/wait.h>
#include <string>

namespace fs = std::filesystem;

namespace {

std::set<std::string> FilesIn(const fs::path& folder) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) out.insert(entry.path().filename().string());
    return out;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
}

// Runs "lintas-world build <arguments>" in `folder`, output into `log`; the exit code.
int Build(const std::string& arguments, const fs::path& folder, const fs::path& log) {
    const std::string command = "cd \"" + folder.string() + "\" && \"" + LINTAS_BINARY_DIR + "/app/lintas-world\" build " +
                                arguments + " > \"" + log.string() + "\" 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The lines of a build log.
std::set<std::string> LinesOf(const fs::path& log) {
    std::ifstream in(log);
    std::set<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.insert(line);
    return lines;
}

// A copy of the build's own world (build/data) in a fresh folder, or empty when there is none.
fs::path CopyOfBuiltWorld(const fs::path& root) {
    const fs::path built = fs::path(LINTAS_BINARY_DIR) / "data";
    if (!fs::exists(built / "world-manifest.json")) return {};
    fs::copy(built, root / "data", fs::copy_options::recursive);
    return root / "data";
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

// The build replaces its out folder whole, so it refuses one that holds something else, and
// a build that stops part way leaves nothing behind: no half world, no temporary folder.
TEST(WorldBuilder, RefusesAnOutFolderThatIsNotAWorldAndCleansUpAFailedBuild) {
    struct Case {
        const char* name;
        std::string (*make)(const fs::path& root);  // what is there before; the --out argument
        const char* message;                       // part of what the build says
    };
    const Case cases[] = {
        {"a folder of other files",
         [](const fs::path& root) {
             fs::create_directory(root / "build");
             WriteText(root / "build" / "notes.txt", "my notes");
             return std::string("build");
         },
         "no world-manifest.json"},
        {"the same with a trailing slash",
         [](const fs::path& root) {
             fs::create_directory(root / "build");
             WriteText(root / "build" / "notes.txt", "my notes");
             return std::string("build/");
         },
         "no world-manifest.json"},
        {"the current folder holding other files",
         [](const fs::path& root) {
             WriteText(root / "notes.txt", "my notes");
             return std::string(".");
         },
         "no world-manifest.json"},
        {"a regular file",
         [](const fs::path& root) {
             WriteText(root / "data", "my notes");
             return std::string("data");
         },
         "is a file, not a folder"},
        {"a build that fails at the first tile",
         [](const fs::path& root) {
             fs::copy(fs::path(LINTAS_SOURCE_DIR) / "content" / "roads", root / "roads");
             WriteText(root / "roads" / "Terrain-1.xml", "not a road map");
             return std::string("data/ --roads roads");
         },
         "the world was not written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path root = test::MakeTempDir("lintas-world-out");
        const fs::path log = fs::temp_directory_path() / (root.filename().string() + ".log");
        const std::string out = c.make(root);
        const std::set<std::string> before = FilesIn(root);
        const std::string notes = fs::exists(root / "build") ? ReadText(root / "build" / "notes.txt") : "";

        EXPECT_NE(Build("--out " + out, root, log), 0);
        EXPECT_NE(ReadText(log).find(c.message), std::string::npos) << ReadText(log);
        // Nothing was added beside or into what was there, and nothing was taken.
        EXPECT_EQ(FilesIn(root), before);
        if (fs::exists(root / "build")) {
            EXPECT_EQ(FilesIn(root / "build"), std::set<std::string>{"notes.txt"});
            EXPECT_EQ(ReadText(root / "build" / "notes.txt"), notes);
        }
        if (fs::is_regular_file(root / "data")) {
            EXPECT_EQ(ReadText(root / "data"), "my notes");
        }
        if (fs::exists(root / "notes.txt")) {
            EXPECT_EQ(ReadText(root / "notes.txt"), "my notes");
        }
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::remove(log, ec);
    }
}

// "data/" and "." name the world folder itself. Folders beside it that merely share the
// build's temporary names belong to someone else and are left alone.
TEST(WorldBuilder, RebuildsAWorldNamedWithATrailingSlashOrAsTheCurrentFolder) {
    const fs::path root = test::MakeTempDir("lintas-world-names");
    const fs::path data = CopyOfBuiltWorld(root);
    if (data.empty()) GTEST_SKIP() << "no built world in " << LINTAS_BINARY_DIR << "/data";
    for (const char* sibling : {"data.old", "data.building"}) {
        fs::create_directory(root / sibling);
        WriteText(root / sibling / "keep.txt", sibling);
    }
    const fs::path log = root / "log.txt";

    ASSERT_EQ(Build("--out data/", root, log), 0) << ReadText(log);
    EXPECT_TRUE(LinesOf(log).contains("lintas-world: world written to " + data.string())) << ReadText(log);
    ASSERT_EQ(Build("--out .", data, log), 0) << ReadText(log);
    EXPECT_TRUE(LinesOf(log).contains("lintas-world: world written to " + data.string())) << ReadText(log);

    EXPECT_EQ(FilesIn(root), (std::set<std::string>{"data", "data.old", "data.building", "log.txt"}));
    for (const char* sibling : {"data.old", "data.building"}) EXPECT_EQ(ReadText(root / sibling / "keep.txt"), sibling);
    EXPECT_TRUE(fs::exists(data / "world-manifest.json"));
    EXPECT_TRUE(fs::exists(data / "scenes" / "Terrain 8.scene.json"));
    std::error_code ec;
    fs::remove_all(root, ec);
}

// A tile file cut short or changed in place is noticed by its recorded size or hash, and the
// tile is made again instead of copied.
TEST(WorldBuilder, ARebuildRemakesATileWhoseFilesWereDamaged) {
    const fs::path root = test::MakeTempDir("lintas-world-damaged");
    const fs::path data = CopyOfBuiltWorld(root);
    if (data.empty()) GTEST_SKIP() << "no built world in " << LINTAS_BINARY_DIR << "/data";
    const fs::path built = fs::path(LINTAS_BINARY_DIR) / "data";
    const fs::path cut = data / "scenes" / "Terrain 3.scene.json.1.bin";
    fs::resize_file(cut, fs::file_size(cut) / 2);
    const fs::path edited = data / "scenes" / "Terrain 5.scene.json";
    {
        // Same size, one byte different.
        std::fstream f(edited, std::ios::binary | std::ios::in | std::ios::out);
        f.seekg(100);
        const char c = static_cast<char>(f.get());
        f.seekp(100);
        f.put(static_cast<char>(c ^ 1));
    }
    const fs::path log = root / "log.txt";
    ASSERT_EQ(Build("--out data", root, log), 0) << ReadText(log);

    const std::set<std::string> lines = LinesOf(log);
    for (int tile = 1; tile <= 8; ++tile) {
        SCOPED_TRACE(tile);
        const std::string made = "lintas-world: tile " + std::to_string(tile);
        EXPECT_EQ(lines.contains(made), tile == 3 || tile == 5);
        EXPECT_EQ(lines.contains(made + " unchanged"), tile != 3 && tile != 5);
    }
    for (const fs::path& file : {cut, edited}) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(ReadText(file), ReadText(built / "scenes" / file.filename()));
    }
    std::error_code ec;
    fs::remove_all(root, ec);
}
