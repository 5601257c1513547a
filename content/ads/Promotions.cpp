/*
 * Paints the promotion pictures on the CPU and hands them to the asset set. MakePromotion picks
 * vehicle, livery, sky and route from fixed tables by picture number, then paints a Canvas back to
 * front: sky, hills, road, vehicle side, wheels, and lettering last. All drawing ends in
 * Canvas::Blend, so later shapes cover or tint earlier ones and the order of the steps matters.
 * Rows count upward from the ground, row 0 being the bottom of the road. WritePromotions runs this
 * for each picture and stops at the first one that cannot be stored.
 */
#include "content/ads/Promotions.h"

#include "content/common/Assets.h"
#include "content/common/PictureKit.h"
#include "content/liveries/Liveries.h"
#include "engine/ads/Ads.h"
#include "engine/math/Math.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

using engine::Color;

namespace world {
namespace {

// The vehicles as docs/vehicles.md names them, with their side's proportions (length and
// height in metres) and whether a cab stands apart from a cargo box.
struct VehicleLook {
    const char* name;
    float length, height;
    bool truck;
};
constexpr std::array<VehicleLook, 4> kVehicles{{
    {"Minibus", 4.0f, 1.92f, false},
    {"City Bus", 12.0f, 3.12f, false},
    {"Coach", 12.5f, 3.6f, false},
    {"Light Truck", 6.0f, 3.05f, true},
}};

constexpr std::array<const char*, 8> kCities{"Jakarta", "Cirebon", "Semarang", "Solo",
                                             "Surabaya", "Probolinggo", "Banyuwangi", "Denpasar"};

// One livery a picture, spread over the set.
constexpr std::array<int, 8> kLiveries{7, 19, 33, 46, 58, 64, 75, 88};

// Sky colours at the top and at the horizon, one pair a city.
constexpr std::array<std::array<float, 6>, 8> kSkies{{
    {0.16f, 0.42f, 0.78f, 0.78f, 0.88f, 0.96f},
    {0.20f, 0.55f, 0.85f, 0.90f, 0.92f, 0.80f},
    {0.10f, 0.35f, 0.70f, 0.70f, 0.85f, 0.95f},
    {0.35f, 0.30f, 0.62f, 0.98f, 0.72f, 0.50f},
    {0.12f, 0.40f, 0.75f, 0.85f, 0.90f, 0.95f},
    {0.45f, 0.25f, 0.45f, 0.98f, 0.62f, 0.38f},
    {0.10f, 0.45f, 0.60f, 0.70f, 0.92f, 0.88f},
    {0.15f, 0.50f, 0.80f, 0.98f, 0.86f, 0.60f},
}};

// An RGBA picture, four bytes a pixel, that starts opaque white. Its pixels are moved out when the
// texture is made, so nothing may be drawn after that.
struct Canvas {
    int w, h;
    std::vector<std::uint8_t> px;
    Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width * height) * 4, 255) {}

    // Mixes `c` over the pixel by its alpha times `coverage`. Points outside the canvas are
    // dropped, so callers may draw past the edges. Black at alpha 0.35 over white gives 0.65 × 255
    // + 0.5, stored as 166.
    void Blend(int x, int y, Color c, float coverage) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
        std::uint8_t* p = &px[static_cast<std::size_t>(y * w + x) * 4];
        const float in[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i) {
            const float v = static_cast<float>(p[i]) / 255.0f * (1 - a) + in[i] * a;
            p[i] = static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        }
        // The picture stays opaque however translucent the paint is.
        p[3] = 255;
    }
    // x1 and y1 are exclusive. The ranges are cut to the canvas before looping, and a translucent
    // colour tints what lies beneath.
    void Box(int x0, int y0, int x1, int y1, Color c) {
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) Blend(x, y, c, 1);
        }
    }
    // The edge is softened over one pixel: with r = 20, a pixel centre 19.5 away is fully covered,
    // one at 20 half, one at 20.5 not at all. The loops reach a pixel further than r to include
    // that rim.
    void Disc(float cx, float cy, float r, Color c) {
        for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y) {
            for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                Blend(x, y, c, std::clamp(r - d + 0.5f, 0.0f, 1.0f));
            }
        }
    }
    // `text` with its baseline starting at (x, y), `px` pixels tall, centred on x when asked.
    void Write(const std::string& text, float x, float y, int size, Color c, bool bold, bool centred) {
        picture::Letters(text, x, y, size, bold, centred, [&](int px_, int py_, float coverage) { Blend(px_, py_, c, coverage); });
    }
};

// t = 0 gives the top colour of the pair, t = 1 the horizon's.
Color Mix(const std::array<float, 6>& sky, float t) {
    return {sky[0] + (sky[3] - sky[0]) * t, sky[1] + (sky[4] - sky[1]) * t, sky[2] + (sky[5] - sky[2]) * t, 1};
}

}  // namespace

