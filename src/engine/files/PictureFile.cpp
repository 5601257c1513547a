/*
 * Turns a path or a byte buffer into RGBA pixels, or into a short reason why there are none.
 * LoadTexture calls Read, which resolves and measures the file and hands its bytes to Decode;
 * Decode checks signature and declared size before stb_image allocates the pixels, then scales
 * them. Reasons are worded without a subject, such as "is empty", because LoadTexture puts the
 * path in front of them. The only state that outlives a call is stb_image's per-thread flip
 * setting.
 */
#include "engine/files/PictureFile.h"

#include "engine/render/Texture.h"

#include <fmt/format.h>
#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool IsPng(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= 8 && std::equal(sig, sig + 8, b.begin());
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff; }

// The size a PNG declares in its first chunk, which must be IHDR; false when it is not there.
bool PngDeclaredSize(std::span<const std::uint8_t> b, long long& w, long long& h) {
    // 24 bytes cover the signature (8), the chunk's length (4) and type (4), then width and height
    // (4 each), which is why the type sits at 12 and the sizes at 16 and 20.
    if (b.size() < 24 || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    auto be32 = [&](std::size_t at) {
        // Each byte is widened before the shift, so a top byte of 0x80 or more stays positive and
        // fails the size limit instead of turning negative. The bytes 00 00 04 00 give 1024.
        return (static_cast<long long>(b[at]) << 24) | (static_cast<long long>(b[at + 1]) << 16) |
               (static_cast<long long>(b[at + 2]) << 8) | static_cast<long long>(b[at + 3]);
    };
    w = be32(16);
    h = be32(20);
    return true;
}

PictureRead Fail(std::string why) { return {std::nullopt, std::move(why)}; }

}  // namespace

ResolvedFile PictureFile::ResolveRegularFile(const fs::path& path) {
    if (path.empty()) return {std::nullopt, "no path given"};
    std::error_code ec;
    const fs::path resolved = fs::canonical(path, ec);
    if (ec) {
        if (ec == std::errc::too_many_symbolic_link_levels) return {std::nullopt, "is a symlink loop"};
        if (ec == std::errc::no_such_file_or_directory) return {std::nullopt, "does not exist"};
        if (ec == std::errc::permission_denied) return {std::nullopt, "cannot be reached (permission denied)"};
        return {std::nullopt, "cannot be resolved: " + ec.message()};
    }
    // Looks at the resolved path, so a link is judged by what it leads to. Pipes are turned away
    // here, before Read opens the file, since opening a pipe can block until a writer appears.
    const fs::file_status st = fs::status(resolved, ec);
    if (ec) return {std::nullopt, "cannot be looked at: " + ec.message()};
    switch (st.type()) {
        case fs::file_type::regular: return {resolved, {}};
        case fs::file_type::directory: return {std::nullopt, "is a folder, not a file"};
        case fs::file_type::not_found: return {std::nullopt, "does not exist"};
        default: return {std::nullopt, "is not a regular file (a device, pipe or socket)"};
    }
}

// With maxSide 1024, 4000 x 3000 has the scale 0.256 and becomes 1024 x 768. A maxSide of 0 or
// less turns scaling off.
void PictureFile::ScaleToFit(int width, int height, int maxSide, int& outWidth, int& outHeight) {
    outWidth = width;
    outHeight = height;
    const int longer = std::max(width, height);
    if (maxSide <= 0 || longer <= maxSide) return;
    const double scale = static_cast<double>(maxSide) / longer;
    // The lower bound matters for thin pictures: 5000 x 1 scaled to 1024 would round its height of
    // 0.2 down to 0.
    outWidth = std::clamp(static_cast<int>(std::lround(width * scale)), 1, maxSide);
    outHeight = std::clamp(static_cast<int>(std::lround(height * scale)), 1, maxSide);
}

