// The world builder and the authoring commands:
//
//   lintas-world build --out DIR [--roads DIR]    every scene, template and asset into DIR
//   lintas-world terrain --tile N [--out FILE]    one tile's ground as a height-map picture
//   lintas-world road-map --tile N --print        one tile's road grid map drawn in text
//   lintas-world gps --tile N [--print]           one tile's navigation graph made by the
//                                                 generator: its size, with --print every
//                                                 node, connection and list
//
// A build is written beside DIR first and renamed at the end, so a failed build never
// leaves half a world behind, and its temporary folder is removed on every failure. DIR must
// be new, empty or a world written before (it holds world-manifest.json): the build replaces
// it whole, so a folder holding anything else, or a file, is refused. The road grid maps are
// read from content/roads of the source tree unless --roads names another folder.
#include "content/ads/Promotions.h"
#include "content/common/Assets.h"
#include "content/common/WorldManifest.h"
#include "content/common/WorldPlan.h"
#include "content/liveries/Liveries.h"
#include "content/navigation/TileGraph.h"
#include "content/play/MenuScene.h"
#include "content/play/PlayScene.h"
#include "content/roads/RoadMap.h"
#include "content/sample/SampleScene.h"
#include "content/sounds/Sounds.h"
#include "content/tiles/Tiles.h"
#include "content/traffic/Traffic.h"
#include "content/vehicles/Vehicles.h"
#include "engine/app/MainLoop.h"
#include "engine/app/Paths.h"
#include "engine/resources/Resources.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoads = LINTAS_CONTENT_DIR "/roads";
// Marks the folder a build writes into before it becomes the world. A folder beside the
// world that carries it is a leftover of a build that was interrupted, and may go.
constexpr const char* kStagingMarker = ".lintas-world-staging";

// Every file below `root`, as paths relative to it.
std::set<std::string> FilesBelow(const fs::path& root) {
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file()) out.insert(fs::relative(it->path(), root).generic_string());
    }
    return out;
}

// The tiles are the slow part of a build. A tile whose inputs (this builder and the tile's
// road map) are the ones the previous world was built from, and whose files there are still
// the ones written, is copied from it instead of being made again. The builder writes the
// same bytes for the same inputs, so a copy equals a rebuild.
bool CopyTile(const fs::path& from, const fs::path& to, const world::TileRecord& record) {
    std::error_code ec;
    for (const world::WorldFile& f : record.files) {
        if (fs::exists(to / f.path)) continue;   // shared files another tile brought already
        fs::create_directories((to / f.path).parent_path(), ec);
        fs::copy_file(from / f.path, to / f.path, ec);
        if (ec) return false;
    }
    return true;
}

bool WriteWorld(const fs::path& staging, const fs::path& out, const fs::path& roads) {
    engine::Paths::SetDataDir(staging);
    world::Assets assets(staging / "resources");
    const fs::path scenes = staging / "scenes";
    bool ok = WriteSampleScene(staging) && WriteLiveries(staging) && WriteSounds(staging);
    ok = ok && world::WriteVehicles(assets) && world::WriteTraffic(assets);

    const std::string builder = world::HashFile("/proc/self/exe");
    const std::map<int, world::TileRecord> previous = world::ReadManifest(out);
    std::map<int, world::TileRecord> tiles;
    for (int tile = 1; ok && tile <= world::kTiles; ++tile) {
        world::TileRecord record;
        record.key = world::HashFile(world::RoadMapFile(tile, roads), builder);
        auto old = previous.find(tile);
        std::string damage;
        const bool same = old != previous.end() && old->second.key == record.key;
        if (same && world::TileIntact(out, old->second, damage) && CopyTile(out, staging, old->second)) {
            std::printf("lintas-world: tile %d unchanged\n", tile);
            record.files = old->second.files;
        } else {
            if (!damage.empty()) std::printf("lintas-world: tile %d is made again: %s\n", tile, damage.c_str());
            std::printf("lintas-world: tile %d\n", tile);
            std::fflush(stdout);
            const std::set<std::string> before = FilesBelow(staging);
            ok = world::WriteTile(assets, tile, scenes, roads);
            for (const std::string& f : FilesBelow(staging)) {
                if (!before.contains(f)) record.files.push_back(world::RecordFile(staging, f));
            }
        }
        tiles[tile] = std::move(record);
    }
    ok = ok && world::WritePromotions(assets);
    ok = ok && world::WritePlayScene(assets, scenes) && world::WriteMenuScene(assets, scenes);
    engine::MainLoop::Shutdown();
    ok = ok && assets.ok() && world::WriteManifest(staging, builder, tiles);
    return ok;
}

