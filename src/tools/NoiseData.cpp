#include "tools/NoiseData.h"

void NoiseData::Reflect(engine::Reflector<NoiseData>& r) {
    r.field("seed", &NoiseData::seed);
    r.field("octaves", &NoiseData::octaves);
    r.field("frequency", &NoiseData::frequency);
    r.field("amplitude", &NoiseData::amplitude);
}
// Registered in TerrainGenerator.cpp, ahead of the generator that holds three of them.