// `n` counts from 0 and is clamped, not rejected. Skies, liveries and cities are indexed by it
// directly, so kPromotionCount must not exceed their eight entries; the four vehicles repeat,
// picture 4 showing the Minibus again in another livery.
std::unique_ptr<engine::Texture> MakePromotion(int n) {
    n = std::clamp(n, 0, engine::Ads::kPromotionCount - 1);
    const std::size_t i = static_cast<std::size_t>(n);
    const VehicleLook& look = kVehicles[i % kVehicles.size()];
    const auto& sky = kSkies[i];
    Canvas c(kPromotionWidth, kPromotionHeight);
    const int horizon = 230;

    // Sky to the horizon, hills, the road with its kerb and centre line.
    for (int y = horizon; y < c.h; ++y) {
        const Color s = Mix(sky, 1 - static_cast<float>(y - horizon) / static_cast<float>(c.h - horizon));
        for (int x = 0; x < c.w; ++x) c.Blend(x, y, s, 1);
    }
    // Two sine waves give a ridge from 5 pixels below the horizon to 85 above; where it dips
    // below, the column gets no hill. `n` shifts the phases, so the skyline differs between
    // pictures.
    for (int x = 0; x < c.w; ++x) {
        const float fx = static_cast<float>(x);
        const int hill = horizon + static_cast<int>(40 + 30 * std::sin(fx * 0.006f + static_cast<float>(n)) +
                                                    15 * std::sin(fx * 0.017f + 2.0f * static_cast<float>(n)));
        for (int y = horizon; y < hill; ++y) c.Blend(x, y, Color{0.22f, 0.45f, 0.25f, 1}, 1);
    }
    c.Box(0, 0, c.w, horizon, Color{0.25f, 0.26f, 0.28f, 1});
    c.Box(0, horizon - 10, c.w, horizon, Color{0.75f, 0.75f, 0.72f, 1});
    for (int x = 20; x < c.w; x += 120) c.Box(x, 70, x + 60, 80, Color{0.95f, 0.95f, 0.9f, 1});

    // The vehicle's side, painted with its livery, on its wheels.
    const std::unique_ptr<engine::Texture> livery = MakeLivery(kLiveries[i]);
    // 44.8 pixels a metre, which makes the 12.5 m Coach 560 wide. Short vehicles are widened to at
    // least 300, and those under 5 m also grow 1.5 times in height: the Minibus would be 179 × 86
    // and becomes 300 × 129.
    const float scale = 560.0f / 12.5f;
    const float lengthPx = std::max(look.length * scale, 300.0f);
    const float heightPx = look.height * scale * (look.length < 5 ? 1.5f : 1.0f);
    const int x0 = static_cast<int>((static_cast<float>(c.w) - lengthPx) / 2), x1 = x0 + static_cast<int>(lengthPx);
    const int y0 = 120, y1 = y0 + static_cast<int>(heightPx);
    const int cabEnd = look.truck ? x0 + static_cast<int>(lengthPx * 0.3f) : x1;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Six columns behind the cab stay unpainted, so the background shows between cab and
            // cargo box.
            const bool gap = look.truck && x >= cabEnd && x < cabEnd + 6;
            if (gap) continue;
            // The cab reaches only 72% of the box's height: 98 of the Light Truck's 136 pixels.
            const int top = look.truck && x < cabEnd ? y0 + static_cast<int>(heightPx * 0.72f) : y1;
            if (y >= top) continue;
            const float u = static_cast<float>(x - x0) / lengthPx;
            // Measured against this column's own top, so the lower cab squeezes in the livery's
            // full height instead of cutting it off. `u` runs over the whole vehicle, cab and box
            // together.
            const float v = static_cast<float>(y - y0) / static_cast<float>(top - y0);
            Color p = livery->GetPixel(std::clamp(static_cast<int>(u * kLiverySize), 0, kLiverySize - 1),
                                       std::clamp(static_cast<int>(v * kLiverySize), 0, kLiverySize - 1));
            // The livery's own alpha is ignored; otherwise the road and hills would show through
            // the body.
            p.a = 1;
            c.Blend(x, y, p, 1);
        }
    }
    const float wheel = std::max(18.0f, heightPx * 0.16f);
    // The wheels are centred on the body's lower edge, half of each hanging below it. Vehicles
    // over 10 m have the second axle further in, leaving a longer overhang.
    for (float at : {0.16f, look.length > 10 ? 0.72f : 0.8f}) {
        const float cx = static_cast<float>(x0) + lengthPx * at;
        c.Disc(cx, static_cast<float>(y0), wheel, Color{0.08f, 0.08f, 0.09f, 1});
        c.Disc(cx, static_cast<float>(y0), wheel * 0.45f, Color{0.7f, 0.7f, 0.72f, 1});
    }

    // Words: the game, the vehicle, a route, the call to play.
    const std::string from = kCities[i], to = kCities[(i + 4) % kCities.size()];
    // Darkens the sky behind the two upper lines of text, so it has to come before them.
    c.Box(0, c.h - 150, c.w, c.h, Color{0, 0, 0, 0.35f});
    c.Write("LINTAS", static_cast<float>(c.w) / 2, static_cast<float>(c.h - 80), 72, Color::White(), true, true);
    c.Write(std::string(look.name) + "  " + from + " - " + to, static_cast<float>(c.w) / 2,
            static_cast<float>(c.h - 132), 40, Color{1, 0.9f, 0.4f, 1}, true, true);
    c.Write("Main sekarang, jelajahi 8 kota!", static_cast<float>(c.w) / 2, 22, 36, Color::White(), true, true);

    auto t = std::make_unique<engine::Texture>(c.w, c.h, std::move(c.px), "Promo-" + std::to_string(n + 1));
    t->mipmaps = false;
    return t;
}

// Names count from 1 while MakePromotion counts from 0, so picture 0 is stored as Ads/Promo-1. On
// a failure the pictures already stored are not taken back here.
bool WritePromotions(Assets& assets) {
    for (int n = 0; n < engine::Ads::kPromotionCount; ++n) {
        if (!assets.Texture("Ads/Promo-" + std::to_string(n + 1), MakePromotion(n))) return false;
    }
    return true;
}

}  // namespace world