// The folder "--out" names, absolute and without a trailing separator: "data/" and "." name
// the folder itself, so the build's own folders go beside it, not into it. Empty, after a
// message, when the build must not replace what is there: a file, or a folder that holds
// something other than a world.
fs::path OutFolder(const std::string& argument) {
    if (argument.empty()) {
        std::fprintf(stderr, "lintas-world: --out needs a folder\n");
        return {};
    }
    std::error_code ec;
    fs::path out = fs::absolute(argument, ec).lexically_normal();
    if (!ec && !out.has_filename()) out = out.parent_path();  // "/a/b/" -> "/a/b"
    // A link is followed: the world goes where it points, and the link stays.
    std::error_code absent;  // a path that does not exist yet is no error
    if (!ec && fs::is_symlink(fs::symlink_status(out, absent))) out = fs::canonical(out, ec);
    if (ec) {
        std::fprintf(stderr, "lintas-world: cannot use \"%s\" as the world folder: %s\n", argument.c_str(), ec.message().c_str());
        return {};
    }
    if (out == out.root_path()) {
        std::fprintf(stderr, "lintas-world: the world cannot replace %s; give a folder of its own\n", out.c_str());
        return {};
    }
    const fs::file_status status = fs::status(out, ec);
    if (!fs::exists(status)) return out;
    if (!fs::is_directory(status)) {
        std::fprintf(stderr, "lintas-world: %s is a file, not a folder; nothing was written (the world goes into a new or empty folder)\n", out.c_str());
        return {};
    }
    if (!fs::is_empty(out, ec) && !fs::is_regular_file(out / world::kManifestFile, ec)) {
        std::fprintf(stderr,
                     "lintas-world: %s holds files but no world (no %s); nothing was written. Give a new or empty "
                     "folder, or the folder of a world to build again\n",
                     out.c_str(), world::kManifestFile);
        return {};
    }
    return out;
}

// The first of out+suffix, out+suffix+"-2", ... that is free. With `reclaim`, a folder there
// that carries the staging marker is taken as free and emptied (an interrupted build left it);
// anything else is never touched.
fs::path FreeSibling(const fs::path& out, const std::string& suffix, bool reclaim) {
    std::error_code ec;
    for (int n = 1;; ++n) {
        fs::path candidate = out;
        candidate += suffix + (n == 1 ? std::string() : "-" + std::to_string(n));
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
        if (reclaim && fs::is_directory(fs::symlink_status(candidate, ec)) && fs::exists(candidate / kStagingMarker, ec)) {
            fs::remove_all(candidate, ec);
            if (!ec) return candidate;
        }
    }
}

// Removes the staging folder on every way out of a build that did not finish.
struct StagingGuard {
    fs::path folder;
    ~StagingGuard() {
        std::error_code ec;
        if (!folder.empty()) fs::remove_all(folder, ec);
    }
};

