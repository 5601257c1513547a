#include "content/tiles/TileMud.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/common/WorldPlan.h"
#include "content/tiles/TileGround.h"
#include "engine/app/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "vehicle/TerrainDeformer.h"
#include "vehicle/winchScript.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace world {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr float kWidth = 16.0f;     // m along x
constexpr float kDepth = 12.0f;     // m along z, away from the road
constexpr int kSamples = 129;       // per side: 0.125 m apart along x
constexpr int kSplat = 128;
constexpr float kLift = 0.2f;       // m above the tile's ground inside
constexpr float kRimSink = 0.05f;   // m below it at the rim
constexpr float kRim = 1.5f;        // m over which the lift eases to the sink
constexpr float kRoadGap = 2.0f;    // m from the road bed to the near edge

// Speckled ground: a base colour, per-texel grain and soft blotches, tiling.
std::unique_ptr<engine::Texture> Mud(const char* name, Color base, float grain, std::uint32_t seed) {
    constexpr int kN = 64;
    std::vector<std::uint8_t> px(kN * kN * 4);
    std::uint32_t s = seed;
    const auto next = [&s] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    };
    for (int y = 0; y < kN; ++y) {
        for (int x = 0; x < kN; ++x) {
            const float fx = static_cast<float>(x) / kN * 2 * engine::kPi, fy = static_cast<float>(y) / kN * 2 * engine::kPi;
            const float blotch = 0.5f + 0.25f * std::sin(fx * 2 + std::sin(fy * 3)) + 0.25f * std::sin(fy * 2 + 1.3f);
            const float v = 0.8f + 0.25f * blotch + grain * (next() - 0.5f);
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kN + x) * 4)];
            p[0] = static_cast<std::uint8_t>(std::clamp(base.r * v, 0.0f, 1.0f) * 255);
            p[1] = static_cast<std::uint8_t>(std::clamp(base.g * v, 0.0f, 1.0f) * 255);
            p[2] = static_cast<std::uint8_t>(std::clamp(base.b * v, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
    }
    return std::make_unique<engine::Texture>(kN, kN, std::move(px), name);
}

// True when nothing but the tile's ground stands in the rectangle (and a margin round it).
bool Clear(float x0, float z0, float x1, float z1, float groundY) {
    for (float x = x0 - 1; x <= x1 + 1; x += 2.5f) {
        for (float z = z0 - 1; z <= z1 + 1; z += 2.5f) {
            for (engine::Collider* c : engine::Physics::OverlapSphere({x, groundY + 3.5f, z}, 3.0f)) {
                if (!c->gameObject().GetComponent<engine::TerrainCollider>()) return false;
            }
        }
    }
    return true;
}

struct Spot {
    float x0, z0;   // the patch's south-west corner, world metres
};

std::optional<Spot> FindSpot(const TileGround& ground, int tile) {
    const float roadZ = MainRoadZ();
    const Rect& city = ground.cityRect();
    for (float x0 = city.x1 + 20; x0 + kWidth < TileEastX(tile) - 60; x0 += 10) {
        // The near edge kRoadGap off the bed: step south from the road until the bed ends.
        float zNear = roadZ - 4;
        while (zNear > roadZ - 40 && (ground.OnRoad(x0, zNear) || ground.OnRoad(x0 + kWidth, zNear))) zNear -= 0.5f;
        zNear -= kRoadGap;
        const float z0 = zNear - kDepth;
        float lo = 1e9f, hi = -1e9f;
        bool ok = true;
        for (float x = x0; x <= x0 + kWidth && ok; x += 2) {
            for (float z = z0; z <= zNear && ok; z += 2) {
                const float h = ground.Height(x, z);
                lo = std::min(lo, h);
                hi = std::max(hi, h);
                ok = !ground.OnRoad(x, z) && ground.Steepness(x, z) < 6.0f && h > kSeaLevel + 1.0f;
            }
        }
        if (!ok || hi - lo > 1.2f) continue;
        // The post stands beyond the far edge: it needs room too.
        if (Clear(x0, z0 - 4, x0 + kWidth, zNear, lo)) return Spot{x0, z0};
    }
    return std::nullopt;
}

}  // namespace

