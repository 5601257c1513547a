// The manifest a world build leaves in its data folder ("world-manifest.json"): the builder it
// was made by and, per tile, the inputs the tile was made from and every file it wrote with
// its size and hash. The next build copies a tile from the previous world only when its inputs
// are the same and its files are still the ones written; anything else (a file cut short,
// edited, missing, or a manifest from an older builder that kept no sizes) makes the tile again.
//
// Layout:
//   {"builder": "<hash>", "tiles": {"1": {"key": "<hash>", "files": [
//       {"path": "scenes/Terrain 1.scene.json", "size": 123, "hash": "<hash>"}, ...]}, ...}}
// Paths are relative to the data folder, with '/' separators. Hashes are 16 hex digits.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace world {

inline constexpr const char* kManifestFile = "world-manifest.json";

// A fast 64-bit hash of a file's bytes (an unreadable or missing file hashes as empty input),
// as 16 hex digits. `salt` is mixed in first, so one file can key different things.
// Not cryptographic: it tells a damaged or changed file from the one written, nothing more.
std::string HashFile(const std::filesystem::path& file, std::string_view salt = {});

struct WorldFile {
    std::string path;        // relative to the data folder, '/' separators
    std::uintmax_t size = 0;  // bytes
    std::string hash;        // HashFile of the file
};

struct TileRecord {
    std::string key;  // hash of the tile's inputs
    std::vector<WorldFile> files;
};

// The record of `relative` as it now stands below `root`.
WorldFile RecordFile(const std::filesystem::path& root, const std::string& relative);

// The tile records of the manifest in `folder`; empty when there is none or it cannot be read.
// Entries that are not well formed (an unsafe path, a file without size or hash) leave their
// tile out, so that tile is made again.
std::map<int, TileRecord> ReadManifest(const std::filesystem::path& folder);

// Writes the manifest into `folder` (write to a temporary file, then rename); false on failure.
bool WriteManifest(const std::filesystem::path& folder, const std::string& builder,
                   const std::map<int, TileRecord>& tiles);

// True when every file of `record` below `folder` has the recorded size and hash. The size is
// checked for every file first, so a cut-short file costs no hashing. On false, `why` names
// the first file that differs.
bool TileIntact(const std::filesystem::path& folder, const TileRecord& record, std::string& why);

}  // namespace world