int Build(const std::string& argument, const fs::path& roads) {
    const fs::path out = OutFolder(argument);
    if (out.empty()) return 1;
    StagingGuard guard{FreeSibling(out, ".building", true)};
    const fs::path& staging = guard.folder;
    std::error_code ec;
    fs::create_directories(staging / "scenes", ec);
    if (!ec) fs::create_directories(staging / "resources", ec);
    if (!ec) std::ofstream(staging / kStagingMarker).put('\n');
    if (ec || !fs::exists(staging / kStagingMarker)) {
        std::fprintf(stderr, "lintas-world: cannot create %s: %s\n", staging.c_str(), ec ? ec.message().c_str() : "cannot write in it");
        return 1;
    }
    bool written = false;
    try {
        written = WriteWorld(staging, out, roads);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lintas-world: %s\n", e.what());
    }
    if (!written) {
        std::fprintf(stderr, "lintas-world: the world was not written (see the errors above); %s is unchanged\n", out.c_str());
        return 1;
    }

    // The previous world steps aside under a free name, the new one takes its place, and only
    // then is the previous one removed: a failure in between leaves the previous world whole.
    fs::remove(staging / kStagingMarker, ec);
    fs::path old;
    if (fs::exists(fs::symlink_status(out, ec))) {
        old = FreeSibling(out, ".old", false);
        fs::rename(out, old, ec);
        if (ec) {
            std::fprintf(stderr, "lintas-world: cannot move the previous world in %s aside: %s; it is unchanged\n", out.c_str(), ec.message().c_str());
            return 1;
        }
    }
    fs::rename(staging, out, ec);
    if (ec) {
        std::fprintf(stderr, "lintas-world: cannot move the world into %s: %s\n", out.c_str(), ec.message().c_str());
        std::error_code back;
        if (!old.empty()) fs::rename(old, out, back);
        if (back) std::fprintf(stderr, "lintas-world: the previous world is in %s\n", old.c_str());
        return 1;
    }
    guard.folder.clear();
    if (!old.empty()) {
        fs::remove_all(old, ec);
        if (ec) std::fprintf(stderr, "lintas-world: warning: cannot remove the previous world in %s: %s\n", old.c_str(), ec.message().c_str());
    }
    std::printf("lintas-world: world written to %s\n", out.c_str());
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: lintas-world build --out DIR [--roads DIR]\n"
                 "       lintas-world terrain --tile N [--out FILE.png] [--roads DIR]\n"
                 "       lintas-world road-map --tile N --print [--roads DIR]\n"
                 "       lintas-world gps --tile N [--print] [--roads DIR]\n");
    return 2;
}

// The tile number of "--tile N", or 0 with a message.
int TileArgument(const std::map<std::string, std::string>& options) {
    auto it = options.find("--tile");
    if (it == options.end()) {
        std::fprintf(stderr, "lintas-world: --tile N is needed (1 to %d)\n", world::kTiles);
        return 0;
    }
    char* end = nullptr;
    const long n = std::strtol(it->second.c_str(), &end, 10);
    if (end == it->second.c_str() || *end != '\0' || n < 1 || n > world::kTiles) {
        std::fprintf(stderr, "lintas-world: --tile takes a number from 1 to %d, not \"%s\"\n", world::kTiles, it->second.c_str());
        return 0;
    }
    return static_cast<int>(n);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string_view command = argv[1];
    std::map<std::string, std::string> options;
    for (int i = 2; i < argc; ++i) {
        const std::string key = argv[i];
        if (key == "--print") {
            options[key] = "1";
        } else if ((key == "--out" || key == "--tile" || key == "--roads") && i + 1 < argc) {
            options[key] = argv[++i];
        } else {
            std::fprintf(stderr, "lintas-world: unknown argument \"%s\"\n", key.c_str());
            return Usage();
        }
    }
    const fs::path roads = options.contains("--roads") ? fs::path(options["--roads"]) : kSourceRoads;

    if (command == "build") {
        if (!options.contains("--out")) return Usage();
        return Build(options["--out"], roads);
    }
    if (command == "terrain") {
        const int tile = TileArgument(options);
        if (!tile) return 2;
        const fs::path png = options.contains("--out") ? fs::path(options["--out"]) : fs::path("terrain-" + std::to_string(tile) + ".png");
        const bool ok = world::PreviewTerrain(tile, png, roads);
        engine::MainLoop::Shutdown();
        if (ok) std::printf("lintas-world: tile %d's ground written to %s\n", tile, png.c_str());
        return ok ? 0 : 1;
    }
    if (command == "road-map") {
        const int tile = TileArgument(options);
        if (!tile || !options.contains("--print")) return tile ? Usage() : 2;
        world::RoadMap map;
        std::string error;
        if (!world::ReadRoadMap(world::RoadMapFile(tile, roads), tile, map, error)) {
            std::fprintf(stderr, "lintas-world: %s\n", error.c_str());
            return 1;
        }
        std::fputs(world::PrintRoadMap(map).c_str(), stdout);
        return 0;
    }
    if (command == "gps") {
        const int tile = TileArgument(options);
        if (!tile) return 2;
        const bool ok = world::ReportTileGraph(tile, roads, options.contains("--print"));
        engine::MainLoop::Shutdown();
        return ok ? 0 : 1;
    }
    return Usage();
}
