// Every livery is a fixed function of its number: a colour scheme picked from one palette of
// strong colours and a design family (stripes, gradients, blocks, checks, dots, chevrons …)
// whose proportions shift with the number, so no two buses leave the depot looking alike.
//
// Pictures are worked out top to bottom (y = 0 is the roof) in pixels of the 512 px square,
// four samples per pixel for clean edges, then flipped into Texture's bottom-to-top rows.
#include "content/liveries/Liveries.h"

#include "content/common/Assets.h"
#include "engine/app/Log.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSize = static_cast<float>(kLiverySize);

// Vertical layout of the side, in pixels from the top of the picture.
constexpr float kRoofEnd = 0.09f * kSize;       // roof rim, body colour
constexpr float kWindowTop = 0.11f * kSize;     // black rubber above the glass down to here
constexpr float kWindowBottom = 0.34f * kSize;  // window band: the upper third
constexpr float kSealBottom = 0.355f * kSize;   // black seal under the windows
constexpr float kBodyBottom = 0.93f * kSize;    // painted body; the skirt below it
constexpr float kBodyHeight = kBodyBottom - kSealBottom;
constexpr float kPillarPitch = kSize / 8.0f;    // one window pane per 64 px
constexpr float kPillarWidth = 7.0f;

struct Rgb {
    float r, g, b;   // 0 … 255, sRGB
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Scale(Rgb a, float s) { return {a.r * s, a.g * s, a.b * s}; }
float Distance(Rgb a, Rgb b) { return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)); }

// The paint shop's colours.
constexpr std::array<Rgb, 16> kPalette{{
    {245, 245, 242},  // white
    {214, 38, 38},    // red
    {28, 88, 205},    // blue
    {28, 150, 68},    // green
    {252, 208, 28},   // yellow
    {246, 128, 28},   // orange
    {118, 58, 172},   // purple
    {222, 48, 142},   // magenta
    {0, 152, 150},    // teal
    {18, 34, 92},     // navy
    {122, 18, 36},    // maroon
    {150, 212, 38},   // lime
    {38, 40, 44},     // charcoal
    {176, 182, 188},  // silver
    {128, 78, 36},    // brown
    {88, 182, 238},   // sky blue
}};
// The schemes pick colours by palette index, 0..15.
constexpr Rgb Swatch(int index) { return kPalette[static_cast<std::size_t>(index)]; }
constexpr Rgb kFactoryBlue{20, 90, 200};
constexpr Rgb kRubber{22, 23, 26};

enum class Design {
    Stripes,
    Diagonal,
    Wave,
    VerticalFade,
    LengthFade,
    Blocks,
    Checker,
    Dots,
    Chevrons,
    Swoosh,
    Rings,
    Diamonds,
    Zigzag,
    Factory,
};
constexpr int kDesignCount = 13;   // the families above before Factory

struct Scheme {
    Design design;
    int variant;   // 0 … 7: shifts positions, sizes and angles within the family
    Rgb base, first, second;
};

