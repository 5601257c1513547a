// A picture the player picks from their own files (a livery from the pictures folder): PNG
// or JPEG only, read with every outside-input check before a byte is decoded.
//
//   1. The path is resolved (symlinks followed) and must name an existing regular file: a
//      folder, a missing file, a device, pipe or socket, or a symlink loop is refused.
//   2. The file is at most kMaxFileBytes and starts with a PNG or JPEG signature.
//   3. The header's width and height are read first: each side at most kMaxDeclaredSide and
//      the two together at most kMaxDeclaredPixels, so a few hundred bytes of PNG that claim
//      30000 x 30000 never reach the decoder's 3.6 GB allocation.
//   4. Decoded to RGBA, rows bottom to top (as Texture holds them), then scaled so the
//      longer side is at most `maxSide` (1024 by default) in sRGB space.
//
// Every failure is a returned reason in plain words ("is a folder", "declares 30000 x 30000
// pixels, more than ..."), never an exception or a crash.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;   // width * height * 4, rows bottom to top
};

// A picture or the reason there is none.
struct PictureRead {
    std::optional<Picture> picture;
    std::string error;   // empty on success
    explicit operator bool() const { return picture.has_value(); }
};

// The resolved path of an existing regular file, or the reason it is not one.
struct ResolvedFile {
    std::optional<std::filesystem::path> path;
    std::string error;
    explicit operator bool() const { return path.has_value(); }
};

class PictureFile {
public:
    static constexpr int kMaxSide = 1024;                         // longer side after scaling
    static constexpr int kMaxDeclaredSide = 10000;                // per side, from the header
    static constexpr long long kMaxDeclaredPixels = 50'000'000;   // a 48-megapixel photo fits
    static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

    // Step 1 alone: where the path leads, when that is an existing regular file.
    static ResolvedFile ResolveRegularFile(const std::filesystem::path& path);

    // Steps 1 to 4.
    static PictureRead Read(const std::filesystem::path& path, int maxSide = kMaxSide);
    // Steps 2 to 4 over bytes already in memory (the fuzz target's way in).
    static PictureRead Decode(std::span<const std::uint8_t> bytes, int maxSide = kMaxSide);

    // The longer side scaled down to `maxSide`, keeping the shape (each side at least 1);
    // a picture that fits is returned as it is.
    static void ScaleToFit(int width, int height, int maxSide, int& outWidth, int& outHeight);

    // Read() as a colour texture with mipmaps, named by the path; null with `error` set when
    // the picture cannot be read (the caller keeps what it showed before).
    static std::unique_ptr<Texture> LoadTexture(const std::filesystem::path& path, std::string* error,
                                                int maxSide = kMaxSide);
};

}  // namespace engine
