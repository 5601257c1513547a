/*
 * Keeps one shared generator and draws from it, so seeding it once fixes the sequence of all later
 * draws made through it.
 */
#include "ambience/DecorRandom.h"

namespace DecorRandom {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

void Seed(unsigned seed) { Generator().seed(seed); }

float Range(float lo, float hi) {
    if (!(hi > lo)) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(Generator());
}

int Int(int lo, int hi) {
    if (hi < lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi)(Generator());
}

}  // namespace DecorRandom