std::uint32_t Mix32(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// The colour schemes of liveries 1 … 93, in order: each takes a body colour and two design
// colours that stand out from it and from each other, never the same three as an earlier one.
std::vector<std::array<int, 3>> Schemes() {
    std::vector<std::array<int, 3>> out;
    const auto clear = [](int a, int b, float least) { return Distance(Swatch(a), Swatch(b)) >= least; };
    for (int i = 0; i + 1 < kLiveryCount; ++i) {
        const std::uint32_t h = Mix32(static_cast<std::uint32_t>(i) + 101u);
        // Liveries of one design family never share a body colour: the family's eight
        // variants take eight different colours of the palette.
        const int design = i % kDesignCount, variant = i / kDesignCount;
        const int base = (variant * 5 + design * 3) % 16;
        bool found = false;
        for (int s1 = 0; s1 < 16 && !found; ++s1) {
            const int a = static_cast<int>((h % 16u + static_cast<std::uint32_t>(s1)) % 16u);
            if (a == base || !clear(base, a, 140.0f)) continue;
            for (int s2 = 0; s2 < 16 && !found; ++s2) {
                const int b = static_cast<int>(((h >> 8) % 16u + static_cast<std::uint32_t>(s2) * 5u) % 16u);
                if (b == base || b == a || !clear(base, b, 100.0f) || !clear(a, b, 100.0f)) continue;
                const std::array<int, 3> t{base, a, b};
                if (std::find(out.begin(), out.end(), t) != out.end()) continue;
                out.push_back(t);
                found = true;
            }
        }
        if (!found) out.push_back({base, (base + 8) % 16, (base + 4) % 16});   // not reached with this palette
    }
    return out;
}

Scheme SchemeOf(int n) {
    if (n == 0) return {Design::Factory, 0, kPalette[0], kFactoryBlue, kFactoryBlue};
    static const std::vector<std::array<int, 3>> schemes = Schemes();
    const int i = n - 1;
    const auto& c = schemes[static_cast<std::size_t>(i)];
    return {static_cast<Design>(i % kDesignCount), (i / kDesignCount) % 8, Swatch(c[0]), Swatch(c[1]), Swatch(c[2])};
}

float Fract(float x) { return x - std::floor(x); }

// The body's paint at pixel (x, y): x along the vehicle, y down from the window seal, both
// in pixels; v = y / kBodyHeight.
Rgb Paint(const Scheme& s, float x, float y) {
    const float v = y / kBodyHeight;
    const float k = static_cast<float>(s.variant);
    switch (s.design) {
    case Design::Factory:
        return v > 0.30f && v < 0.46f ? s.first : s.base;
    case Design::Stripes: {
        // A broad stripe with a thin one above and below it.
        const float centre = 0.32f + 0.06f * static_cast<float>(s.variant % 6);
        const float half = 0.08f + 0.015f * static_cast<float>(s.variant % 3);
        const float d = std::abs(v - centre);
        if (d < half) return s.first;
        if (d > half + 0.04f && d < half + 0.09f) return s.second;
        return s.base;
    }
    case Design::Diagonal: {
        const float slope = 0.5f + 0.2f * k;
        const float period = 100.0f + 12.0f * k;
        const float phase = Fract((x + y * slope) / period);
        if (phase < 0.34f) return s.first;
        if (phase < 0.5f) return s.second;
        return s.base;
    }
    case Design::Wave: {
        const float cycles = 1.0f + static_cast<float>(s.variant % 4);
        const float amp = 0.10f + 0.025f * static_cast<float>(s.variant % 3);
        const float c = 0.5f + amp * std::sin(2.0f * kPi * (cycles * x / kSize + 0.13f * k));
        if (std::abs(v - c) < 0.11f) return s.first;
        if (std::abs(v - (c + 0.2f)) < 0.04f) return s.second;
        return s.base;
    }
    case Design::VerticalFade: {
        // Body colour under the windows fading through the first colour into the second.
        const float start = 0.1f + 0.05f * static_cast<float>(s.variant % 4);
        if (v < start) return s.base;
        const float t = std::clamp((v - start) / (1.0f - start), 0.0f, 1.0f);
        return t < 0.5f ? Mix(s.base, s.first, t * 2.0f) : Mix(s.first, s.second, t * 2.0f - 1.0f);
    }
    case Design::LengthFade: {
        // A lower panel whose colour runs from the first to the second along the vehicle.
        const float top = 0.28f + 0.05f * static_cast<float>(s.variant % 5);
        if (v < top) return v > top - 0.05f && v < top - 0.02f ? s.second : s.base;
        const float t = x / kSize;
        return Mix(s.first, s.second, (s.variant & 1) ? 1.0f - t : t);
    }
    case Design::Blocks: {
        // Three slanted panels along the vehicle.
        const float lean = (s.variant & 1 ? 0.35f : -0.35f) * y;
        const float a = kSize * (0.3f + 0.04f * static_cast<float>(s.variant % 4)) + lean;
        const float b = kSize * (0.62f + 0.03f * static_cast<float>(s.variant % 3)) + lean;
        if (x < a) return s.first;
        if (x < b) return s.base;
        return s.second;
    }
    case Design::Checker: {
        // A chequered band (racing check) under a plain upper body.
        const float cell = 24.0f + 8.0f * static_cast<float>(s.variant % 4);
        const float top = 0.25f + 0.05f * static_cast<float>(s.variant % 3);
        if (v < top) return s.base;
        const int cx = static_cast<int>(std::floor(x / cell));
        const int cy = static_cast<int>(std::floor((y - top * kBodyHeight) / cell));
        return ((cx + cy) & 1) ? s.first : s.second;
    }
    case Design::Dots: {
        const float pitch = 40.0f + 8.0f * static_cast<float>(s.variant % 5);
        const float row = std::floor(y / pitch);
        const float shift = std::fmod(row, 2.0f) * 0.5f * pitch;   // staggered rows
        const float dx = Fract((x + shift) / pitch) - 0.5f;
        const float dy = Fract(y / pitch) - 0.5f;
        if (v > 0.82f) return s.second;
        return dx * dx + dy * dy < 0.09f ? s.first : s.base;
    }
    case Design::Chevrons: {
        // Arrow heads along a band, pointing to one end of the vehicle.
        const float centre = 0.45f + 0.04f * static_cast<float>(s.variant % 4);
        const float half = 0.2f;
        if (std::abs(v - centre) > half) return s.base;
        const float period = 70.0f + 10.0f * static_cast<float>(s.variant % 3);
        const float d = (s.variant & 1 ? x : kSize - x) + std::abs(v - centre) * kBodyHeight * 1.2f;
        return Fract(d / period) < 0.5f ? s.first : s.second;
    }
    case Design::Swoosh: {
        // A sweep rising toward one end, edged with a ribbon.
        const float t = (s.variant & 1) ? 1.0f - x / kSize : x / kSize;
        const float edge = 0.95f - (0.6f + 0.04f * k) * std::pow(t, 1.5f + 0.2f * static_cast<float>(s.variant % 3));
        if (v > edge + 0.07f) return s.first;
        if (v > edge) return s.second;
        return s.base;
    }
    case Design::Rings: {
        const float cx = (s.variant & 1) ? kSize * 1.05f : -kSize * 0.05f;
        const float cy = kBodyHeight * ((s.variant & 2) ? 1.1f : -0.1f);
        const float r = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
        const float phase = Fract(r / (60.0f + 6.0f * k));
        if (phase < 0.4f) return s.first;
        if (phase < 0.6f) return s.second;
        return s.base;
    }
    case Design::Diamonds: {
        const float w = 64.0f + 8.0f * static_cast<float>(s.variant % 4);
        const float h = kBodyHeight / static_cast<float>(2 + s.variant % 2);
        const float dx = std::abs(Fract(x / w) - 0.5f) * 2.0f;
        const float dy = std::abs(Fract(y / h) - 0.5f) * 2.0f;
        const float d = dx + dy;
        if (d < 0.82f) return s.first;
        if (d < 1.0f) return s.base;
        return s.second;
    }
    case Design::Zigzag: {
        // A zigzag band: a triangle wave along the vehicle.
        const float period = 80.0f + 16.0f * static_cast<float>(s.variant % 4);
        const float tri = std::abs(Fract(x / period) - 0.5f) * 2.0f;   // 0 … 1
        const float c = 0.4f + 0.05f * static_cast<float>(s.variant % 3) + (tri - 0.5f) * 0.24f;
        if (std::abs(v - c) < 0.09f) return s.first;
        if (v > c + 0.16f) return s.second;
        return s.base;
    }
    }
    return s.base;
}

// Everything at one sample point, y down from the top of the picture.
Rgb Sample(const Scheme& s, float x, float y) {
    if (y < kRoofEnd) return Scale(s.base, 0.95f);
    if (y < kWindowTop || (y >= kWindowBottom && y < kSealBottom)) return kRubber;
    if (y < kWindowBottom) {
        if (Fract(x / kPillarPitch) * kPillarPitch < kPillarWidth) return kRubber;
        // Tinted glass, lighter toward the top, with a faint slanted sky reflection.
        const float t = (y - kWindowTop) / (kWindowBottom - kWindowTop);
        Rgb glass = Mix(Rgb{70, 92, 112}, Rgb{24, 34, 48}, t);
        if (Fract((x + y * 0.8f) / kPillarPitch) < 0.18f) glass = Mix(glass, Rgb{140, 160, 178}, 0.35f);
        return glass;
    }
    if (y < kBodyBottom) return Paint(s, x, y - kSealBottom);
    return Scale(s.base, 0.72f);
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f); }

