#include "tools/PerlinNoise.h"

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace {

// Lattice cell of one coordinate: the cell index wrapped to 0..255 and the offset in it.
// fmod on the floored value is exact, so even huge coordinates never overflow an int.
struct Cell {
    int i0, i1;     // this corner and the next, 0..255
    float f0, f1;   // offsets from them, f0 in [0, 1), f1 = f0 - 1
};

Cell CellOf(float v) {
    const float fl = std::floor(v);
    int i = static_cast<int>(std::fmod(fl, static_cast<float>(PerlinNoise::B)));
    if (i < 0) i += PerlinNoise::B;
    const float f = v - fl;
    return {i, (i + 1) & (PerlinNoise::B - 1), f, f - 1.0f};
}

}  // namespace

PerlinNoise::PerlinNoise(int seed) {
    std::mt19937 generator(static_cast<std::uint32_t>(seed));
    for (int i = 0; i < B; ++i) m_perm[static_cast<std::size_t>(i)] = i;
    for (int i = B - 1; i > 0; --i) {
        const auto r = static_cast<std::size_t>(generator() % static_cast<std::uint32_t>(B));
        std::swap(m_perm[static_cast<std::size_t>(i)], m_perm[r]);
    }
    for (std::size_t i = 0; i < B; ++i) m_perm[i + B] = m_perm[i];
}

PerlinNoise::PerlinNoise(const std::array<int, B>& permutation) {
    for (std::size_t i = 0; i < B; ++i) m_perm[i] = m_perm[i + B] = permutation[i] & (B - 1);
}

float PerlinNoise::GRAD1(int hash, float x) {
    const float grad = 1.0f + static_cast<float>(hash & 7);   // 1..8
    return (hash & 8) ? -grad * x : grad * x;
}

float PerlinNoise::GRAD2(int hash, float x, float y) {
    const float u = (hash & 4) ? y : x;
    const float v = (hash & 4) ? x : y;
    return ((hash & 1) ? -u : u) + ((hash & 2) ? -2.0f * v : 2.0f * v);
}

float PerlinNoise::GRAD3(int hash, float x, float y, float z) {
    const int h = hash & 15;
    const float u = (hash & 8) ? y : x;
    const float v = h < 4 ? y : (h == 12 || h == 14) ? x : z;
    return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

float PerlinNoise::Noise1D(float x) const {
    if (!std::isfinite(x)) return 0.0f;
    const Cell cx = CellOf(x);
    const auto& p = m_perm;
    const float n0 = GRAD1(p[static_cast<std::size_t>(cx.i0)], cx.f0);
    const float n1 = GRAD1(p[static_cast<std::size_t>(cx.i1)], cx.f1);
    return 0.188f * LERP(FADE(cx.f0), n0, n1);
}

float PerlinNoise::Noise2D(float x, float y) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.0f;
    const Cell cx = CellOf(x), cy = CellOf(y);
    const auto& p = m_perm;
    auto hash = [&p](int ix, int iy) { return p[static_cast<std::size_t>(ix + p[static_cast<std::size_t>(iy)])]; };
    const float t = FADE(cy.f0), s = FADE(cx.f0);
    const float n0 = LERP(t, GRAD2(hash(cx.i0, cy.i0), cx.f0, cy.f0), GRAD2(hash(cx.i0, cy.i1), cx.f0, cy.f1));
    const float n1 = LERP(t, GRAD2(hash(cx.i1, cy.i0), cx.f1, cy.f0), GRAD2(hash(cx.i1, cy.i1), cx.f1, cy.f1));
    return 0.507f * LERP(s, n0, n1);
}

float PerlinNoise::Noise3D(float x, float y, float z) const {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return 0.0f;
    const Cell cx = CellOf(x), cy = CellOf(y), cz = CellOf(z);
    const auto& p = m_perm;
    auto hash = [&p](int ix, int iy, int iz) {
        return p[static_cast<std::size_t>(ix + p[static_cast<std::size_t>(iy + p[static_cast<std::size_t>(iz)])])];
    };
    const float r = FADE(cz.f0), t = FADE(cy.f0), s = FADE(cx.f0);
    // Blend along z first, then y, then x.
    auto edge = [&](int ix, float fx, int iy, float fy) {
        return LERP(r, GRAD3(hash(ix, iy, cz.i0), fx, fy, cz.f0), GRAD3(hash(ix, iy, cz.i1), fx, fy, cz.f1));
    };
    const float n0 = LERP(t, edge(cx.i0, cx.f0, cy.i0, cy.f0), edge(cx.i0, cx.f0, cy.i1, cy.f1));
    const float n1 = LERP(t, edge(cx.i1, cx.f1, cy.i0, cy.f0), edge(cx.i1, cx.f1, cy.i1, cy.f1));
    return 0.936f * LERP(s, n0, n1);
}

// Octave k samples at 2^k times the base rate and weighs 1 / 2^k. A zero or non-finite
// frequency makes the coordinates non-finite, and those octaves read 0; past about 128
// octaves the rate overflows and the rest add nothing, so the sum stops there.
float PerlinNoise::FractalNoise1D(float x, int octNum, float frq, float amp) const {
    float sum = 0.0f, scale = 1.0f;
    for (int k = 0; k < octNum && std::isfinite(scale); ++k, scale *= 2.0f) sum += Noise1D(scale * x / frq) * amp / scale;
    return sum;
}

float PerlinNoise::FractalNoise2D(float x, float y, int octNum, float frq, float amp) const {
    float sum = 0.0f, scale = 1.0f;
    for (int k = 0; k < octNum && std::isfinite(scale); ++k, scale *= 2.0f) sum += Noise2D(scale * x / frq, scale * y / frq) * amp / scale;
    return sum;
}

float PerlinNoise::FractalNoise3D(float x, float y, float z, int octNum, float frq, float amp) const {
    float sum = 0.0f, scale = 1.0f;
    for (int k = 0; k < octNum && std::isfinite(scale); ++k, scale *= 2.0f) {
        sum += Noise3D(scale * x / frq, scale * y / frq, scale * z / frq) * amp / scale;
    }
    return sum;
}
