#include "content/tiles/TileBorders.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/props/Props.h"
#include "content/tiles/TileGround.h"
#include "content/tiles/TileLayout.h"
#include "content/tiles/TilePlan.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace world {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr float kHalf = kTileSize * 0.5f;
const engine::Color kConcrete = engine::Color::Bytes(168, 166, 160);
const engine::Color kCoping = engine::Color::Bytes(132, 130, 126);

// World x of a tile edge (side 1 west, 3 east) and the way out through it (−1, +1).
float EdgeX(int tile, int side) { return side == 1 ? TileWestX(tile) : TileEastX(tile); }
float Outward(int side) { return side == 1 ? -1.0f : 1.0f; }

// The apron's ground past the edge `side`: from the tile's own heights along the edge it eases
// over kApronGroundBlend to the bed under the neighbour's road profile.
float ApronGroundY(const TileGround& ground, int tile, int side, float x, float z) {
    const float edge = EdgeX(tile, side);
    const int neighbour = side == 1 ? tile - 1 : tile + 1;
    const float bed = RoadSurfaceY(neighbour, x) - kGroundBelowRoad;
    const float atEdge = ground.Height(edge, std::clamp(z, -kHalf, kHalf));
    return atEdge + (bed - atEdge) * SmoothStep(0.0f, kApronGroundBlend, std::abs(x - edge));
}

// A wall over its footprint in `b` (vertices relative to `origin`): both long faces, the top
// and the two ends, the top kBorderWallHeight over the highest ground under each step, the
// foot kBorderWallFooting under the lowest ground of the whole run.
void AddWall(MeshBuilder& b, const WallFootprint& f, const std::function<float(float, float)>& groundAt, Vec3 origin) {
    const bool alongX = (f.x1 - f.x0) >= (f.z1 - f.z0);
    const float length = alongX ? f.x1 - f.x0 : f.z1 - f.z0;
    const int steps = std::max(1, static_cast<int>(std::ceil(length / kBorderWallStep)));
    // Points along the run: (along, ground max across the wall), world.
    std::vector<float> along(static_cast<std::size_t>(steps) + 1), top(along.size());
    float lowest = 1e9f;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float s = (alongX ? f.x0 : f.z0) + t * length;
        float hi = -1e9f;
        for (float across : {0.0f, 0.5f, 1.0f}) {
            const float x = alongX ? s : f.x0 + across * (f.x1 - f.x0);
            const float z = alongX ? f.z0 + across * (f.z1 - f.z0) : s;
            const float g = groundAt(x, z);
            hi = std::max(hi, g);
            lowest = std::min(lowest, g);
        }
        along[static_cast<std::size_t>(i)] = s;
        top[static_cast<std::size_t>(i)] = hi + kBorderWallHeight;
    }
    const float foot = lowest - kBorderWallFooting;
    // Corner of the footprint at `s` along the run, on side a (0: low x or z, 1: high), height y.
    const auto at = [&](float s, int a, float y) {
        const Vec3 w = alongX ? Vec3{s, y, a ? f.z1 : f.z0} : Vec3{a ? f.x1 : f.x0, y, s};
        return w - origin;
    };
    const Vec3 across = alongX ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    const Vec3 ahead = alongX ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
    for (int i = 0; i < steps; ++i) {
        const float s0 = along[static_cast<std::size_t>(i)], s1 = along[static_cast<std::size_t>(i) + 1];
        const float t0 = top[static_cast<std::size_t>(i)], t1 = top[static_cast<std::size_t>(i) + 1];
        b.color = kConcrete;
        b.QuadFacing(at(s0, 0, foot), at(s1, 0, foot), at(s1, 0, t1), at(s0, 0, t0), -across);
        b.QuadFacing(at(s0, 1, foot), at(s1, 1, foot), at(s1, 1, t1), at(s0, 1, t0), across);
        b.color = kCoping;
        b.QuadFacing(at(s0, 0, t0), at(s1, 0, t1), at(s1, 1, t1), at(s0, 1, t0), {0, 1, 0});
    }
    b.color = kConcrete;
    const float sFirst = along.front(), sLast = along.back();
    b.QuadFacing(at(sFirst, 0, foot), at(sFirst, 1, foot), at(sFirst, 1, top.front()), at(sFirst, 0, top.front()), -ahead);
    b.QuadFacing(at(sLast, 0, foot), at(sLast, 1, foot), at(sLast, 1, top.back()), at(sLast, 0, top.back()), ahead);
}

