// The random numbers of the scene decorations (flags, pictures, liveries): one generator for
// all of them, seeded from the device at start; tests seed it to replay a draw.
#pragma once
#include <random>

namespace DecorRandom {

std::mt19937& Generator();
void Seed(unsigned seed);
// Uniform in [lo, hi]; lo when hi < lo.
float Range(float lo, float hi);
// Uniform whole number in [lo, hi]; lo when hi < lo.
int Int(int lo, int hi);

}  // namespace DecorRandom