// Rows top to bottom, RGBA.
std::vector<std::uint8_t> TopDownPixels(int n) {
    const Scheme s = SchemeOf(n);
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kLiverySize) * kLiverySize * 4);
    constexpr float kOffsets[2] = {0.25f, 0.75f};
    for (int y = 0; y < kLiverySize; ++y) {
        for (int x = 0; x < kLiverySize; ++x) {
            Rgb sum{0, 0, 0};
            for (float oy : kOffsets) {
                for (float ox : kOffsets) {
                    const Rgb c = Sample(s, static_cast<float>(x) + ox, static_cast<float>(y) + oy);
                    sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                }
            }
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kLiverySize + static_cast<std::size_t>(x)) * 4];
            p[0] = Byte(sum.r * 0.25f);
            p[1] = Byte(sum.g * 0.25f);
            p[2] = Byte(sum.b * 0.25f);
            p[3] = 255;
        }
    }
    return px;
}

std::vector<std::uint8_t> FlipRows(const std::vector<std::uint8_t>& px) {
    const auto row = static_cast<std::size_t>(kLiverySize) * 4;
    std::vector<std::uint8_t> out(px.size());
    for (std::size_t y = 0; y < static_cast<std::size_t>(kLiverySize); ++y) {
        std::copy_n(&px[(static_cast<std::size_t>(kLiverySize) - 1 - y) * row], row, &out[y * row]);
    }
    return out;
}

}  // namespace