// A drawn, solid part: the mesh under `path` (written once), a renderer and a mesh collider.
GameObject& SolidMesh(Assets& assets, const std::string& path, const std::string& name, std::unique_ptr<engine::Mesh> mesh,
                      engine::Material* material, Vec3 position, engine::Transform& parent) {
    engine::Mesh* saved = assets.Mesh(path, std::move(mesh));
    GameObject& o = GameObject::Create(name, &parent);
    o.transform().setPosition(position);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = saved;
    r.setSharedMaterial(material);
    if (saved) o.AddComponent<engine::MeshCollider>().SetMesh(saved->positions, saved->indices);
    return o;
}

engine::Material* ApronGroundMaterial(Assets& assets) {
    constexpr const char* kPath = "Materials/Tiles/ApronGround";
    if (engine::Resources::Exists(kPath)) {
        if (auto* m = engine::Resources::Load<engine::Material>(kPath)) return m;
    }
    // The terrain's own grass picture (written by GroundLayers before any tile is finished).
    engine::Texture* grass = engine::Resources::Exists("Textures/Ground/Grass") ? engine::Resources::Load<engine::Texture>("Textures/Ground/Grass") : nullptr;
    return assets.Material(kPath, "Lit", engine::Color::White(), grass);
}

}  // namespace

float QuayBarrierX(bool west) {
    const float b = kBorderWallThickness * 0.5f;
    const float tileWest = TileWestX(kFerryTile);
    return west ? tileWest + kStraitWestX - kShoreWallInset - b : tileWest + kStraitEastX + kShoreWallInset + b;
}

std::vector<WallFootprint> BorderWalls(int tile) {
    std::vector<WallFootprint> walls;
    const float west = TileWestX(tile), east = TileEastX(tile), t = kBorderWallThickness;
    const float road = MainRoadZ(), gap = kApronHalfWidth;
    walls.push_back({"Wall North", west, kHalf - t, east, kHalf});
    walls.push_back({"Wall South", west, -kHalf, east, -kHalf + t});
    for (int side : {1, 3}) {
        const char* name = side == 1 ? "Wall West" : "Wall East";
        const float x0 = side == 1 ? west : east - t, x1 = x0 + t;
        if (!OpenEdge(tile, side)) {
            walls.push_back({name, x0, -kHalf, x1, kHalf});
            continue;
        }
        walls.push_back({name, x0, -kHalf, x1, road - gap});
        walls.push_back({name, x0, road + gap, x1, kHalf});
        // The apron's two sides, from inside the edge wall to past its end wall, and the end.
        const std::string apron = std::string(side == 1 ? "Apron West" : "Apron East") + "/Walls";
        const float edge = EdgeX(tile, side), far = edge + Outward(side) * (kApronLength + t);
        const float a0 = std::min(x0, far), a1 = std::max(x1, far);
        walls.push_back({apron, a0, road + gap, a1, road + gap + t});
        walls.push_back({apron, a0, road - gap - t, a1, road - gap});
        const float end0 = edge + Outward(side) * kApronLength;
        walls.push_back({apron, std::min(end0, far), road - gap - t, std::max(end0, far), road + gap + t});
    }
    if (tile == kFerryTile) {
        // Land side of each quay's sea edge, across the whole tile but for the quay's barrier.
        const float westShore = west + kStraitWestX - kShoreWallInset, eastShore = west + kStraitEastX + kShoreWallInset;
        const float b = kQuayBarrierWidth * 0.5f;
        for (const auto& [name, x0] : {std::pair{"Shore West", westShore - t}, std::pair{"Shore East", eastShore}}) {
            walls.push_back({name, x0, -kHalf, x0 + t, road - b});
            walls.push_back({name, x0, road + b, x0 + t, kHalf});
        }
    }
    return walls;
}

