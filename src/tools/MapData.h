// What the grid map editor saves between sessions (XMLOp writes it as XML): the grid size in
// cells and the last lane setting used.
#pragma once
#include "engine/reflect/Reflect.h"

struct MapData {
    int columns = 20;
    int rows = 20;
    int LastLaneUsed = 0;

    static void Reflect(engine::Reflector<MapData>& r);
};
