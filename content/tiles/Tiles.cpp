// The tile writer: ground, roads, city, country and places (TileGround, TileDressing), then
// the tile's data object with its entry points, rescue point and camera points, and the
// edge sensors. See docs/world.md for what each tile holds.
#include "content/tiles/Tiles.h"

#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/navigation/TileGraph.h"
#include "content/props/Props.h"
#include "content/roads/RoadMap.h"
#include "content/tiles/TileAmbience.h"
#include "content/tiles/TileBorders.h"
#include "content/tiles/TileDecor.h"
#include "content/tiles/TileDressing.h"
#include "content/tiles/TileEdges.h"
#include "content/tiles/TileGround.h"
#include "content/tiles/TileLayout.h"
#include "content/tiles/TileMud.h"
#include "content/tiles/Streaming.h"
#include "content/tiles/TileStreetLamps.h"
#include "content/traffic/TrafficRoutes.h"
#include "engine/app/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace world {

namespace {

// The range is checked before the map file is looked up, since per-tile tables are indexed by tile
// − 1. Either failure is logged here, so callers only need to return false.
bool ReadMap(int tile, const std::filesystem::path& roads, RoadMap& map) {
    if (tile < 1 || tile > kTiles) {
        engine::Log::Error("tile {}: there are tiles 1 to {} only", tile, kTiles);
        return false;
    }
    std::string error;
    if (!ReadRoadMap(RoadMapFile(tile, roads), tile, map, error)) {
        engine::Log::Error("tile {}: {}", tile, error);
        return false;
    }
    return true;
}

}  // namespace

bool WriteTile(Assets& assets, int tile, const std::filesystem::path& scenes, const std::filesystem::path& roads) {
    RoadMap map;
    if (!ReadMap(tile, roads, map)) return false;
    const std::string name = "Terrain " + std::to_string(tile);

    Props props(assets);
    TileGround ground(tile, map);
    TileDressing dressing(tile, map, props);
    dressing.PlanSites(ground);
    ground.Generate(GroundLayers(assets));
    dressing.PlanFields(ground);
    engine::GameObject& terrain = ground.Finish();

    std::vector<engine::GameObject*> roots{&terrain};
    const auto destroyAll = [&roots] {
        for (engine::GameObject* r : roots) engine::DestroyNow(r);
    };
    if (engine::GameObject* sea = BuildWater(assets, ground.SeaExtent(), nullptr)) roots.push_back(sea);

    // The road pieces stand at their cells' world positions under a root at the origin.
    engine::GameObject& network = engine::GameObject::Create("Jalan");
    roots.push_back(&network);
    std::string error;
    if (!BuildRoads(assets, map, network, error)) {
        engine::Log::Error("tile {}: {}", tile, error);
        destroyAll();
        return false;
    }
    // The traffic paths along every road, their points on the road surface.
    roots.push_back(&BuildTraffic(PlanTrafficRoutes(map)));
    for (engine::GameObject* r : dressing.Build(ground)) roots.push_back(r);
    if (engine::GameObject* mud = BuildMudPatch(assets, ground, tile)) roots.push_back(mud);

    TileEdges edges(tile, map, props);
    if (!edges.Build(error)) {
        engine::Log::Error("tile {}: {}", tile, error);
        destroyAll();
        return false;
    }
    for (engine::GameObject* r : edges.roots()) roots.push_back(r);
    if (!AttachStreaming(assets, edges.roots(), tile)) {
        destroyAll();
        return false;
    }
    // The navigation graph along every road, and the generator's lists (cinematic points,
    // teleport record, traffic paths).
    engine::GameObject* gps = BuildTileGraph(assets, map, error);
    if (!gps) {
        engine::Log::Error("tile {}: {}", tile, error);
        destroyAll();
        assets.fail();
        return false;
    }
    roots.push_back(gps);
    BuildDecorations(assets, tile, map, ground, roots);
    if (engine::GameObject* lenses = MarkStreetLamps(assets, tile, roots)) roots.push_back(lenses);
    roots.push_back(&BuildAmbience(assets, tile, map, ground));
    // Last of the roots: an unloading tile loses its aprons and walls first.
    engine::GameObject* borders = nullptr;
    const bool closed = BuildBorders(assets, props, map, ground, borders, error);
    if (borders) roots.push_back(borders);
    if (!closed) {
        engine::Log::Error("tile {}: {}", tile, error);
        destroyAll();
        return false;
    }

    std::vector<const engine::GameObject*> written(roots.begin(), roots.end());
    const bool ok = assets.ok() && engine::SceneWriter::Write(scenes / (name + ".scene.json"), written);
    engine::Log::Info("{}: {} buildings, {} trees, {} flattened rectangles", name, dressing.buildingCount(), dressing.treeCount(),
                      ground.flattenCalls());
    destroyAll();
    if (!ok) assets.fail();
    return ok;
}