PictureRead PictureFile::Decode(std::span<const std::uint8_t> bytes, int maxSide) {
    if (bytes.empty()) return Fail("is empty");
    if (bytes.size() > kMaxFileBytes) return Fail(fmt::format("is larger than {} MB", kMaxFileBytes >> 20));
    if (!IsPng(bytes) && !IsJpeg(bytes)) return Fail("is not a PNG or JPEG picture");
    // The kMaxFileBytes check above keeps this within int, the type stb_image takes for lengths.
    const int size = static_cast<int>(bytes.size());
    auto tooLarge = [](long long w, long long h) {
        // The product is formed only once both sides have passed. 8000 x 6000 is 48 million and
        // fits; 9000 x 6000 is 54 million and is refused although each side is allowed.
        return w > kMaxDeclaredSide || h > kMaxDeclaredSide || w * h > kMaxDeclaredPixels;
    };
    auto refuseSize = [](long long w, long long h) {
        return Fail(fmt::format("declares {} x {} pixels, more than the {} per side and {} million in all a "
                                "picture may have",
                                w, h, kMaxDeclaredSide, kMaxDeclaredPixels / 1'000'000));
    };
    // The PNG header is read here, before stb_image, which refuses a very large declared size
    // itself but says only "unknown image type" about it.
    long long pw = 0, ph = 0;
    if (IsPng(bytes)) {
        if (!PngDeclaredSize(bytes, pw, ph)) return Fail("has no PNG header");
        if (tooLarge(pw, ph)) return refuseSize(pw, ph);
    }
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &n)) return Fail("has a header that cannot be read");
    if (w <= 0 || h <= 0) return Fail("declares no pixels");
    // This is where a JPEG gets its size test; only the header has been parsed so far.
    if (tooLarge(w, h)) return refuseSize(w, h);
    stbi_set_flip_vertically_on_load_thread(1);  // rows bottom to top, as Texture holds them
    int dw = 0, dh = 0;
    // The 4 asks for four channels whatever the file holds, and the byte count below relies on it.
    // n still reports the file's own channel count.
    std::uint8_t* data = stbi_load_from_memory(bytes.data(), size, &dw, &dh, &n, 4);
    if (!data) return Fail(fmt::format("cannot be decoded ({})", stbi_failure_reason()));
    // The copy and the resize below read w * h pixels, so a buffer of another size must not reach
    // them.
    if (dw != w || dh != h) {
        stbi_image_free(data);
        return Fail("decodes to another size than its header declares");
    }
    Picture picture;
    int nw = 0, nh = 0;
    ScaleToFit(w, h, maxSide, nw, nh);
    picture.width = nw;
    picture.height = nh;
    const std::size_t count = static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4;
    if (nw == w && nh == h) {
        picture.rgba.assign(data, data + count);
    } else {
        picture.rgba.resize(count);
        // Strides of 0 mean rows without padding. Channel 3 is named as alpha, which keeps it out
        // of the sRGB conversion.
        stbir_resize_uint8_srgb(data, w, h, 0, picture.rgba.data(), nw, nh, 0, 4, 3, 0);
    }
    stbi_image_free(data);
    return {std::move(picture), {}};
}

PictureRead PictureFile::Read(const fs::path& path, int maxSide) {
    ResolvedFile file = ResolveRegularFile(path);
    if (!file) return Fail(std::move(file.error));
    std::error_code ec;
    const std::uintmax_t bytes = fs::file_size(*file.path, ec);
    if (ec) return Fail("cannot be measured: " + ec.message());
    // Tested before the buffer is allocated, so a huge file costs no memory.
    if (bytes > kMaxFileBytes) return Fail(fmt::format("is larger than {} MB", kMaxFileBytes >> 20));
    std::ifstream in(*file.path, std::ios::binary);
    if (!in) return Fail(fmt::format("cannot be opened ({})", std::strerror(errno)));
    std::vector<std::uint8_t> data(static_cast<std::size_t>(bytes));
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // If the file shrank after it was measured, only the bytes that arrived go on to Decode.
    data.resize(static_cast<std::size_t>(in.gcount()));
    return Decode(data, maxSide);
}

std::unique_ptr<Texture> PictureFile::LoadTexture(const fs::path& path, std::string* error, int maxSide) {
    PictureRead read = Read(path, maxSide);
    if (!read) {
        // Gives text such as "a.png is empty". On success error is left untouched.
        if (error) *error = path.string() + " " + read.error;
        return nullptr;
    }
    auto texture = std::make_unique<Texture>(read.picture->width, read.picture->height,
                                             std::move(read.picture->rgba), path.string());
    texture->mipmaps = true;
    texture->srgb = true;
    return texture;
}

}  // namespace engine