GameObject* BuildMudPatch(Assets& assets, const TileGround& ground, int tile) {
    if (tile != kMudTile) return nullptr;
    const std::optional<Spot> spot = FindSpot(ground, tile);
    if (!spot) {
        engine::Log::Error("tile {}: no clear level ground for the mud hole beside the main road", tile);
        return nullptr;
    }
    GameObject& root = GameObject::Create("Lumpur");

    // The soft ground: heights follow the tile's ground, lifted inside and sunk at the rim.
    GameObject& patch = GameObject::Create("Tanah Lumpur", &root.transform());
    patch.setLayer(ground.data()->gameObject().layer());
    std::vector<float> heights(static_cast<std::size_t>(kSamples * kSamples));
    const float stepX = kWidth / (kSamples - 1), stepZ = kDepth / (kSamples - 1);
    for (int k = 0; k < kSamples; ++k) {
        for (int i = 0; i < kSamples; ++i) {
            const float lx = static_cast<float>(i) * stepX, lz = static_cast<float>(k) * stepZ;
            const float edge = std::min({lx, kWidth - lx, lz, kDepth - lz});
            const float lift = engine::Lerp(-kRimSink, kLift, std::clamp(edge / kRim, 0.0f, 1.0f));
            heights[static_cast<std::size_t>(k * kSamples + i)] = ground.Height(spot->x0 + lx, spot->z0 + lz) + lift;
        }
    }
    auto& terrain = patch.AddComponent<engine::Terrain>();
    auto& data = patch.AddComponent<engine::TerrainData>();
    terrain.data = &data;
    terrain.lodDistance = 40;
    data.layers = {{assets.Texture("Textures/Ground/Mud", Mud("Mud", Color::Bytes(104, 82, 58), 0.25f, 11)), 2.0f},
                   {assets.Texture("Textures/Ground/MudTrack", Mud("MudTrack", Color::Bytes(58, 44, 32), 0.35f, 23)), 1.0f}};
    data.SetHeights(heights, kSamples, kWidth, kDepth);
    std::vector<float> weights(static_cast<std::size_t>(kSplat * kSplat * 4), 0.0f);
    for (std::size_t t = 0; t < weights.size(); t += 4) weights[t] = 1;
    data.SetAlphamaps(std::move(weights), kSplat);
    patch.AddComponent<engine::TerrainCollider>().SetHeights(heights, kSamples, kWidth, kDepth);
    patch.AddComponent<TerrainDeformer>().terrainDeformationTextureNum = 1;
    patch.transform().setPosition({spot->x0, 0, spot->z0});

    // The anchor post: a steel post with a ring, hook point at its origin.
    const float px = spot->x0 + kWidth * 0.5f, pz = spot->z0 - 2.0f;
    const float py = ground.Height(px, pz);
    GameObject& post = GameObject::Create("Tambatan", &root.transform());
    post.setTag(std::string(winchScript::kAnchorTag));
    post.transform().setPosition({px, py + 0.7f, pz});
    MeshBuilder b;
    b.color = Color::Bytes(196, 160, 30);   // yellow, to be seen from the road
    b.Box({0, -0.2f, 0}, {0.18f, 1.4f, 0.18f});
    b.color = Color::Bytes(60, 60, 64);
    b.Box({0, -0.88f, 0}, {0.5f, 0.1f, 0.5f});
    b.Cylinder({0, 0, 0.09f}, {0, 0, 1}, 0.09f, 0.05f, 10, true);
    auto& r = post.AddComponent<engine::MeshRenderer>();
    r.mesh = assets.Mesh("Meshes/Props/Tambatan", b.Finish("Tambatan"));
    r.setSharedMaterial(assets.VertexLit());
    auto& box = post.AddComponent<engine::BoxCollider>();
    box.setCenter({0, -0.2f, 0});
    box.setSize({0.3f, 1.4f, 0.3f});
    engine::Log::Info("Terrain {}: mud hole at x {:.0f}..{:.0f}, z {:.0f}..{:.0f}; anchor post at ({:.1f}, {:.1f}, {:.1f})", tile,
                      spot->x0, spot->x0 + kWidth, spot->z0, spot->z0 + kDepth, px, py + 0.7f, pz);
    return &root;
}

}  // namespace world
