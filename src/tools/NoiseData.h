// Settings of one fractal noise layer of the terrain generator (the rolling ground, the
// mountains, the grass patches). Saved inside the generator's fields in scene files.
#pragma once
#include "engine/reflect/Reflect.h"

struct NoiseData {
    int seed = 3;              // picks the permutation (see PerlinNoise)
    int octaves = 6;           // 0 gives flat noise (0 everywhere)
    float frequency = 1200;    // wavelength of the first octave in world units (m); larger is smoother
    float amplitude = 0;       // first octave's peak, as a fraction of the terrain's height; set per use

    static void Reflect(engine::Reflector<NoiseData>& r);
};
