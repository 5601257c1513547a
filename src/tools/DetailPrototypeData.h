// One kind of grass or small clutter the terrain generator puts on a terrain: its picture,
// how it is drawn, its size range and its colours between lush and dried out.
//
// The engine's detail layer (engine::TerrainDetailLayer) holds a picture and one colour: the
// generator passes `detail` and `healthy` on; renderMode, the height range and `dry` are
// kept here for when the renderer draws detail.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Texture;
}

// How a detail kind is drawn: camera-facing cards, lit like a mesh, or waving grass.
enum class DetailRenderMode : int { Billboard = 0, Lit = 1, Grass = 2 };

struct DetailPrototypeData {
    engine::Texture* detail = nullptr;
    DetailRenderMode renderMode = DetailRenderMode::Billboard;
    float minHeight = 0;   // metres, the shortest and tallest tufts
    float maxHeight = 0;
    engine::Color healthy;
    engine::Color dry;

    static void Reflect(engine::Reflector<DetailPrototypeData>& r);
};
