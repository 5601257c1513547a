// Classic gradient noise after Ken Perlin, with the gradient sets and output scales of
// Stefan Gustavson's public-domain noise1234 (1D × 0.188, 2D × 0.507, 3D × 0.936, so each
// stays within about ±1), plus fractal sums of it. The terrain generator samples it in
// world units divided by a frequency; the lattice repeats every 256 units of noise space.
//
// The permutation comes from a seed through a fixed shuffle:
//   - the generator is std::mt19937 seeded with the seed (as an unsigned 32-bit value, so
//     -1 seeds like 4294967295). The standard fixes its output sequence exactly, so a seed
//     gives the same permutation, and the same terrain, with every compiler and machine;
//   - for i = 255 down to 1, entry i swaps with entry r, r = generator() % 256. mt19937
//     yields uniform 32-bit values and 2^32 is a multiple of 256, so r is exactly uniform
//     over 0..255. r is drawn from the whole table for every i (not just 0..i), as our
//     stored tile scenes were made: keep it, or every regenerated terrain changes.
// std::uniform_int_distribution is avoided on purpose: its mapping differs between
// standard libraries.
#pragma once

#include <array>

class PerlinNoise {
public:
    static constexpr int B = 256;   // lattice period and permutation size

    // The shuffled permutation of the seed.
    explicit PerlinNoise(int seed);
    // A given permutation of 0..255 (a reference table, a stored one). Entries are taken
    // modulo 256, so no input can index outside the table.
    explicit PerlinNoise(const std::array<int, B>& permutation);

    // Single octave, about -1..1; 0 on every lattice point, and 0 for non-finite input.
    float Noise1D(float x) const;
    float Noise2D(float x, float y) const;
    float Noise3D(float x, float y, float z) const;

    // Sum over octaves k = 0 .. octNum-1 of noise(2^k * p / frq) * amp / 2^k. `frq` is the
    // wavelength of the first octave in the caller's units (larger: smoother); 0 octaves
    // give 0.
    float FractalNoise1D(float x, int octNum, float frq, float amp) const;
    float FractalNoise2D(float x, float y, int octNum, float frq, float amp) const;
    float FractalNoise3D(float x, float y, float z, int octNum, float frq, float amp) const;

    // Building blocks, public so their exact shape can be checked.
    static float FADE(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
    static float LERP(float t, float a, float b) { return a + t * (b - a); }
    static float GRAD1(int hash, float x);
    static float GRAD2(int hash, float x, float y);
    static float GRAD3(int hash, float x, float y, float z);

    // 0..255 twice over, so perm[i + perm[j]] needs no wrap.
    const std::array<int, 2 * B>& perm() const { return m_perm; }

private:
    std::array<int, 2 * B> m_perm{};
};