bool BuildBorders(Assets& assets, Props& props, const RoadMap& map, const TileGround& ground, GameObject*& rootOut, std::string& error) {
    const int tile = map.tile;
    const float west = TileWestX(tile), east = TileEastX(tile), road = MainRoadZ();
    // The main road's lanes where it leaves through each open edge.
    int lanes[4] = {0, 0, 0, 0};
    for (int side : {1, 3}) {
        if (!OpenEdge(tile, side)) continue;
        const RoadPiece* end = map.At(side == 1 ? 0 : kGridCells - 1, kMainRow);
        lanes[side] = end ? map.LanesAt(*end, side) : 0;
        if (lanes[side] == 0) {
            error = std::string("the main road does not reach the ") + (side == 1 ? "west" : "east") + " edge for its apron";
            return false;
        }
    }

    GameObject& root = GameObject::Create("Borders");
    rootOut = &root;
    const std::string meshes = "Meshes/Tiles/Terrain" + std::to_string(tile) + "/";
    const auto groundAt = [&](float x, float z) {
        if (x < west) return ApronGroundY(ground, tile, 1, x, z);
        if (x > east) return ApronGroundY(ground, tile, 3, x, z);
        return ground.Height(x, std::clamp(z, -kHalf, kHalf));
    };

    // Each aprons' road, ground and barrier; their walls come with the others below.
    std::map<std::string, GameObject*> parents;
    for (int side : {1, 3}) {
        if (!OpenEdge(tile, side)) continue;
        const std::string name = side == 1 ? "Apron West" : "Apron East";
        const float edge = EdgeX(tile, side), out = Outward(side);
        const int neighbour = side == 1 ? tile - 1 : tile + 1;
        GameObject& apron = GameObject::Create(name, &root.transform());
        parents[name] = &apron;
        BuildApronRoad(assets, tile, side, lanes[side], kApronCells, apron);

        // Ground: 10 m along the road, 2.5 m across, grass as the terrain draws it.
        const Vec3 origin{edge + out * kApronLength * 0.5f, 0, road};
        MeshBuilder b;
        b.uvMetres = 9.0f;
        constexpr int kAlong = 25, kAcross = 20;
        const auto vertex = [&](int i, int k) {
            const float x = edge + out * kApronLength * static_cast<float>(i) / kAlong;
            const float z = road - kApronHalfWidth + 2.0f * kApronHalfWidth * static_cast<float>(k) / kAcross;
            return Vec3{x, ApronGroundY(ground, tile, side, x, z), z} - origin;
        };
        for (int i = 0; i < kAlong; ++i) {
            for (int k = 0; k < kAcross; ++k) b.QuadFacing(vertex(i, k), vertex(i + 1, k), vertex(i + 1, k + 1), vertex(i, k + 1), {0, 1, 0});
        }
        SolidMesh(assets, meshes + name + " Ground", "Ground", b.Finish(name + " Ground"), ApronGroundMaterial(assets), origin, apron.transform());

        // The striped barrier across the road just before the end wall, facing the driver.
        const float x = edge + out * (kApronLength - 1.0f);
        props.Barrier(apron, {x, RoadSurfaceY(neighbour, x), road}, side == 1 ? 90.0f : 270.0f);
    }
    if (tile == kFerryTile) {
        const float westShore = QuayBarrierX(true), eastShore = QuayBarrierX(false);
        GameObject& barat = props.Barrier(root, {westShore, RoadSurfaceY(tile, westShore), road}, 270.0f);
        barat.setName("Palang Dermaga Barat");
        GameObject& timur = props.Barrier(root, {eastShore, RoadSurfaceY(tile, eastShore), road}, 90.0f);
        timur.setName("Palang Dermaga Timur");
    }

    // The walls, one mesh per object they belong to.
    std::map<std::string, std::vector<WallFootprint>> byName;
    for (const WallFootprint& f : BorderWalls(tile)) byName[f.name].push_back(f);
    for (const auto& [name, parts] : byName) {
        const std::size_t slash = name.find('/');
        engine::Transform* parent = &root.transform();
        std::string objectName = name;
        if (slash != std::string::npos) {
            parent = &parents.at(name.substr(0, slash))->transform();
            objectName = name.substr(slash + 1);
        }
        const WallFootprint& first = parts.front();
        const Vec3 origin{(first.x0 + first.x1) * 0.5f, 0, (first.z0 + first.z1) * 0.5f};
        MeshBuilder b;
        for (const WallFootprint& f : parts) AddWall(b, f, groundAt, origin);
        std::string key = name;
        std::replace(key.begin(), key.end(), '/', ' ');
        SolidMesh(assets, meshes + key, objectName, b.Finish(key), assets.VertexLit(), origin, *parent);
    }
    return true;
}

}  // namespace world