// Runs the same ground steps as WriteTile, but draws the result as a picture instead of writing a
// scene. The terrain is the only root it has to destroy itself.
bool PreviewTerrain(int tile, const std::filesystem::path& png, const std::filesystem::path& roads) {
    RoadMap map;
    if (!ReadMap(tile, roads, map)) return false;

    // The ground as the tile build makes it (the props' yards and fields included), the
    // pictures kept in memory only.
    std::vector<std::unique_ptr<engine::Texture>> textures = MakeGroundTextures();
    std::vector<engine::TerrainLayer> layers;
    // The layers hold bare pointers, so the textures vector has to outlive the ground work that
    // uses them.
    for (auto& t : textures) layers.push_back({t.get(), 10.0f});
    TileGround ground(tile, map);
    {
        // Props and dressing need an Assets, so a temporary folder stands in for the real output.
        // They live only in this block; the zones they plan stay in the ground for Finish.
        std::filesystem::path scratch = std::filesystem::temp_directory_path() / "lintas-preview-resources";
        Assets scratchAssets(scratch);
        Props props(scratchAssets);
        TileDressing dressing(tile, map, props);
        dressing.PlanSites(ground);
        ground.Generate(layers);
        dressing.PlanFields(ground);
    }
    engine::GameObject& terrain = ground.Finish();

    // Grey by height over the tile's own range, sea in blue, road beds drawn dark; north up.
    const engine::TerrainData& data = *ground.data();
    // The range is at least 1 m, so level ground does not divide by zero below: ground at 5 m
    // throughout gives lo 5, hi 6 and a grey of 0.
    const float lo = data.minHeight(), hi = std::max(data.maxHeight(), lo + 1.0f);
    constexpr int kPx = 1024;
    std::vector<unsigned char> px(static_cast<std::size_t>(kPx) * kPx * 3);
    const float west = TileWestX(tile);
    for (int y = 0; y < kPx; ++y) {
        // Samples at pixel centres, with row 0 in the north: for a 3000 m tile each pixel covers
        // about 2.93 m, and the first row lies at z = 1498.5.
        const float z = kTileSize * 0.5f - (static_cast<float>(y) + 0.5f) * kTileSize / kPx;
        for (int x = 0; x < kPx; ++x) {
            const float wx = west + (static_cast<float>(x) + 0.5f) * kTileSize / kPx;
            const float h = ground.Height(wx, z);
            const float g = (h - lo) / (hi - lo);
            unsigned char* p = &px[(static_cast<std::size_t>(y) * kPx + static_cast<std::size_t>(x)) * 3];
            float r = g, gg = g, b = g;
            // The blue still varies with g, so deeper sea bed comes out darker.
            if (h < kSeaLevel) {
                r = 0.1f + 0.3f * g;
                gg = 0.25f + 0.3f * g;
                b = 0.55f + 0.3f * g;
            }
            // Comes after the sea colour, so a road bed below sea level is still drawn dark.
            if (ground.OnRoad(wx, z)) r = gg = b = 0.08f;
            p[0] = static_cast<unsigned char>(std::clamp(r, 0.0f, 1.0f) * 255.0f);
            p[1] = static_cast<unsigned char>(std::clamp(gg, 0.0f, 1.0f) * 255.0f);
            p[2] = static_cast<unsigned char>(std::clamp(b, 0.0f, 1.0f) * 255.0f);
        }
    }
    // The pixels, lo and hi are already copied out, so the terrain can go before the file is
    // written, and a failed write leaves no object behind. The data reference must not be used
    // after this.
    engine::DestroyNow(&terrain);
    if (!WritePng(png, kPx, kPx, 3, px.data())) return false;
    std::printf("Terrain %d: ground from %.1f m to %.1f m (sea level %.1f m)\n", tile, lo, hi, kSeaLevel);
    return true;
}

}  // namespace world
