// Pictures drawn in code for the screens (the HUD's icons, the garage's map and lock, the
// splash, the house ads): a picture painted by a function of a point, four samples a pixel,
// and words stamped into a picture with the game's font.
#pragma once
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <functional>
#include <memory>
#include <string>

namespace world::picture {

// A picture painted by `paint` at each pixel's four sample points, in pixels (y up, row 0 at
// the bottom as textures hold them), averaged with their alpha so edges come out smooth.
// No mipmaps: UI pictures are shown about their own size.
std::unique_ptr<engine::Texture> Painted(int w, int h, const std::string& name,
                                         const std::function<engine::Color(engine::Vec2)>& paint);

// The same, painted at points of -1..1 on both axes (y up, the centre at 0).
std::unique_ptr<engine::Texture> PaintedUnit(int w, int h, const std::string& name,
                                             const std::function<engine::Color(engine::Vec2)>& paint);

// Distance from `p` to the segment a..b.
float ToSegment(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b);

// Calls `plot` with each pixel (x, y) `text` covers and how much (0..1): the baseline starts at
// (x, y), or is centred on x, in the default font `size` pixels tall. Nothing without a font.
void Letters(const std::string& text, float x, float y, int size, bool bold, bool centred,
             const std::function<void(int, int, float)>& plot);

}  // namespace world::picture
