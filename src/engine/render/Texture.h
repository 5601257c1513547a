// A picture: RGBA8 pixels held on the CPU, uploaded to the GPU by the renderer when first
// drawn and again after each change. Rows run bottom to top (GL's order): pixel (0, 0) is the
// bottom-left corner.
#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Nearest, Linear };

class Texture : public Object {
public:
    Texture(int width, int height, std::string name = "texture");
    Texture(int width, int height, std::vector<std::uint8_t> rgba, std::string name = "texture");
    ~Texture() override;   // hands the GPU copy back to the renderer

    // PNG or JPEG through stb_image. `maxSize` > 0 scales the longer side down to it. A missing
    // or unreadable file logs one error line naming it and gives the checker placeholder.
    static std::unique_ptr<Texture> Load(const std::filesystem::path& file, int maxSize = 0);
    static std::unique_ptr<Texture> FromMemory(const std::uint8_t* bytes, std::size_t size, std::string name,
                                               int maxSize = 0);
    // Magenta and black squares: what a texture that failed to load shows.
    static std::unique_ptr<Texture> Checker(int size = 64, std::string name = "missing");
    static std::unique_ptr<Texture> Solid(Color color, std::string name = "solid");

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void SetPixels(std::vector<std::uint8_t> rgba);   // width * height * 4 bytes
    // Call after changing pixels in place (mutablePixels) so the GPU copy follows.
    std::vector<std::uint8_t>& mutablePixels() { return pixels_; }
    void MarkChanged() { ++version_; }

    bool mipmaps = true;
    bool srgb = true;           // colour pictures; false for data (masks, normal maps)
    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Linear;
    // True for the placeholder of a texture that failed to load.
    bool isPlaceholder = false;

    // Grows with every change of the pixels; the renderer re-uploads when it differs from
    // the version it holds.
    std::uint32_t version() const { return version_; }

    // The renderer's handle on the GPU copy (0: none yet). Renderer only.
    mutable unsigned gpuHandle = 0;
    mutable std::uint32_t gpuVersion = 0;

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t version_ = 1;
};

}  // namespace engine
