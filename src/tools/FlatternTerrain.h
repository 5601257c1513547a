// Authoring tool: flattens the rectangle of a terrain under this object to the object's
// height, for road beds, towns and stations. Place the object where the flat ground goes,
// scale it along x and z to the rectangle's size (metres) and call "flatTerrain".
//
// The object's world position is read as a position on the terrain, so the terrain must sit
// at the world origin; the object's rotation is ignored. Cells are counted as
// resolution / size per metre (not (resolution - 1) / size) and truncated toward zero, as
// our tiles were flattened: the rectangle spans 2 * half + 1 samples, half =
// trunc(resolution / size * scale / 2), around trunc(resolution / size * position). Samples
// outside the map are left out.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class Terrain;
}

// The name is spelled so (a flattening tool); scene files name the type.
class FlatternTerrain : public engine::Behaviour {
public:
    engine::Vec3 rectCenter{0};         // metres, world; this object's position at the latest call
    float rectSizeX = 0;                // this object's world scale along x (metres of rectangle)
    float rectSizeY = 0;                // ... and along z
    engine::Vec2i rectCenterMap{0, 0};  // centre sample (x, z)
    int rectSizeXMap = 0;               // half sizes in samples along x and z
    int rectSizeYMap = 0;
    float rectSizeHMap = 0;             // target height, fraction of TerrainGenerator::kTerrainHeight
    std::vector<float> heightMap;       // the terrain's heights (m), heightMap[z * resolution + x]
    // The terrain to flatten; when none is set, the first active terrain of the scene.
    engine::Terrain* terrain = nullptr;

    static void Reflect(engine::Reflector<FlatternTerrain>& r);

    // Sets every sample of the rectangle to the object's height and hands the heights back
    // to the terrain data (and its TerrainCollider, when it has one). Does nothing, with one
    // warning, when there is no terrain with heights.
    void flatTerrain();

    // True when sample (xrow, yrow) = (x, z) lies in the latest call's rectangle, edges included.
    bool PunchOutRectangle(int xrow, int yrow) const;

protected:
    bool ticks() const override { return false; }
};
