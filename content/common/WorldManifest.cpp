/*
 * Fingerprints the files a world build writes and keeps those fingerprints in a JSON manifest, so
 * a later build can tell which tiles still stand as written. File bytes stream through Hasher in 1
 * MiB chunks and come out as hex text. RecordFile turns a file on disk into a size and hash,
 * WriteManifest stores these per tile, ReadManifest brings back the well-formed ones, and
 * TileIntact compares them with the disk. Recording and checking have to hash the same way, or
 * every tile would look changed.
 */
#include "content/common/WorldManifest.h"

#include "engine/app/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace world {
namespace {

// A four-lane multiply-rotate hash over 64-bit words: the lanes are independent, so the
// processor overlaps their multiplies and a tile's 30-70 MB hash in a few hundredths of a
// second, where a byte-at-a-time hash (FNV-1a) takes about half a second per world.
constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull;
constexpr std::uint64_t kP2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kP3 = 0x165667B19E3779F9ull;
constexpr std::uint64_t kP4 = 0x85EBCA77C2B2AE63ull;
constexpr std::uint64_t kP5 = 0x27D4EB2F165667C5ull;
constexpr std::size_t kStripe = 32;  // bytes: four 64-bit words, one per lane

// Unsigned arithmetic wraps modulo 2^64 by definition, so overflow here is intended. Both
// multipliers are odd, which makes each step reversible: for a given acc, two different words
// cannot give the same result.
std::uint64_t Round(std::uint64_t acc, std::uint64_t word) {
    acc += word * kP2;
    return std::rotl(acc, 31) * kP1;
}

std::uint64_t Merge(std::uint64_t h, std::uint64_t lane) {
    h ^= Round(0, lane);
    return h * kP1 + kP4;
}

// Copied with memcpy because p may be unaligned, as in the tail or at an odd offset in a caller's
// buffer. Bytes are taken in the machine's own order, so the hash value depends on endianness.
std::uint64_t Word64(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

std::uint32_t Word32(const char* p) {
    std::uint32_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Streaming state: four lanes fed by whole 32-byte stripes, plus fewer than 32 bytes waiting in
// pending_ between calls. The result depends on the bytes and the salt, not on how Update calls
// split the bytes.
class Hasher {
public:
    explicit Hasher(std::string_view salt) {
        // The salt picks the seed (FNV-1a of its bytes; salts are short).
        std::uint64_t seed = 1469598103934665603ull;
        for (const char c : salt) {
            seed ^= static_cast<unsigned char>(c);
            seed *= 1099511628211ull;
        }
        seed_ = seed;
        lanes_ = {seed + kP1 + kP2, seed + kP2, seed, seed - kP1};
    }

    void Update(const char* data, std::size_t size) {
        total_ += size;
        // Fills up the waiting stripe first, to keep byte order. Two updates of 20 bytes: the
        // first leaves 20 pending, the second takes 12 to complete a stripe and leaves 8.
        if (pendingSize_ > 0) {
            const std::size_t take = std::min(size, kStripe - pendingSize_);
            std::memcpy(pending_.data() + pendingSize_, data, take);
            pendingSize_ += take;
            data += take;
            size -= take;
            // Has to leave here while the stripe is short: the code below would set pendingSize_
            // to the 0 bytes left over and lose what was gathered.
            if (pendingSize_ < kStripe) return;
            Stripe(pending_.data());
            pendingSize_ = 0;
        }
        for (; size >= kStripe; data += kStripe, size -= kStripe) Stripe(data);
        std::memcpy(pending_.data(), data, size);
        pendingSize_ = size;
    }

    std::uint64_t Final() const {
        std::uint64_t h;
        // Below 32 bytes no stripe has run and the lanes hold nothing but the seed, so the hash
        // starts from the seed directly.
        if (total_ >= kStripe) {
            h = std::rotl(lanes_[0], 1) + std::rotl(lanes_[1], 7) + std::rotl(lanes_[2], 12) + std::rotl(lanes_[3], 18);
            for (const std::uint64_t lane : lanes_) h = Merge(h, lane);
        } else {
            h = seed_ + kP5;
        }
        h += total_;
        const char* p = pending_.data();
        std::size_t left = pendingSize_;
        // The tail of 0 to 31 bytes goes in as words, then four bytes, then singles: 31 bytes are
        // three words, one four-byte step and three single bytes.
        for (; left >= 8; p += 8, left -= 8) {
            h ^= Round(0, Word64(p));
            h = std::rotl(h, 27) * kP1 + kP4;
        }
        if (left >= 4) {
            h ^= static_cast<std::uint64_t>(Word32(p)) * kP1;
            h = std::rotl(h, 23) * kP2 + kP3;
            p += 4;
            left -= 4;
        }
        for (; left > 0; ++p, --left) {
            // The cast keeps bytes above 127 from being sign-extended where char is signed.
            h ^= static_cast<unsigned char>(*p) * kP5;
            h = std::rotl(h, 11) * kP1;
        }
        // Final avalanche: every input bit reaches every output bit.
        h ^= h >> 33;
        h *= kP2;
        h ^= h >> 29;
        h *= kP3;
        h ^= h >> 32;
        return h;
    }

private:
    void Stripe(const char* p) {
        for (std::size_t lane = 0; lane < 4; ++lane) lanes_[lane] = Round(lanes_[lane], Word64(p + 8 * lane));
    }

    std::uint64_t seed_ = 0;
    std::array<std::uint64_t, 4> lanes_{};
    std::array<char, kStripe> pending_{};
    std::size_t pendingSize_ = 0;
    std::uint64_t total_ = 0;
};

std::string Hex(std::uint64_t h) {
    // Sixteen digits and the terminating null. Zero padding keeps the text at one length.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

bool ReadFile(const nlohmann::json& j, WorldFile& file) {
    if (!j.is_object()) return false;
    const auto path = j.find("path"), size = j.find("size"), hash = j.find("hash");
    if (path == j.end() || size == j.end() || hash == j.end()) return false;
    // Types are checked before get, which throws on a mismatch. A negative or fractional size is
    // refused here too.
    if (!path->is_string() || !size->is_number_unsigned() || !hash->is_string()) return false;
    file.path = path->get<std::string>();
    file.size = size->get<std::uintmax_t>();
    file.hash = hash->get<std::string>();
    // Paths are later joined with folder / path, where an absolute right-hand side would replace
    // the folder. On false, file may already be filled in and must be dropped.
    return engine::Paths::IsSafeRelative(file.path);
}

}  // namespace

std::string HashFile(const fs::path& file, std::string_view salt) {
    Hasher hasher(salt);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    // The last read usually comes up short and sets the fail state, so gcount decides whether
    // bytes remain. A 2.5 MiB file gives two full chunks and one half chunk.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        hasher.Update(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    return Hex(hasher.Final());
}

WorldFile RecordFile(const fs::path& root, const std::string& relative) {
    std::error_code ec;
    WorldFile file;
    file.path = relative;
    const std::uintmax_t size = fs::file_size(root / relative, ec);
    file.size = ec ? 0 : size;
    file.hash = HashFile(root / relative);
    return file;
}

std::map<int, TileRecord> ReadManifest(const fs::path& folder) {
    std::map<int, TileRecord> tiles;
    std::ifstream in(folder / kManifestFile);
    if (!in) return tiles;
    // With exceptions off, broken JSON yields a discarded value, which fails the is_object test
    // below.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object() || !j.contains("tiles") || !j["tiles"].is_object()) return tiles;
    for (const auto& [name, record] : j["tiles"].items()) {
        if (!record.is_object() || !record.contains("key") || !record.contains("files")) continue;
        if (!record["key"].is_string() || !record["files"].is_array()) continue;
        char* end = nullptr;
        const long tile = std::strtol(name.c_str(), &end, 10);
        // The whole name has to be a number from 1 up: "12a", "0" and an empty name are skipped.
        if (end == name.c_str() || *end != '\0' || tile < 1) continue;
        TileRecord r;
        r.key = record["key"].get<std::string>();
        bool wellFormed = true;
        for (const auto& f : record["files"]) {
            WorldFile file;
            // After the first bad entry, && skips ReadFile for the rest; the blank entries pushed
            // then go away with the whole record.
            wellFormed = wellFormed && ReadFile(f, file);
            r.files.push_back(std::move(file));
        }
        if (wellFormed) tiles[static_cast<int>(tile)] = std::move(r);
    }
    return tiles;
}

bool WriteManifest(const fs::path& folder, const std::string& builder, const std::map<int, TileRecord>& tiles) {
    nlohmann::json manifest = {{"builder", builder}, {"tiles", nlohmann::json::object()}};
    for (const auto& [tile, record] : tiles) {
        // An explicit array, so a tile without files is written as [] and not null, which
        // ReadManifest would reject.
        nlohmann::json files = nlohmann::json::array();
        for (const WorldFile& f : record.files) files.push_back({{"path", f.path}, {"size", f.size}, {"hash", f.hash}});
        manifest["tiles"][std::to_string(tile)] = {{"key", record.key}, {"files", std::move(files)}};
    }
    const fs::path file = folder / kManifestFile;
    fs::path temporary = file;
    temporary += ".writing";
    {
        // The inner scope closes the stream before the rename, since Windows can refuse to rename
        // an open file. The flush brings write errors out before the check, and on failure the
        // previous manifest is still in place.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << manifest.dump(1) << '\n';
        out.flush();
        if (!out) return false;
    }
    std::error_code ec;
    fs::rename(temporary, file, ec);
    if (!ec) return true;
    fs::remove(temporary, ec);
    return false;
}

bool TileIntact(const fs::path& folder, const TileRecord& record, std::string& why) {
    std::error_code ec;
    for (const WorldFile& f : record.files) {
        const std::uintmax_t size = fs::file_size(folder / f.path, ec);
        // On error file_size returns the largest value, so ec is looked at before the size is
        // compared.
        if (ec) {
            why = f.path + " is missing";
            return false;
        }
        if (size != f.size) {
            why = f.path + " has " + std::to_string(size) + " bytes, not " + std::to_string(f.size);
            return false;
        }
    }
    for (const WorldFile& f : record.files) {
        if (HashFile(folder / f.path) != f.hash) {
            why = f.path + " is not the file that was written";
            return false;
        }
    }
    return true;
}

}  // namespace world