std::unique_ptr<engine::Texture> MakeLivery(int n) {
    n = std::clamp(n, 0, kLiveryCount - 1);
    return std::make_unique<engine::Texture>(kLiverySize, kLiverySize, FlipRows(TopDownPixels(n)),
                                             "Livery-" + std::to_string(n));
}

engine::Vec4 LiveryAtlasRect(int n) {
    n = std::clamp(n, 0, kLiveryCount - 1);
    const float w = 1.0f / static_cast<float>(kAtlasColumns), h = 1.0f / static_cast<float>(kAtlasRows);
    const int column = n % kAtlasColumns, row = n / kAtlasColumns;
    return {static_cast<float>(column) * w, 1.0f - static_cast<float>(row + 1) * h, w, h};
}

namespace {

// Livery `n` shrunk into its cell of the atlas (both top to bottom): each thumbnail pixel is
// the mean of the livery's pixels under it.
void PutThumbnail(const std::vector<std::uint8_t>& px, int n, std::vector<std::uint8_t>& atlas) {
    const int atlasWidth = kAtlasColumns * kThumbSize;
    const int left = (n % kAtlasColumns) * kThumbSize, top = (n / kAtlasColumns) * kThumbSize;
    for (int ty = 0; ty < kThumbSize; ++ty) {
        const int y0 = ty * kLiverySize / kThumbSize, y1 = (ty + 1) * kLiverySize / kThumbSize;
        for (int tx = 0; tx < kThumbSize; ++tx) {
            const int x0 = tx * kLiverySize / kThumbSize, x1 = (tx + 1) * kLiverySize / kThumbSize;
            float sum[4] = {0, 0, 0, 0};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += px[(static_cast<std::size_t>(y) * kLiverySize + static_cast<std::size_t>(x)) * 4 +
                                     static_cast<std::size_t>(c)];
            const float count = static_cast<float>((y1 - y0) * (x1 - x0));
            std::uint8_t* out = &atlas[(static_cast<std::size_t>(top + ty) * static_cast<std::size_t>(atlasWidth) +
                                        static_cast<std::size_t>(left + tx)) * 4];
            for (int c = 0; c < 4; ++c) out[c] = Byte(sum[c] / count);
        }
    }
}

}  // namespace

bool WriteLiveries(const fs::path& dataFolder) {
    const fs::path folder = dataFolder / "resources" / "Livery";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("{}: cannot create the folder: {}", folder.string(), ec.message());
        return false;
    }
    bool ok = true;
    const int atlasWidth = kAtlasColumns * kThumbSize, atlasHeight = kAtlasRows * kThumbSize;
    // Cells past the last livery stay clear.
    std::vector<std::uint8_t> atlas(static_cast<std::size_t>(atlasWidth) * static_cast<std::size_t>(atlasHeight) * 4, 0);
    for (int n = 0; n < kLiveryCount; ++n) {
        // PNG rows run top to bottom, as the pixels are made.
        const std::vector<std::uint8_t> px = TopDownPixels(n);
        ok = world::WritePng(folder / ("Livery-" + std::to_string(n) + ".png"), kLiverySize, kLiverySize, 4, px.data()) && ok;
        PutThumbnail(px, n, atlas);
    }
    const fs::path atlasFile = dataFolder / "resources" / (std::string(kLiveryAtlasPath) + ".png");
    ok = world::WritePng(atlasFile, atlasWidth, atlasHeight, 4, atlas.data()) && ok;
    return ok;
}
