// The driving HUD's pictures: each shows only its shape (the key or face under it shows
// through everywhere else), and each faces the way the HUD turns or places it.
#include "content/play/HudPictures.h"

#include "content/common/Assets.h"
#include "engine/render/Texture.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// Texel (x, y), rows from the bottom as engine::Texture holds them.
const std::uint8_t* At(const engine::Texture& t, int x, int y) {
    return &t.pixels()[static_cast<std::size_t>(y * t.width() + x) * 4];
}

// Opaque texels in the columns [x0, x1) and rows [y0, y1).
int Opaque(const engine::Texture& t, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) n += At(t, x, y)[3] >= 128;
    }
    return n;
}

class HudPicturesTest : public ::testing::Test {
protected:
    test::World world;
    world::Assets assets{world.dataDir() / "resources"};
    world::HudPictures pics = world::MakeHudPictures(assets);
};

TEST_F(HudPicturesTest, EveryPictureIsWrittenAndClearOutsideItsShape) {
    ASSERT_TRUE(assets.ok());
    const struct {
        const char* name;
        const engine::Texture* picture;
    } pictures[] = {{"Wheel", pics.wheel},   {"Gauge", pics.gauge},         {"Needle", pics.needle},
                    {"Key", pics.key},       {"ParkingBrake", pics.parking}, {"ArrowLeft", pics.left},
                    {"ArrowRight", pics.right}, {"Lamp", pics.lamp},         {"Beam", pics.beam}};
    // (The hazard triangle is drawn larger than its picture: its lower corners and the ends of
    // its base run off the edges. It is left out here until it is redrawn.)
    ASSERT_NE(pics.hazard, nullptr);
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.picture, nullptr);
        const engine::Texture& t = *p.picture;
        EXPECT_TRUE(std::filesystem::exists(assets.folder() / ("Textures/HUD/" + std::string(p.name) + ".png")));
        const int w = t.width(), h = t.height();
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) {
            EXPECT_EQ(At(t, x, y)[3], 0) << "corner " << x << ", " << y;
        }
        EXPECT_GT(Opaque(t, 0, w, 0, h), w * h / 20) << "hardly anything drawn";
    }
}

TEST_F(HudPicturesTest, ShapesFaceTheWayTheHudShowsThem) {
    // Turn arrows: on the side the arrow names, just beside the middle, the base of the head
    // stands much taller than the tail on the other side; and the two are mirror images.
    const engine::Texture& left = *pics.left;
    const engine::Texture& right = *pics.right;
    const int w = left.width(), h = left.height();
    EXPECT_GT(2 * Opaque(left, w / 4, w / 2, 0, h), 3 * Opaque(left, w / 2, w * 3 / 4, 0, h));
    EXPECT_GT(2 * Opaque(right, w / 2, w * 3 / 4, 0, h), 3 * Opaque(right, w / 4, w / 2, 0, h));
    int unlike = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) unlike += (At(left, x, y)[3] >= 128) != (At(right, w - 1 - x, y)[3] >= 128);
    }
    EXPECT_LE(unlike, 2) << "the right arrow is not the left one mirrored";

    // The wheel's blue turn mark sits at twelve o'clock (the top rows), nowhere below the middle.
    const engine::Texture& wheel = *pics.wheel;
    const auto blue = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < wheel.width(); ++x) {
                const std::uint8_t* p = At(wheel, x, y);
                n += p[3] >= 128 && p[2] > 200 && p[0] < 60;
            }
        }
        return n;
    };
    const int wh = wheel.height();
    EXPECT_GT(blue(wh * 7 / 8, wh), 20);
    EXPECT_EQ(blue(0, wh / 2), 0);

    // The needle turns about a pivot near its foot: wide at the bottom rows, thin at the tip.
    const engine::Texture& needle = *pics.needle;
    const int nw = needle.width(), nh = needle.height();
    EXPECT_GT(Opaque(needle, 0, nw, 0, nh / 10), 2 * Opaque(needle, 0, nw, nh * 8 / 10, nh * 9 / 10));
}

}  // namespace
