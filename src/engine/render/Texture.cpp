/*
 * Keeps pictures in memory as RGBA, four bytes per pixel, made from files, encoded bytes, raw
 * pixels or a plain colour. Load reads a file and hands its bytes to FromMemory, which decodes and
 * if needed shrinks them. When either fails it logs an error and returns a checkerboard marked as
 * a placeholder, so the caller gets a texture and not null. Pixel edits raise version_, by which a
 * holder of a copy can tell that it is out of date.
 */
#include "engine/render/Texture.h"

#include "engine/app/Log.h"
#include "engine/render/GpuRelease.h"

#include <stb_image.h>
#include <stb_image_resize.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

// Starts out opaque white. Sizes below 1 become 1, and pixels_ is sized from the corrected
// members, so these must be declared before it.
Texture::Texture(int width, int height, std::string name)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255) {}

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)), pixels_(std::move(rgba)) {
    // Makes the array fit the size: missing bytes become 255, surplus ones are cut off.
    pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
}

Texture::~Texture() {
    // The handle is queued for release, not freed here; 0 means there is none.
    if (gpuHandle) GpuRelease::Queue(GpuRelease::Kind::Texture, gpuHandle);
}

std::unique_ptr<Texture> Texture::FromMemory(const std::uint8_t* bytes, std::size_t size, std::string name, int maxSize) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(1);  // rows bottom to top, as GL wants them
    // The decoder takes its length as an int, hence the upper limit. The final 4 asks for RGBA
    // whatever the file holds.
    std::uint8_t* data = size > 0 && size < (1u << 31)
                             ? stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4)
                             : nullptr;
    if (!data) {
        Log::Error("texture {} cannot be read: {}", name, size == 0 ? "empty" : stbi_failure_reason());
        auto checker = Checker(64, name);
        return checker;
    }
    std::vector<std::uint8_t> pixels(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    // Shrinks only, keeping the proportions; a maxSize of 0 or less means no limit. A 4000 × 1
    // picture with maxSize 1000 has scale 0.25, and its height would round to 0 without the max.
    if (maxSize > 0 && std::max(w, h) > maxSize) {
        double scale = static_cast<double>(maxSize) / std::max(w, h);
        int nw = std::max(1, static_cast<int>(std::lround(w * scale)));
        int nh = std::max(1, static_cast<int>(std::lround(h * scale)));
        std::vector<std::uint8_t> resized(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
        // Colours are averaged in linear light, with channel 3 treated as alpha. The zero strides
        // mean tightly packed rows.
        stbir_resize_uint8_srgb(pixels.data(), w, h, 0, resized.data(), nw, nh, 0, 4, 3, 0);
        pixels = std::move(resized);
        w = nw;
        h = nh;
    }
    return std::make_unique<Texture>(w, h, std::move(pixels), std::move(name));
}

std::unique_ptr<Texture> Texture::Load(const std::filesystem::path& file, int maxSize) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("texture {} cannot be opened", file.string());
        return Checker(64, file.stem().string());
    }
    // An empty file gets past the open test and is reported by FromMemory instead.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(bytes.data(), bytes.size(), file.string(), maxSize);
}

std::unique_ptr<Texture> Texture::Checker(int size, std::string name) {
    size = std::max(2, size);
    auto t = std::make_unique<Texture>(size, size, std::move(name));
    // Eight cells per side at size 64, each 8 pixels wide; below 16 pixels a cell is a single
    // pixel.
    const int cell = std::max(1, size / 8);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            bool on = ((x / cell) + (y / cell)) % 2 == 0;
            t->SetPixel(x, y, on ? Color(1, 0, 1, 1) : Color(0, 0, 0, 1));
        }
    }
    t->isPlaceholder = true;
    t->filter = TextureFilter::Nearest;
    return t;
}

std::unique_ptr<Texture> Texture::Solid(Color color, std::string name) {
    auto t = std::make_unique<Texture>(1, 1, std::move(name));
    t->SetPixel(0, 0, color);
    return t;
}

Color Texture::GetPixel(int x, int y) const {
    // Reads off the picture give the nearest edge pixel, whereas SetPixel ignores such positions.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    return Color::Bytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
    // Rounds to the nearest byte after clamping: 0.5 gives 127.5 and is stored as 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    p[0] = byte(c.r);
    p[1] = byte(c.g);
    p[2] = byte(c.b);
    p[3] = byte(c.a);
    ++version_;
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
    // The picture keeps its width and height, so the new array is cut or filled with 255 to fit.
    rgba.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 255);
    pixels_ = std::move(rgba);
    ++version_;
}

}  // namespace engine
