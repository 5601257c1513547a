#include "tools/DetailPrototypeData.h"

#include "engine/render/Texture.h"

void DetailPrototypeData::Reflect(engine::Reflector<DetailPrototypeData>& r) {
    r.field("detail", &DetailPrototypeData::detail);
    r.field("renderMode", &DetailPrototypeData::renderMode);
    r.field("minHeight", &DetailPrototypeData::minHeight);
    r.field("maxHeight", &DetailPrototypeData::maxHeight);
    r.field("healthy", &DetailPrototypeData::healthy);
    r.field("dry", &DetailPrototypeData::dry);
}
// Registered in TerrainGenerator.cpp, ahead of the generator that holds a list of them.
