// Gradient noise: the reference values of the public-domain noise1234 with Ken Perlin's
// permutation, its building blocks, the seeded shuffle and the fractal sums.
#include "tools/PerlinNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One row of the table: a point, then the 1D, 2D and 3D noise expected there. noise1 depends on x
// alone and noise2 on x and y, so a single point serves all three functions.
struct ReferenceRow {
    float x, y, z;
    float noise1, noise2, noise3;
};

struct Reference {
    std::vector<int> permutation;
    std::vector<ReferenceRow> rows;
};

// A file that cannot be opened raises no error here: getline fails at once and both vectors come
// back empty. Callers must therefore check the sizes before using the result.
Reference LoadReference() {
    Reference ref;
    std::ifstream in(std::string(LINTAS_TESTDATA_DIR) + "/gradient-noise-reference.tsv");
    const std::string tag = "# permutation:";
    for (std::string line; std::getline(in, line);) {
        // The permutation line also begins with '#', so it has to be recognised before the general
        // comment skip below, which would otherwise discard it. rfind with position 0 is a
        // starts-with test.
        if (line.rfind(tag, 0) == 0) {
            std::istringstream values(line.substr(tag.size()));
            // Reading stops at the first token that is not an integer, so a damaged list shows up
            // as a wrong size.
            for (int v; values >> v;) ref.permutation.push_back(v);
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        std::istringstream values(line);
        ReferenceRow row{};
        // A row counts only if all six numbers parse. Malformed rows, a column header for
        // instance, are dropped silently.
        if (values >> row.x >> row.y >> row.z >> row.noise1 >> row.noise2 >> row.noise3) ref.rows.push_back(row);
    }
    return ref;
}

// True if the second half repeats the first and the first holds each of 0 to B - 1 exactly once.
// After sorting, entry i must equal i: a duplicate such as 0, 0, 2 fails at i = 1, where 0 is
// found.
bool IsPermutationTwice(const std::array<int, 2 * PerlinNoise::B>& perm) {
    std::vector<int> first(perm.begin(), perm.begin() + PerlinNoise::B);
    // The halves are compared in stored order, so this must come before the sort rearranges the
    // copy.
    if (!std::equal(first.begin(), first.end(), perm.begin() + PerlinNoise::B)) return false;
    std::sort(first.begin(), first.end());
    for (int i = 0; i < PerlinNoise::B; ++i) {
        if (first[static_cast<std::size_t>(i)] != i) return false;
    }
    return true;
}

}  // namespace

TEST(PerlinNoise, MatchesTheReferenceValuesWithPerlinsPermutation) {
    const Reference ref = LoadReference();
    // This must stop the test rather than just record a failure: the copy below writes into a
    // fixed array, and a longer list would run past its end.
    ASSERT_EQ(ref.permutation.size(), 256u) << "reference file missing or unreadable";
    ASSERT_FALSE(ref.rows.empty());
    std::array<int, PerlinNoise::B> perm{};
    std::copy(ref.permutation.begin(), ref.permutation.end(), perm.begin());
    const PerlinNoise noise(perm);
    for (const ReferenceRow& row : ref.rows) {
        SCOPED_TRACE(testing::Message() << "at (" << row.x << ", " << row.y << ", " << row.z << ")");
        EXPECT_NEAR(noise.Noise1D(row.x), row.noise1, 1e-5);
        EXPECT_NEAR(noise.Noise2D(row.x, row.y), row.noise2, 1e-5);
        EXPECT_NEAR(noise.Noise3D(row.x, row.y, row.z), row.noise3, 1e-5);
    }
}

