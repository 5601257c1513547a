// The world builder and the authoring commands:
//
//   lintas-world build --out DIR [--roads DIR]    every scene, template and asset into DIR
//   lintas-world terrain --tile N [--out FILE]    one tile's ground as a height-map picture
//   lintas-world road-map --tile N --print        one tile's road grid map drawn in text
//
// A build is written beside DIR first and renamed at the end, so a failed build never
// leaves half a world behind. The road grid maps are read from content/roads of the source
// tree unless --roads names another folder.
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/liveries/Liveries.h"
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

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSourceRoads = LINTAS_CONTENT_DIR "/roads";
constexpr const char* kManifest = "world-manifest.json";

// FNV-1a over a file's bytes (empty input for a missing file), as hex text.
std::string HashOf(const fs::path& file, std::string_view salt = {}) {
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](unsigned char c) {
        h ^= c;
        h *= 1099511628211ull;
    };
    for (char c : salt) mix(static_cast<unsigned char>(c));
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buffer(1 << 16);
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) mix(static_cast<unsigned char>(buffer[static_cast<std::size_t>(i)]));
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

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
// road map) are the ones the previous world was built from is copied from it instead of
// being made again; the manifest in the data folder records each tile's inputs and files.
// The builder writes the same bytes for the same inputs, so a copy equals a rebuild.
struct TileRecord {
    std::string key;
    std::vector<std::string> files;
};

std::map<int, TileRecord> ReadManifest(const fs::path& out) {
    std::map<int, TileRecord> tiles;
    std::ifstream in(out / kManifest);
    if (!in) return tiles;
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("tiles") || !j["tiles"].is_object()) return tiles;
    for (const auto& [name, record] : j["tiles"].items()) {
        if (!record.is_object() || !record.contains("key") || !record.contains("files")) continue;
        if (!record["key"].is_string() || !record["files"].is_array()) continue;
        TileRecord r;
        r.key = record["key"].get<std::string>();
        for (const auto& f : record["files"]) {
            if (f.is_string() && engine::Paths::IsSafeRelative(f.get<std::string>())) r.files.push_back(f.get<std::string>());
        }
        tiles[std::atoi(name.c_str())] = std::move(r);
    }
    return tiles;
}

bool CopyTile(const fs::path& from, const fs::path& to, const TileRecord& record) {
    std::error_code ec;
    for (const std::string& f : record.files) {
        if (!fs::exists(from / f)) return false;
    }
    for (const std::string& f : record.files) {
        if (fs::exists(to / f)) continue;   // shared files another tile brought already
        fs::create_directories((to / f).parent_path(), ec);
        fs::copy_file(from / f, to / f, ec);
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

    const std::string builder = HashOf("/proc/self/exe");
    const std::map<int, TileRecord> previous = ReadManifest(out);
    nlohmann::json manifest = {{"builder", builder}, {"tiles", nlohmann::json::object()}};
    for (int tile = 1; ok && tile <= world::kTiles; ++tile) {
        TileRecord record;
        record.key = HashOf(world::RoadMapFile(tile, roads), builder);
        auto old = previous.find(tile);
        if (old != previous.end() && old->second.key == record.key && CopyTile(out, staging, old->second)) {
            std::printf("lintas-world: tile %d unchanged\n", tile);
            record.files = old->second.files;
        } else {
            std::printf("lintas-world: tile %d\n", tile);
            std::fflush(stdout);
            const std::set<std::string> before = FilesBelow(staging);
            ok = world::WriteTile(assets, tile, scenes, roads);
            for (const std::string& f : FilesBelow(staging)) {
                if (!before.contains(f)) record.files.push_back(f);
            }
        }
        manifest["tiles"][std::to_string(tile)] = {{"key", record.key}, {"files", record.files}};
    }
    ok = ok && world::WritePlayScene(assets, scenes) && world::WriteMenuScene(assets, scenes);
    engine::MainLoop::Shutdown();
    if (ok && assets.ok()) {
        std::ofstream file(staging / kManifest, std::ios::binary);
        file << manifest.dump(1) << '\n';
        ok = static_cast<bool>(file);
    }
    return ok && assets.ok();
}

int Build(const fs::path& out, const fs::path& roads) {
    fs::path staging = out;
    staging += ".building";
    std::error_code ec;
    fs::remove_all(staging, ec);
    fs::create_directories(staging / "scenes", ec);
    fs::create_directories(staging / "resources", ec);
    if (ec) {
        std::fprintf(stderr, "lintas-world: cannot create %s: %s\n", staging.c_str(), ec.message().c_str());
        return 1;
    }
    if (!WriteWorld(staging, out, roads)) {
        fs::remove_all(staging, ec);
        std::fprintf(stderr, "lintas-world: the world was not written (see the errors above); %s is unchanged\n", out.c_str());
        return 1;
    }
    fs::path old = out;
    old += ".old";
    fs::remove_all(old, ec);
    if (fs::exists(out)) fs::rename(out, old, ec);
    fs::rename(staging, out, ec);
    if (ec) {
        std::fprintf(stderr, "lintas-world: cannot move the world into %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    fs::remove_all(old, ec);
    std::printf("lintas-world: world written to %s\n", out.c_str());
    return 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: lintas-world build --out DIR [--roads DIR]\n"
                 "       lintas-world terrain --tile N [--out FILE.png] [--roads DIR]\n"
                 "       lintas-world road-map --tile N --print [--roads DIR]\n");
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
    return Usage();
}
