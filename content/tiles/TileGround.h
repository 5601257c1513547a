// A tile's ground: the terrain generator's run with the tile's noise settings, laid on the
// road profile and shaped to the tile's character (coast, hills, mountains, the strait), then
// flattened under every road, the city and each forecourt with the flattening tool, painted
// in four layers (grass, hill grass, rock, sand) and given its collider; and the sea.
//
//   TileGround ground(tile, map);
//   ground.Generate(layers);                    // heights, shaped
//   ground.AddFlatZone({x0, z0, x1, z1}, y);    // forecourts, fields …
//   engine::GameObject& terrain = ground.Finish();
//
// Frames: world metres. The terrain object is named "Terrain" and ends at the tile's corner
// (TileWestX, 0, −1500), covering the tile; while it is shaped it stands at the world origin,
// as the flattening tool reads its rectangles there.
#pragma once
#include "content/roads/RoadMap.h"
#include "engine/math/Math.h"
#include "engine/render/TerrainData.h"

#include <memory>
#include <vector>

namespace engine {
class GameObject;
class TerrainData;
class Texture;
class Transform;
}  // namespace engine

namespace world {

class Assets;

struct Rect {
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;   // world metres, x0 < x1, z0 < z1
    bool Contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    bool Overlaps(const Rect& o) const { return x0 < o.x1 && o.x0 < x1 && z0 < o.z1 && o.z0 < z1; }
};

class TileGround {
public:
    static constexpr int kResolution = 1025;            // height samples per side
    static constexpr int kSplatResolution = 512;        // splat texels per side (5.9 m each)
    static constexpr float kSpacing = 3000.0f / 1024;   // metres between samples

    TileGround(int tile, const RoadMap& map);
    ~TileGround();

    // Makes the "Terrain" object and runs the generator on it, then shapes the heights.
    void Generate(const std::vector<engine::TerrainLayer>& layers);
    // Ground to flatten to `height` (m, world) once Finish runs; kept out of the road blend.
    void AddFlatZone(const Rect& rect, float height);
    // Flattens (city, zones, then the roads in slices along the profile), paints, adds the
    // collider and moves the terrain to the tile's corner. Returns the terrain object.
    engine::GameObject& Finish();

    // Ground height (m) at a world point (bilinear; after Finish, the final ground).
    float Height(float x, float z) const;
    // Slope there, degrees from level.
    float Steepness(float x, float z) const;
    // True on a road bed (the road and a metre beyond its edge).
    bool OnRoad(float x, float z) const;
    // Metres from the point to the nearest bed: roads, the city, yards (0 on one).
    float RoadDistance(float x, float z) const;
    // The city's flat rectangle (the city's columns and the rows its streets use).
    const Rect& cityRect() const { return city_; }
    // The extent of ground under the sea, or an empty rect (x0 == x1) when none.
    Rect SeaExtent() const;
    int flattenCalls() const { return flattenCalls_; }
    engine::TerrainData* data() const { return data_; }

private:
    struct Zone {
        Rect rect;
        float height;
    };
    float LocalX(float x) const;
    void BuildRoadMask();
    void Shape();
    void Flatten(int i0, int i1, int k0, int k1, float height);
    void FlattenRoads();
    void Paint();

    int tile_;
    const RoadMap& map_;
    Rect city_;
    std::vector<Zone> zones_;
    std::vector<unsigned char> roadMask_;   // road beds, per sample
    std::vector<float> roadDistance_;       // metres to the nearest road bed
    engine::GameObject* terrain_ = nullptr;
    engine::TerrainData* data_ = nullptr;
    engine::GameObject* flattener_ = nullptr;
    int flattenCalls_ = 0;
    bool finished_ = false;
};

// The sea of a tile: a plane at kSeaLevel over `extent` (world), drawn with the water
// material, no collider (the sea bed is the terrain). Null when the extent is empty.
engine::GameObject* BuildWater(Assets& assets, const Rect& extent, engine::Transform* parent);

// The four ground pictures, made in code (128 px): grass, hill grass, rock, sand.
std::vector<std::unique_ptr<engine::Texture>> MakeGroundTextures();
// The terrain layers with those pictures, written and registered once per build
// ("Textures/Ground/Grass" …).
std::vector<engine::TerrainLayer> GroundLayers(Assets& assets);

}  // namespace world
