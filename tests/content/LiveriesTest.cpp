#include "content/liveries/Liveries.h"
#include "support/World.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace {

// A coarse look at a livery: the mean colour of each of 8 x 8 blocks (64 px square), what
// a player tells buses apart by from across the street.
using Signature = std::array<double, 8 * 8 * 3>;

Signature SignatureOf(const engine::Texture& t) {
    Signature s{};
    const int block = t.width() / 8;
    for (int y = 0; y < t.height(); ++y) {
        for (int x = 0; x < t.width(); ++x) {
            const std::uint8_t* p = &t.pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width()) + static_cast<std::size_t>(x)) * 4];
            const std::size_t cell = static_cast<std::size_t>((y / block) * 8 + x / block) * 3;
            for (std::size_t c = 0; c < 3; ++c) s[cell + c] += p[c];
        }
    }
    for (double& v : s) v /= block * block;
    return s;
}

// Mean absolute difference per block and channel, in 0 … 255 colour steps.
double Distance(const Signature& a, const Signature& b) {
    double d = 0;
    for (std::size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
    return d / static_cast<double>(a.size());
}

// Every livery in a 10 x 10 grid of 128 px thumbnails, for a person to look over.
void WriteContactSheet(const std::vector<std::unique_ptr<engine::Texture>>& liveries, const std::string& file) {
    constexpr int kThumb = 128, kGap = 8, kColumns = 10;
    constexpr int kSheet = kColumns * (kThumb + kGap) + kGap;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(kSheet) * kSheet * 4, 40);
    for (std::size_t n = 0; n < liveries.size(); ++n) {
        const engine::Texture& t = *liveries[n];
        const int step = t.width() / kThumb;
        const int left = kGap + static_cast<int>(n % kColumns) * (kThumb + kGap);
        const int top = kGap + static_cast<int>(n / kColumns) * (kThumb + kGap);
        for (int y = 0; y < kThumb; ++y) {
            for (int x = 0; x < kThumb; ++x) {
                // Texture rows run bottom to top; the sheet's top to bottom.
                const engine::Color c = t.GetPixel(x * step, t.height() - 1 - y * step);
                std::uint8_t* p = &sheet[(static_cast<std::size_t>(top + y) * kSheet + static_cast<std::size_t>(left + x)) * 4];
                p[0] = static_cast<std::uint8_t>(std::lround(c.r * 255));
                p[1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
                p[2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            }
        }
    }
    for (std::size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
    stbi_write_png(file.c_str(), kSheet, kSheet, 4, sheet.data(), kSheet * 4);
}

bool NearWhite(const std::uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; }

}  // namespace

TEST(Liveries, EveryLiveryLooksClearlyDifferentFromEveryOther) {
    std::vector<std::unique_ptr<engine::Texture>> liveries;
    std::vector<Signature> signatures;
    for (int n = 0; n < kLiveryCount; ++n) {
        liveries.push_back(MakeLivery(n));
        ASSERT_EQ(liveries.back()->width(), kLiverySize);
        ASSERT_EQ(liveries.back()->height(), kLiverySize);
        EXPECT_EQ(liveries.back()->name(), "Livery-" + std::to_string(n));
        signatures.push_back(SignatureOf(*liveries.back()));
    }
    WriteContactSheet(liveries, LINTAS_BINARY_DIR "/livery-contact-sheet.png");

    double closest = 1e9;
    int closestA = -1, closestB = -1;
    for (int a = 0; a < kLiveryCount; ++a) {
        for (int b = a + 1; b < kLiveryCount; ++b) {
            const double d = Distance(signatures[static_cast<std::size_t>(a)], signatures[static_cast<std::size_t>(b)]);
            if (d < closest) {
                closest = d;
                closestA = a;
                closestB = b;
            }
        }
    }
    // The window band and skirt are common to all, so the design alone has to carry this.
    EXPECT_GT(closest, 12.0) << "liveries " << closestA << " and " << closestB << " look alike";
}

TEST(Liveries, SameNumberGivesTheSameBytes) {
    for (int n : {0, 1, 13, 47, 92, 93}) {
        SCOPED_TRACE(n);
        const auto a = MakeLivery(n);
        const auto b = MakeLivery(n);
        EXPECT_EQ(a->pixels(), b->pixels());
        for (std::size_t i = 3; i < a->pixels().size(); i += 4) ASSERT_EQ(a->pixels()[i], 255) << "bodies are opaque";
    }
}

TEST(Liveries, FactoryLiveryIsWhiteWithABlueBand) {
    const auto t = MakeLivery(0);
    std::size_t white = 0, blue = 0;
    const std::size_t count = t->pixels().size() / 4;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = &t->pixels()[i * 4];
        if (NearWhite(p)) ++white;
        if (p[2] > 150 && p[0] < 80 && p[1] < 140) ++blue;
    }
    EXPECT_GT(static_cast<double>(white) / static_cast<double>(count), 0.5);
    EXPECT_GT(static_cast<double>(blue) / static_cast<double>(count), 0.04);
    EXPECT_LT(static_cast<double>(blue) / static_cast<double>(count), 0.2);
}

// Textures hold rows bottom to top: the windows must come out near the top of the body
// (high v), the painted panels below them, whatever the livery.
TEST(Liveries, WindowBandSitsInTheUpperThirdOfTheTexture) {
    const auto brightness = [](const engine::Texture& t, float v) {
        const int y = static_cast<int>(v * static_cast<float>(t.height()));
        double sum = 0;
        for (int x = 0; x < t.width(); ++x) {
            const engine::Color c = t.GetPixel(x, y);
            sum += (c.r + c.g + c.b) / 3.0;
        }
        return sum / t.width();
    };
    const auto factory = MakeLivery(0);
    EXPECT_LT(brightness(*factory, 0.78f), 0.35) << "glass at v = 0.78";
    EXPECT_GT(brightness(*factory, 0.30f), 0.9) << "white paint at v = 0.30";
    for (int n = 1; n < kLiveryCount; n += 7) {
        SCOPED_TRACE(n);
        EXPECT_LT(brightness(*MakeLivery(n), 0.78f), 0.35);
    }
}

// The menu's grid shows each livery through a window on the written atlas: the window for
// livery n must hold livery n the right way up (its top-left quarter where the livery's is).
TEST(Liveries, EachAtlasWindowShowsItsOwnLiveryTheRightWayUp) {
    const std::filesystem::path data = test::MakeTempDir("lintas-atlas");
    ASSERT_TRUE(WriteLiveries(data));
    const auto atlas = engine::Texture::Load(data / "resources" / (std::string(kLiveryAtlasPath) + ".png"));
    ASSERT_FALSE(atlas->isPlaceholder);
    ASSERT_EQ(atlas->width(), kAtlasColumns * kThumbSize);
    // The mean colour of the rectangle (x, y, w, h: fractions of the picture, y up).
    const auto mean = [](const engine::Texture& t, float x, float y, float w, float h) {
        double sum[3] = {0, 0, 0};
        const int x0 = static_cast<int>(x * static_cast<float>(t.width()));
        const int x1 = static_cast<int>((x + w) * static_cast<float>(t.width()));
        const int y0 = static_cast<int>(y * static_cast<float>(t.height()));
        const int y1 = static_cast<int>((y + h) * static_cast<float>(t.height()));
        for (int py = y0; py < y1; ++py)
            for (int px = x0; px < x1; ++px) {
                const engine::Color c = t.GetPixel(px, py);
                sum[0] += c.r;
                sum[1] += c.g;
                sum[2] += c.b;
            }
        const double n = static_cast<double>((x1 - x0) * (y1 - y0));
        return std::array<double, 3>{sum[0] / n, sum[1] / n, sum[2] / n};
    };
    for (int n : {0, 9, 10, 47, 93}) {
        SCOPED_TRACE(n);
        const auto livery = MakeLivery(n);
        const engine::Vec4 r = LiveryAtlasRect(n);
        // Quarters: lower-left and upper-right of the window against the livery's own.
        for (auto [qx, qy] : {std::pair{0.0f, 0.0f}, std::pair{0.5f, 0.5f}}) {
            const auto want = mean(*livery, qx, qy, 0.5f, 0.5f);
            const auto got = mean(*atlas, r.x + qx * r.z, r.y + qy * r.w, 0.5f * r.z, 0.5f * r.w);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[static_cast<std::size_t>(c)], want[static_cast<std::size_t>(c)], 0.02);
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