TEST(PerlinNoise, BuildingBlocks) {
    struct Case {
        const char* what;
        float got, want;
    };
    // FADE(0.25) tells the quintic 6t^5 - 15t^4 + 10t^3 from the older cubic 3t^2 - 2t^3, which
    // gives 0.15625 there; 0, 0.5 and 1 come out the same for both. LERP takes the weight first: 2
    // + 0.25 * (6 - 2) = 3. In GRAD2(7) all three bits act: u = 0.5 and v = 0.25 after the swap,
    // giving -0.5 - 2 * 0.25 = -1. In GRAD3(5), u is x and v is z, and bit 0 negates u: -1 + 3 =
    // 2.
    const Case cases[] = {
        {"FADE(0)", PerlinNoise::FADE(0.0f), 0.0f},
        {"FADE(0.25)", PerlinNoise::FADE(0.25f), 0.103515625f},
        {"FADE(0.5)", PerlinNoise::FADE(0.5f), 0.5f},
        {"FADE(1)", PerlinNoise::FADE(1.0f), 1.0f},
        {"LERP(0, 2, 6)", PerlinNoise::LERP(0.0f, 2.0f, 6.0f), 2.0f},
        {"LERP(0.25, 2, 6)", PerlinNoise::LERP(0.25f, 2.0f, 6.0f), 3.0f},
        {"LERP(1, 2, 6)", PerlinNoise::LERP(1.0f, 2.0f, 6.0f), 6.0f},
        // GRAD1: slope 1 + (h & 7), negative with bit 3.
        {"GRAD1(0, 0.5)", PerlinNoise::GRAD1(0, 0.5f), 0.5f},
        {"GRAD1(7, 0.5)", PerlinNoise::GRAD1(7, 0.5f), 4.0f},
        {"GRAD1(8, 0.5)", PerlinNoise::GRAD1(8, 0.5f), -0.5f},
        {"GRAD1(15, 0.5)", PerlinNoise::GRAD1(15, 0.5f), -4.0f},
        // GRAD2 at (0.25, 0.5): bit 2 swaps x and y, bit 0 negates u, bit 1 negates 2v.
        {"GRAD2(0)", PerlinNoise::GRAD2(0, 0.25f, 0.5f), 1.25f},
        {"GRAD2(1)", PerlinNoise::GRAD2(1, 0.25f, 0.5f), 0.75f},
        {"GRAD2(2)", PerlinNoise::GRAD2(2, 0.25f, 0.5f), -0.75f},
        {"GRAD2(4)", PerlinNoise::GRAD2(4, 0.25f, 0.5f), 1.0f},
        {"GRAD2(7)", PerlinNoise::GRAD2(7, 0.25f, 0.5f), -1.0f},
        // GRAD3 at (1, 2, 3): u is y from 8 up, v is y below 4, x at 12 and 14, else z.
        {"GRAD3(0)", PerlinNoise::GRAD3(0, 1, 2, 3), 3.0f},
        {"GRAD3(3)", PerlinNoise::GRAD3(3, 1, 2, 3), -3.0f},
        {"GRAD3(5)", PerlinNoise::GRAD3(5, 1, 2, 3), 2.0f},
        {"GRAD3(8)", PerlinNoise::GRAD3(8, 1, 2, 3), 5.0f},
        {"GRAD3(12)", PerlinNoise::GRAD3(12, 1, 2, 3), 3.0f},
        {"GRAD3(13)", PerlinNoise::GRAD3(13, 1, 2, 3), 1.0f},
        {"GRAD3(14)", PerlinNoise::GRAD3(14, 1, 2, 3), 1.0f},
        {"GRAD3(17), only the low four bits count", PerlinNoise::GRAD3(17, 1, 2, 3), 1.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(c.got, c.want) << c.what;
}

TEST(PerlinNoise, SeededShuffleIsAFixedPermutationStoredTwice) {
    // The first entries for seed 3 (the generator's default) from an independent mt19937:
    // a change of generator or draw would reshape every generated terrain.
    const int seed3[] = {192, 177, 79, 10, 63, 230, 129, 238, 107, 195, 175, 153, 207, 3, 42, 130};
    const PerlinNoise three(3);
    for (std::size_t i = 0; i < std::size(seed3); ++i) EXPECT_EQ(three.perm()[i], seed3[i]) << "entry " << i;
    // A negative seed seeds as its unsigned 32-bit value.
    EXPECT_EQ(PerlinNoise(-1).perm()[0], 144);

    for (int seed : {0, 1, 3, 4, -1, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(seed);
        // Two separate objects from one seed must agree, so the shuffle may not depend on state
        // left behind by an earlier construction.
        const PerlinNoise a(seed), b(seed);
        EXPECT_EQ(a.perm(), b.perm());
        EXPECT_TRUE(IsPermutationTwice(a.perm()));
    }
    EXPECT_NE(PerlinNoise(3).perm(), PerlinNoise(4).perm());
    EXPECT_NE(PerlinNoise(0).perm(), PerlinNoise(1).perm());
    // The point has fractional coordinates on purpose: on a lattice point the noise is 0 for every
    // table, and the two seeds would compare equal.
    EXPECT_NE(PerlinNoise(3).Noise2D(10.3f, 4.7f), PerlinNoise(4).Noise2D(10.3f, 4.7f));
}

TEST(PerlinNoise, GivenTableIsStoredTwiceAndKeptInRange) {
    std::array<int, PerlinNoise::B> reversed{};
    for (int i = 0; i < PerlinNoise::B; ++i) reversed[static_cast<std::size_t>(i)] = 255 - i;
    EXPECT_TRUE(IsPermutationTwice(PerlinNoise(reversed).perm()));

    std::array<int, PerlinNoise::B> wild{};
    // The entries run from -70000 to 185000, far outside the table's range on both sides. A plain
    // remainder would not do for the negative ones: -70000 % 256 is -112 in C++, which the lower
    // bound below rejects.
    for (int i = 0; i < PerlinNoise::B; ++i) wild[static_cast<std::size_t>(i)] = i * 1000 - 70000;
    const PerlinNoise noise(wild);
    for (int v : noise.perm()) {
        EXPECT_GE(v, 0);
        EXPECT_LT(v, PerlinNoise::B);
    }
    EXPECT_TRUE(std::isfinite(noise.Noise3D(1.5f, 2.5f, 3.5f)));
}

TEST(PerlinNoise, OddCoordinatesGiveFiniteNoise) {
    const PerlinNoise noise(3);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // Comparing with 0 also rules out NaN, which equals nothing. In the next two checks one
    // infinite coordinate is enough to make the whole result 0, though the others are finite.
    EXPECT_EQ(noise.Noise1D(nan), 0.0f);
    EXPECT_EQ(noise.Noise2D(inf, 1.5f), 0.0f);
    EXPECT_EQ(noise.Noise3D(1.5f, -inf, 2.5f), 0.0f);
    // Far out the lattice wraps every 256 units; floats there are whole numbers, lattice points.
    EXPECT_EQ(noise.Noise2D(3.0e9f, -7.0e12f), 0.0f);
    // Four wraps of 256 take -1000.25 to 23.75. Both lie 0.75 into their cell only if the cell is
    // found by rounding down; truncating toward zero would give -0.25 for the negative one.
    EXPECT_FLOAT_EQ(noise.Noise2D(-1000.25f + 256.0f * 4, 3.5f), noise.Noise2D(-1000.25f, 3.5f));
    EXPECT_EQ(noise.FractalNoise2D(10.5f, 4.5f, 6, 0.0f, 1.0f), 0.0f);   // zero frequency
    // The coordinates double with each octave and leave the float range long before the last one,
    // yet the sum has to stay finite.
    EXPECT_TRUE(std::isfinite(noise.FractalNoise2D(10.5f, 4.5f, 100000, 3.0f, 1.0f)));
}

TEST(PerlinNoise, FractalSumHalvesEachOctave) {
    const PerlinNoise noise(7);
    struct Point {
        float x, y, z;
    };
    const Point points[] = {{0, 0, 0}, {123.4f, 56.7f, 8.9f}, {-300.5f, 2048.25f, 77.0f}, {4096.0f, 4096.0f, 1.0f}};
    for (const Point& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
        // No octaves, or a negative number of them, is an empty sum and gives exactly 0.
        EXPECT_EQ(noise.FractalNoise1D(p.x, 0, 50, 3), 0.0f);
        EXPECT_EQ(noise.FractalNoise2D(p.x, p.y, 0, 50, 3), 0.0f);
        EXPECT_EQ(noise.FractalNoise3D(p.x, p.y, p.z, 0, 50, 3), 0.0f);
        EXPECT_EQ(noise.FractalNoise2D(p.x, p.y, -2, 50, 3), 0.0f);

        // The expected sums are built by hand: coordinates are divided by the frequency, then
        // doubled per octave while the amplitude halves, 3, 1.5, 0.75. For x = 123.4 the octaves
        // sample at 2.468, 4.936 and 9.872. The total is not scaled back to the first amplitude.
        const float one = noise.Noise2D(p.x / 50, p.y / 50) * 3;
        const float two = one + noise.Noise2D(2 * p.x / 50, 2 * p.y / 50) * 1.5f;
        const float three = two + noise.Noise2D(4 * p.x / 50, 4 * p.y / 50) * 0.75f;
        EXPECT_NEAR(noise.FractalNoise2D(p.x, p.y, 1, 50, 3), one, 1e-6);
        EXPECT_NEAR(noise.FractalNoise2D(p.x, p.y, 2, 50, 3), two, 1e-6);
        EXPECT_NEAR(noise.FractalNoise2D(p.x, p.y, 3, 50, 3), three, 1e-6);
        EXPECT_NEAR(noise.FractalNoise1D(p.x, 2, 50, 3),
                    noise.Noise1D(p.x / 50) * 3 + noise.Noise1D(2 * p.x / 50) * 1.5f, 1e-6);
        EXPECT_NEAR(noise.FractalNoise3D(p.x, p.y, p.z, 2, 50, 3),
                    noise.Noise3D(p.x / 50, p.y / 50, p.z / 50) * 3 + noise.Noise3D(2 * p.x / 50, 2 * p.y / 50, 2 * p.z / 50) * 1.5f,
                    1e-6);
    }
}
