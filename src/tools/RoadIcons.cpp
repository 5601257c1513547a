#include "tools/RoadIcons.h"

#include "engine/resources/Resources.h"

#include <cmath>

namespace RoadIcons {
namespace {

const engine::Color kGrass = engine::Color::Bytes(74, 128, 58);
const engine::Color kRoad = engine::Color::Bytes(92, 92, 98);
const engine::Color kLine = engine::Color::Bytes(235, 235, 225);

constexpr float kHalfRoad = 11.0f;   // pixels from the centre line to the road edge
constexpr float kHalfLine = 1.0f;    // pixels, the painted centre line

bool Joins(std::string_view code, char side) { return code.find(side) != std::string_view::npos; }

}  // namespace

std::string PathOf(std::string_view code) { return "Icon/Road_" + std::string(code); }

std::unique_ptr<engine::Texture> Make(std::string_view code) {
    const bool left = Joins(code, '1'), top = Joins(code, '2'), right = Joins(code, '3'), bottom = Joins(code, '4');
    const bool any = top || right || bottom || left;
    auto texture = std::make_unique<engine::Texture>(kSize, kSize, "Road_" + std::string(code));
    const float centre = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Pixel centre relative to the picture's centre; rows run bottom to top, so +dy is
            // toward the top (north, side 2).
            const float dx = static_cast<float>(x) + 0.5f - centre, dy = static_cast<float>(y) + 0.5f - centre;
            const bool alongZ = std::fabs(dx) < kHalfRoad, alongX = std::fabs(dy) < kHalfRoad;
            const bool hub = any && alongZ && alongX;
            const bool road = hub || (top && alongZ && dy >= 0) || (bottom && alongZ && dy <= 0) ||
                              (right && alongX && dx >= 0) || (left && alongX && dx <= 0);
            engine::Color c = road ? kRoad : kGrass;
            if (road) {
                const bool lineZ = std::fabs(dx) < kHalfLine && ((top && dy >= 0) || (bottom && dy <= 0));
                const bool lineX = std::fabs(dy) < kHalfLine && ((right && dx >= 0) || (left && dx <= 0));
                if (lineZ || lineX) c = kLine;
            }
            texture->SetPixel(x, y, c);
        }
    }
    // Icons are looked at up close in the editor: keep their pixels sharp.
    texture->filter = engine::TextureFilter::Nearest;
    texture->wrap = engine::TextureWrap::Clamp;
    texture->mipmaps = false;
    texture->MarkChanged();
    return texture;
}

void RegisterAll() {
    for (std::string_view code : kCodes) {
        const std::string path = PathOf(code);
        if (!engine::Resources::Exists(path)) engine::Resources::Register(path, Make(code));
    }
}

}  // namespace RoadIcons
