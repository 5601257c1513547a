#include "tools/FlatternTerrain.h"

#include "engine/app/Log.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tools/TerrainGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

void FlatternTerrain::Reflect(engine::Reflector<FlatternTerrain>& r) {
    // The rectangle fields are worked out from the object on every call; only the terrain is
    // a setting a scene carries.
    r.field("terrain", &FlatternTerrain::terrain);
    r.operation("flatTerrain", &FlatternTerrain::flatTerrain);
}
ENGINE_REGISTER_TYPE(FlatternTerrain)

namespace {

// Toward zero, as whole samples. Values far off any map are held at ±2^30 so the int
// arithmetic after it cannot overflow; such a rectangle misses the map either way.
int TruncCells(float v) {
    constexpr float kFar = 1073741824.0f;
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -kFar, kFar)));
}

}  // namespace

bool FlatternTerrain::PunchOutRectangle(int xrow, int yrow) const {
    const long long x = xrow, z = yrow;
    return rectCenterMap.x - static_cast<long long>(rectSizeXMap) <= x && x <= rectCenterMap.x + static_cast<long long>(rectSizeXMap) &&
           rectCenterMap.y - static_cast<long long>(rectSizeYMap) <= z && z <= rectCenterMap.y + static_cast<long long>(rectSizeYMap);
}

void FlatternTerrain::flatTerrain() {
    if (!terrain) terrain = engine::FindObjectOfType<engine::Terrain>();
    engine::TerrainData* data = terrain ? terrain->data : nullptr;
    if (data == nullptr && terrain) data = terrain->gameObject().GetComponent<engine::TerrainData>();
    if (data == nullptr || !data->valid()) {
        engine::Log::Warning("flatten '{}': no terrain with a height map to flatten", gameObject().name());
        return;
    }

    const int res = data->resolution();
    heightMap = data->heights();

    rectCenter = transform().position();
    const engine::Vec3 scale = transform().lossyScale();
    rectSizeX = scale.x;
    rectSizeY = scale.z;
    const float perMetreX = static_cast<float>(res) / data->sizeX();
    const float perMetreZ = static_cast<float>(res) / data->sizeZ();
    rectCenterMap = {TruncCells(perMetreX * rectCenter.x), TruncCells(perMetreZ * rectCenter.z)};
    rectSizeXMap = TruncCells(perMetreX * rectSizeX * 0.5f);
    rectSizeYMap = TruncCells(perMetreZ * rectSizeY * 0.5f);
    rectSizeHMap = rectCenter.y / TerrainGenerator::kTerrainHeight;

    // The fraction times the terrain's height is the object's y again: taken directly, so the
    // flat ground sits exactly at the object and not a rounding step off.
    const float target = rectCenter.y;   // metres
    const auto n = static_cast<std::size_t>(res);
    for (int z = 0; z < res; ++z) {
        for (int x = 0; x < res; ++x) {
            if (PunchOutRectangle(x, z)) heightMap[static_cast<std::size_t>(z) * n + static_cast<std::size_t>(x)] = target;
        }
    }

    const float sizeX = data->sizeX(), sizeZ = data->sizeZ();
    data->SetHeights(heightMap, res, sizeX, sizeZ);
    engine::TerrainCollider* collider = data->gameObject().GetComponent<engine::TerrainCollider>();
    if (!collider) collider = terrain->gameObject().GetComponent<engine::TerrainCollider>();
    if (collider) collider->SetHeights(heightMap, res, sizeX, sizeZ);
}
