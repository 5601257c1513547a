/*
 * Builds one tile's ground as a square height map. A noise generator supplies the relief, which is
 * reshaped around the road profile and the sea. The beds under the city, the flat zones and the
 * roads are then cut level, and the result is painted and given a collider. Generate has to come
 * first, since the height queries and Finish work on what it makes; a zone added before it also
 * shapes the land around itself. Until Finish moves the terrain to its world place, the heights
 * are worked on in metres from the tile's south-west corner. SeaExtent and BuildWater then lay a
 * water plane over whatever lies below sea level.
 */
#include "content/tiles/TileGround.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/common/WorldPlan.h"
#include "content/tiles/TileLayout.h"
#include "content/tiles/TilePlan.h"
#include "engine/app/Log.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tools/FlatternTerrain.h"
#include "tools/TerrainGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace world {

namespace {

constexpr int kN = TileGround::kResolution;
constexpr float kSpacing = TileGround::kSpacing;
constexpr float kSize = kTileSize;
// Metres over which the ground eases from its own shape to the road bed beside a road.
constexpr float kRoadBlend = 70.0f;
// A flattened slice may span this much of the road profile's rise (m): the ground then stays
// between 0.1 and 0.3 m under the road, inside the pieces' skirts.
constexpr float kSliceRise = 0.15f;

// Row-major index: k counts samples northward (z), i eastward (x). The height, mask and distance
// arrays share this layout.
std::size_t At(int i, int k) { return static_cast<std::size_t>(k) * kN + static_cast<std::size_t>(i); }

// Adding 0.5 rounds to nearest instead of cutting off: 0.5 becomes 127.5 + 0.5 = 128. The clamp
// matters because shading can push a bright channel past 1.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A speckled picture of `base` colour: fine grain, mid-size clumps and a few darker spots.
std::unique_ptr<engine::Texture> Speckle(const char* name, engine::Color base, float grain, float clumps, std::uint32_t seed) {
    constexpr int kPixels = 128;  // picture side
    // Four bytes per pixel, RGBA, with rows of kPixels.
    std::vector<std::uint8_t> px(kPixels * kPixels * 4);
    for (int y = 0; y < kPixels; ++y) {
        for (int x = 0; x < kPixels; ++x) {
            const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
            const float fine = Random01(ux, uy, seed) - 0.5f;
            // Clumps tile seamlessly: an 8 px lattice wrapping at the picture's edge.
            const float clump = Random01(ux / 8 % 16, uy / 8 % 16, seed + 1) - 0.5f;
            // One factor for all three channels, so the speckle changes brightness but not hue.
            // With grain 0.35 and clumps 0.3 it stays within 1 ± 0.325.
            const float shade = 1.0f + grain * fine + clumps * clump;
            std::uint8_t* p = &px[static_cast<std::size_t>(y * kPixels + x) * 4];
            p[0] = Byte(base.r * shade);
            p[1] = Byte(base.g * shade);
            p[2] = Byte(base.b * shade);
            p[3] = 255;
        }
    }
    return std::make_unique<engine::Texture>(kPixels, kPixels, std::move(px), name);
}

struct GroundLayerInfo {
    const char* path;
    const char* name;
    engine::Color colour;
    float grain, clumps;
    float tileSize;   // metres per repeat
};
// The order is a contract with Paint, which writes the weights of grass, hill grass, rock and sand
// into channels 0 to 3. Moving a row here without moving its channel there swaps the ground's
// pictures.
const GroundLayerInfo kGroundLayers[] = {
    {"Textures/Ground/Grass", "Grass", engine::Color::Bytes(84, 138, 52), 0.35f, 0.3f, 9.0f},
    {"Textures/Ground/HillGrass", "HillGrass", engine::Color::Bytes(112, 118, 60), 0.4f, 0.4f, 12.0f},
    {"Textures/Ground/Rock", "Rock", engine::Color::Bytes(118, 112, 104), 0.5f, 0.35f, 14.0f},
    {"Textures/Ground/Sand", "Sand", engine::Color::Bytes(212, 194, 150), 0.25f, 0.15f, 8.0f},
};

// A resource this build has made already (shared by the tiles), or null.
template <class T> T* Made(const std::string& path) {
    // Asks Exists first, so a null result means the caller has to make the resource and register
    // it under the same path.
    return engine::Resources::Exists(path) ? engine::Resources::Load<T>(path) : nullptr;
}

}  // namespace

// The seeds run 47, 54, 61, 68. Speckle uses its seed and the next one, so a step of 7 keeps any
// two layers from sharing a noise pattern.
std::vector<std::unique_ptr<engine::Texture>> MakeGroundTextures() {
    std::vector<std::unique_ptr<engine::Texture>> out;
    std::uint32_t seed = 40;
    for (const GroundLayerInfo& l : kGroundLayers) out.push_back(Speckle(l.name, l.colour, l.grain, l.clumps, seed += 7));
    return out;
}

// Takes each layer's texture from the resources if an earlier tile registered it, and otherwise
// makes and registers it.
std::vector<engine::TerrainLayer> GroundLayers(Assets& assets) {
    std::vector<engine::TerrainLayer> layers;
    std::vector<std::unique_ptr<engine::Texture>> made;
    for (std::size_t i = 0; i < std::size(kGroundLayers); ++i) {
        engine::Texture* t = Made<engine::Texture>(kGroundLayers[i].path);
        if (!t) {
            // The first missing texture makes the whole set, so that index i fits both lists. Each
            // entry is moved out at most once, and those not needed are dropped on return.
            if (made.empty()) made = MakeGroundTextures();
            t = assets.Texture(kGroundLayers[i].path, std::move(made[i]));
        }
        layers.push_back({t, kGroundLayers[i].tileSize});
    }
    return layers;
}

TileGround::TileGround(int tile, const RoadMap& map) : tile_(tile), map_(map) {
    // The city's flat ground: its columns (the road profile is flat over them) and the rows
    // its streets reach, with a cell of room beyond.
    int rowMin = kMainRow, rowMax = kMainRow;
    // Only pieces in the city's columns count. Starting both bounds at the main row gives a valid
    // range even when there are none.
    for (const RoadPiece& p : map.pieces) {
        if (!InCityColumns(tile, p.I)) continue;
        rowMin = std::min(rowMin, p.J);
        rowMax = std::max(rowMax, p.J);
    }
    const int c = kCityColumn[TileIndex(tile)];
    city_.x0 = GridX(tile, c - kCityHalfWidth) - kCellSize * 0.5f;
    city_.x1 = GridX(tile, c + kCityHalfWidth) + kCellSize * 0.5f;
    // Rows are numbered southward, so the highest row gives the lowest z. Both z bounds stay at
    // least 10 m inside the tile's edge.
    city_.z0 = std::max(GridZ(rowMax) - kCellSize, -kSize * 0.5f + 10);
    city_.z1 = std::min(GridZ(rowMin) + kCellSize, kSize * 0.5f - 10);
}

// The flattening tool is still there only if Flatten ran and Finish did not; Finish clears the
// pointer, so it is not destroyed twice. The terrain object is left in the scene.
TileGround::~TileGround() {
    if (flattener_) engine::DestroyNow(flattener_);
}

// World x to metres from the tile's west edge.
float TileGround::LocalX(float x) const { return x - TileWestX(tile_); }

// Makes the terrain, runs the generator on it and shapes the outcome. The mask has to precede
// Shape, which reads the distances computed with it, and zones added after this call do not enter
// those distances.
void TileGround::Generate(const std::vector<engine::TerrainLayer>& layers) {
    terrain_ = &engine::GameObject::Create("Terrain");
    auto& terrain = terrain_->AddComponent<engine::Terrain>();
    data_ = &terrain_->AddComponent<engine::TerrainData>();
    terrain.data = data_;

    const TileGroundPlan& plan = kGroundPlans[TileIndex(tile_)];
    engine::GameObject& tool = engine::GameObject::Create("Terrain Generator");
    auto& generator = tool.AddComponent<TerrainGenerator>();
    generator.terrainSize = static_cast<int>(kSize);
    generator.ground = {plan.groundSeed, 6, plan.groundFrequency, plan.groundAmplitude};
    generator.mountain = {plan.mountainSeed, 5, plan.mountainFrequency, plan.mountainAmplitude};
    generator.terrainLayers = layers;
    generator.StartCreation();
    // The generator is needed for this one run only; its result lives in the terrain data.
    engine::DestroyNow(&tool);

    // Without a usable height map the tile goes on with a level one. Its height equals the offset
    // that Shape subtracts, so the relief comes out as 0 and the land follows the road profile.
    // The layers are set here as well, because Paint's weights refer to them.
    if (!data_->valid() || data_->resolution() != kN) {
        engine::Log::Error("tile {}: the terrain generator made no {}² height map", tile_, kN);
        std::vector<float> flat(static_cast<std::size_t>(kN) * kN, TerrainGenerator::kHeightOffset * TerrainGenerator::kTerrainHeight);
        data_->SetHeights(std::move(flat), kN, kSize, kSize);
        data_->layers = layers;
    }
    BuildRoadMask();
    Shape();
}

// The height is the final ground height in metres: Finish passes it on as it is, without the
// kGroundBelowRoad that it takes off for the city.
void TileGround::AddFlatZone(const Rect& rect, float height) { zones_.push_back({rect, height}); }

// Marks the samples under road pieces, then measures every sample's distance to the nearest bed.
// The mask holds roads only, so OnRoad is false between the city's streets although the distance
// there is 0.
void TileGround::BuildRoadMask() {
    roadMask_.assign(static_cast<std::size_t>(kN) * kN, 0);
    const float west = TileWestX(tile_), south = -kSize * 0.5f;
    constexpr float kMargin = 1.0f;   // metres of bed beyond the road's outer edge
    for (const RoadPiece& p : map_.pieces) {
        const engine::Vec2 c = CellCentre(tile_, p.I, p.J);
        // Only samples in a box reaching 28 m each way from the cell's centre are tested, so a
        // piece and its margin have to fit in it. Clamping keeps pieces at the tile's edge from
        // indexing outside the grid.
        const int i0 = std::max(0, static_cast<int>(std::floor((c.x - west - 28) / kSpacing)));
        const int i1 = std::min(kN - 1, static_cast<int>(std::ceil((c.x - west + 28) / kSpacing)));
        const int k0 = std::max(0, static_cast<int>(std::floor((c.y - south - 28) / kSpacing)));
        const int k1 = std::min(kN - 1, static_cast<int>(std::ceil((c.y - south + 28) / kSpacing)));
        for (int k = k0; k <= k1; ++k) {
            for (int i = i0; i <= i1; ++i) {
                if (OnPiece(tile_, p, west + static_cast<float>(i) * kSpacing, south + static_cast<float>(k) * kSpacing, kMargin)) {
                    roadMask_[At(i, k)] = 1;
                }
            }
        }
    }

    // Distance (m) from every sample to the nearest bed (roads, city, zones): a two-pass
    // chamfer transform with steps 3 (straight) and 4 (diagonal), a third of a sample each.
    std::vector<int> d(static_cast<std::size_t>(kN) * kN, std::numeric_limits<int>::max() / 2);
    // Bed samples start at 0. The rest start at half the largest int, so that adding a step of 3
    // or 4 cannot overflow.
    for (int k = 0; k < kN; ++k) {
        for (int i = 0; i < kN; ++i) {
            const float x = west + static_cast<float>(i) * kSpacing, z = south + static_cast<float>(k) * kSpacing;
            bool bed = roadMask_[At(i, k)] || city_.Contains(x, z);
            for (const Zone& zone : zones_) bed = bed || zone.rect.Contains(x, z);
            if (bed) d[At(i, k)] = 0;
        }
    }
    // The first pass runs north-east and looks only at the west and south neighbours, which
    // already have their values for this pass.
    for (int k = 0; k < kN; ++k) {
        for (int i = 0; i < kN; ++i) {
            int& v = d[At(i, k)];
            if (i > 0) v = std::min(v, d[At(i - 1, k)] + 3);
            if (k > 0) {
                v = std::min(v, d[At(i, k - 1)] + 3);
                if (i > 0) v = std::min(v, d[At(i - 1, k - 1)] + 4);
                if (i < kN - 1) v = std::min(v, d[At(i + 1, k - 1)] + 4);
            }
        }
    }
    // The second pass runs the other way and brings in distances from beds lying to the north and
    // east. Both are needed: after the first alone, samples south-west of a bed would still hold
    // the start value.
    for (int k = kN - 1; k >= 0; --k) {
        for (int i = kN - 1; i >= 0; --i) {
            int& v = d[At(i, k)];
            if (i < kN - 1) v = std::min(v, d[At(i + 1, k)] + 3);
            if (k < kN - 1) {
                v = std::min(v, d[At(i, k + 1)] + 3);
                if (i < kN - 1) v = std::min(v, d[At(i + 1, k + 1)] + 4);
                if (i > 0) v = std::min(v, d[At(i - 1, k + 1)] + 4);
            }
        }
    }
    roadDistance_.resize(d.size());
    // Back to metres. A sample two columns and one row from a bed has 4 + 3 = 7 steps, or 2.33
    // spacings, against a true 2.24.
    for (std::size_t n = 0; n < d.size(); ++n) roadDistance_[n] = static_cast<float>(d[n]) * kSpacing / 3.0f;
}

// Rewrites the generated heights in place, in the order relief, southern rise, easing to the beds,
// sea. The beds are only approached here; Finish levels them exactly.
void TileGround::Shape() {
    const TileGroundPlan& plan = kGroundPlans[TileIndex(tile_)];
    std::vector<float> h = data_->heights();
    const float west = TileWestX(tile_), south = -kSize * 0.5f;
    const float offset = TerrainGenerator::kHeightOffset * TerrainGenerator::kTerrainHeight;
    const float seaBed = kSeaLevel - kSeaBedDepth;
    for (int k = 0; k < kN; ++k) {
        const float z = south + static_cast<float>(k) * kSpacing;
        // Grows from 0 at z = −200 to 1 at the southern edge. It drives both the extra relief and
        // the southern rise.
        const float southward = SmoothStep(-200.0f, -kSize * 0.5f, z);
        // A coastNorthZ that is not finite means no northern coast. With 300, the land starts to
        // sink at z = 180 and is all sea bed from z = 520.
        const float coast = std::isfinite(plan.coastNorthZ) ? SmoothStep(plan.coastNorthZ - 120.0f, plan.coastNorthZ + 220.0f, z) : 0.0f;
        for (int i = 0; i < kN; ++i) {
            const float lx = static_cast<float>(i) * kSpacing;
            // The bed height at this x: a little under the road surface, so that the ground does
            // not poke through the road.
            const float base = RoadSurfaceY(tile_, west + lx) - kGroundBelowRoad;
            // Taking off the generator's offset makes the relief signed, so it can dig below the
            // profile as well as rise above it.
            const float relief = (h[At(i, k)] - offset) * plan.relief * (1.0f + plan.southReliefBoost * southward);
            // Land: the relief on the road profile, the southern rise, never below the beach.
            float land = std::max(base + relief + plan.southRise * southward, kSeaLevel + 1.5f);
            // Beside roads, the city and forecourts the ground eases down (or up) to the bed.
            const float w = SmoothStep(0.0f, kRoadBlend, roadDistance_[At(i, k)]);
            // On a bed w is 0 and the land equals base; from kRoadBlend on it keeps its full
            // shape. Halfway, at 35 m, w is 0.5, so a hill 20 m above base is cut to 10 m.
            land = base + (land - base) * w;
            float sea = coast;
            if (tile_ == kFerryTile) {
                // The product of two ramps, each 30 m wide: 0 outside the strait, 1 between the
                // ramps. The larger of strait and coast wins, so where they meet they do not add
                // up past 1.
                const float strait = SmoothStep(kStraitWestX - 5.0f, kStraitWestX + 25.0f, lx) *
                                     (1.0f - SmoothStep(kStraitEastX - 25.0f, kStraitEastX + 5.0f, lx));
                sea = std::max(sea, strait);
            }
            // The sea is mixed in last, so it overrides relief, beach floor and road easing alike.
            // At 1 the height is exactly the sea bed.
            h[At(i, k)] = land + (seaBed - land) * sea;
        }
    }
    data_->SetHeights(std::move(h), kN, kSize, kSize);
}

// Levels the samples i0..i1 by k0..k1, both ends included, to one height. The rectangle may grow
// by one sample per axis, so a caller that must not touch the neighbouring sample has to pass an
// odd count.
void TileGround::Flatten(int i0, int i1, int k0, int k1, float height) {
    // The tool flattens 2·half + 1 samples around a centre sample: make both spans odd.
    auto odd = [](int& a, int& b) {
        // An odd difference means an even count: 10..13 becomes 10..14. At the last sample there
        // is no room above, so the span grows downward instead.
        if ((b - a) % 2 != 0) {
            if (b < kN - 1) {
                ++b;
            } else {
                --a;
            }
        }
    };
    i0 = std::clamp(i0, 0, kN - 1);
    i1 = std::clamp(i1, 0, kN - 1);
    k0 = std::clamp(k0, 0, kN - 1);
    k1 = std::clamp(k1, 0, kN - 1);
    // Reversed spans are dropped before the widening, which could otherwise turn 5..4 into a real
    // sample.
    if (i1 < i0 || k1 < k0) return;
    odd(i0, i1);
    odd(k0, k1);
    // One tool object serves all calls and is made on first use. It takes the terrain from
    // Generate, so that must have run.
    if (!flattener_) {
        flattener_ = &engine::GameObject::Create("Flatten");
        flattener_->AddComponent<FlatternTerrain>().terrain = terrain_->GetComponent<engine::Terrain>();
    }
    // The tool counts resolution / size samples per metre from the terrain's corner: place
    // the centre half a sample in and size the rectangle half a sample past its last one.
    const float perMetre = static_cast<float>(kN) / kSize;
    // For 10..14 the centre is 12 and the half span 2, which places the tool at 12.5 samples with
    // a width of 5. These are corner-relative metres without the tile's world offset, so this has
    // to happen before Finish moves the terrain.
    const float ci = static_cast<float>(i0 + i1) * 0.5f, ck = static_cast<float>(k0 + k1) * 0.5f;
    const float hi = static_cast<float>(i1 - i0) * 0.5f, hk = static_cast<float>(k1 - k0) * 0.5f;
    flattener_->transform().setPosition({(ci + 0.5f) / perMetre, height, (ck + 0.5f) / perMetre});
    flattener_->transform().setLocalScale({(hi + 0.5f) * 2.0f / perMetre, 1.0f, (hk + 0.5f) * 2.0f / perMetre});
    flattener_->GetComponent<FlatternTerrain>()->flatTerrain();
    ++flattenCalls_;
}

// Levels the roads outside the city in slices of sample columns, each slice at one height, so a
// sloping road gets a bed of low steps.
void TileGround::FlattenRoads() {
    const float west = TileWestX(tile_), south = -kSize * 0.5f;
    const auto sampleI = [&](float x) { return static_cast<int>(std::floor((x - west) / kSpacing)); };
    const auto sampleK = [&](float z) { return static_cast<int>(std::floor((z - south) / kSpacing)); };
    // Rounds inward, while Finish rounds the city's edges to the nearest sample. The samples
    // skipped here are therefore certain to lie within what the city's own flattening covered.
    const int cityI0 = sampleI(city_.x0) + 1, cityI1 = sampleI(city_.x1);
    const int cityK0 = sampleK(city_.z0) + 1, cityK1 = sampleK(city_.z1);

    using Runs = std::vector<std::pair<int, int>>;
    // The unbroken stretches of road samples in column i, as inclusive pairs: a mask of 0 1 1 0 1
    // gives (1,2) and (4,4).
    const auto runsOf = [&](int i) {
        Runs runs;
        const bool inCity = i >= cityI0 && i <= cityI1;
        int start = -1;
        // Goes one step past the last row, where `on` is false, so that a run touching the
        // northern edge is closed too.
        for (int k = 0; k <= kN; ++k) {
            bool on = k < kN && roadMask_[At(i, k)];
            if (on && inCity && k >= cityK0 && k <= cityK1) on = false;   // already flat
            if (on && start < 0) start = k;
            if (!on && start >= 0) {
                runs.emplace_back(start, k - 1);
                start = -1;
            }
        }
        return runs;
    };
    const auto profile = [&](int i) { return RoadSurfaceY(tile_, west + static_cast<float>(i) * kSpacing); };

    // A slice grows while the profile stays within kSliceRise of its first column and the runs are
    // identical, so one set of rectangles fits all its columns. Columns without road form slices
    // that flatten nothing.
    int i = 0;
    while (i < kN) {
        const Runs runs = runsOf(i);
        int last = i;
        while (last + 1 < kN && std::abs(profile(last + 1) - profile(i)) <= kSliceRise && runsOf(last + 1) == runs) ++last;
        // Keeps Flatten from widening the slice into the next one: 10..13 is cut to 10..12 and
        // column 13 starts the next slice. A single column stays as it is, so the loop always
        // advances.
        if ((last - i) % 2 != 0) --last;   // an odd number of sample columns
        // The middle column's height splits the slice's rise between its two ends; the odd count
        // makes that column exact.
        const float height = profile((i + last) / 2) - kGroundBelowRoad;
        for (const auto& [k0, k1] : runs) Flatten(i, last, k0, k1, height);
        i = last + 1;
    }
}

namespace {
// Smooth value noise 0..1 on a lattice of `cell` metres: patches of coarser grass.
float Patches(float x, float z, float cell, std::uint32_t seed) {
    const float fx = x / cell, fz = z / cell;
    const float ix = std::floor(fx), iz = std::floor(fz);
    // Easing the fractions flattens the noise at the lattice points, so the cells' borders don't
    // show as creases.
    const float tx = SmoothStep(0, 1, fx - ix), tz = SmoothStep(0, 1, fz - iz);
    const auto v = [&](float a, float b) {
        // The shift keeps lattice indices down to −100000 from going negative before the unsigned
        // conversion.
        return Random01(static_cast<std::uint32_t>(static_cast<int>(a) + 100000), static_cast<std::uint32_t>(static_cast<int>(b) + 100000), seed);
    };
    const float top = v(ix, iz) + (v(ix + 1, iz) - v(ix, iz)) * tx;
    const float bottom = v(ix, iz + 1) + (v(ix + 1, iz + 1) - v(ix, iz + 1)) * tx;
    return top + (bottom - top) * tz;
}
}  // namespace

// Turns height and slope into four layer weights per cell of the splat map. It reads the finished
// heights, so it has to run after all flattening.
void TileGround::Paint() {
    constexpr int kR = kSplatResolution;
    std::vector<float> w(static_cast<std::size_t>(kR) * kR * 4);
    const float west = TileWestX(tile_);
    for (int row = 0; row < kR; ++row) {
        // Samples at the cell's centre: the first cell is read half a cell in from the edge.
        const float lz = (static_cast<float>(row) + 0.5f) * kSize / kR;
        for (int col = 0; col < kR; ++col) {
            const float lx = (static_cast<float>(col) + 0.5f) * kSize / kR;
            const float h = data_->GetHeight(lx, lz);
            const engine::Vec3 n = data_->GetInterpolatedNormal(lx, lz);
            // Slope in degrees from the normal's upward part. Rounding can leave n.y just above 1,
            // where acos would give NaN, hence the clamp.
            const float steep = std::acos(std::clamp(n.y, -1.0f, 1.0f)) * engine::kRadToDeg;
            const float above = h - RoadSurfaceY(tile_, west + lx);
            const float rock = SmoothStep(27.0f, 40.0f, steep);
            // Full sand up to 1 m above the sea, none from 2.6 m, and less where rock shows.
            const float sand = (1.0f - SmoothStep(kSeaLevel + 1.0f, kSeaLevel + 2.6f, h)) * (1.0f - rock);
            // Coarser, drier grass on slopes and high ground, and in patches across the flats.
            const float patch = 0.45f * SmoothStep(0.55f, 0.85f, Patches(lx, lz, 70.0f, static_cast<std::uint32_t>(tile_) + 500));
            // The strongest of slope, height and patch counts, not their sum. A patch alone
            // reaches at most 0.45, so flats keep some plain grass.
            const float hill = std::max({SmoothStep(12.0f, 24.0f, steep), SmoothStep(12.0f, 45.0f, above), patch}) * (1.0f - rock) * (1.0f - sand);
            float* t = &w[(static_cast<std::size_t>(row) * kR + static_cast<std::size_t>(col)) * 4];
            t[1] = hill;
            t[2] = rock;
            t[3] = sand;
            // Grass takes what is left. The other three can pass 1 together: rock 0.5, sand 0.5
            // and hill 0.25 would leave −0.25, which is held at 0.
            t[0] = std::max(0.0f, 1.0f - hill - rock - sand);
        }
    }
    data_->SetAlphamaps(std::move(w), kR);
}

// Levels city, zones and roads in that order, so where they overlap the later one decides.
// Painting and the collider follow because both read the final heights.
engine::GameObject& TileGround::Finish() {
    // A repeated call returns the same terrain without flattening again or adding a second
    // collider.
    if (finished_) return *terrain_;
    finished_ = true;
    const float west = TileWestX(tile_), south = -kSize * 0.5f;
    const auto sampleI = [&](float x) { return static_cast<int>(std::lround((x - west) / kSpacing)); };
    const auto sampleK = [&](float z) { return static_cast<int>(std::lround((z - south) / kSpacing)); };
    Flatten(sampleI(city_.x0), sampleI(city_.x1), sampleK(city_.z0), sampleK(city_.z1),
            kCityHeight[TileIndex(tile_)] - kGroundBelowRoad);
    for (const Zone& z : zones_) Flatten(sampleI(z.rect.x0), sampleI(z.rect.x1), sampleK(z.rect.z0), sampleK(z.rect.z1), z.height);
    FlattenRoads();
    if (flattener_) {
        engine::DestroyNow(flattener_);
        flattener_ = nullptr;
    }
    Paint();
    auto& collider = terrain_->AddComponent<engine::TerrainCollider>();
    collider.SetHeights(data_->heights(), kN, kSize, kSize);
    // The terrain's origin is its south-west corner, so this puts it in its world place.
    terrain_->transform().setPosition({west, 0, south});
    return *terrain_;
}

// Takes world coordinates and converts them to corner-relative ones itself, so it gives the same
// place before and after Finish moves the terrain.
float TileGround::Height(float x, float z) const { return data_->GetHeight(x - TileWestX(tile_), z + kSize * 0.5f); }

float TileGround::Steepness(float x, float z) const {
    const engine::Vec3 n = data_->GetInterpolatedNormal(x - TileWestX(tile_), z + kSize * 0.5f);
    return std::acos(std::clamp(n.y, -1.0f, 1.0f)) * engine::kRadToDeg;
}

// Distance to the nearest road, city ground or zone known when Generate ran, read at the closest
// sample. Points outside the tile get the value at its edge.
float TileGround::RoadDistance(float x, float z) const {
    const int i = std::clamp(static_cast<int>(std::lround((x - TileWestX(tile_)) / kSpacing)), 0, kN - 1);
    const int k = std::clamp(static_cast<int>(std::lround((z + kSize * 0.5f) / kSpacing)), 0, kN - 1);
    return roadDistance_[At(i, k)];
}

bool TileGround::OnRoad(float x, float z) const {
    const int i = std::clamp(static_cast<int>(std::lround((x - TileWestX(tile_)) / kSpacing)), 0, kN - 1);
    const int k = std::clamp(static_cast<int>(std::lround((z + kSize * 0.5f) / kSpacing)), 0, kN - 1);
    return roadMask_[At(i, k)] != 0;
}

// The box around all samples below sea level. It can span dry land between two waters, where the
// plane lies hidden under the ground.
Rect TileGround::SeaExtent() const {
    const std::vector<float>& h = data_->heights();
    int i0 = kN, i1 = -1, k0 = kN, k1 = -1;
    for (int k = 0; k < kN; ++k) {
        for (int i = 0; i < kN; ++i) {
            if (h[At(i, k)] >= kSeaLevel) continue;
            i0 = std::min(i0, i);
            i1 = std::max(i1, i);
            k0 = std::min(k0, k);
            k1 = std::max(k1, k);
        }
    }
    // i1 is still −1 when no sample is wet.
    if (i1 < 0) return {};
    const float west = TileWestX(tile_), south = -kSize * 0.5f;
    // One sample of room around the wet samples so the shore line is covered.
    return {west + static_cast<float>(std::max(0, i0 - 1)) * kSpacing, south + static_cast<float>(std::max(0, k0 - 1)) * kSpacing,
            west + static_cast<float>(std::min(kN - 1, i1 + 1)) * kSpacing, south + static_cast<float>(std::min(kN - 1, k1 + 1)) * kSpacing};
}

engine::GameObject* BuildWater(Assets& assets, const Rect& extent, engine::Transform* parent) {
    // A rectangle without area means no sea: the caller gets null and no object is made.
    if (extent.x1 <= extent.x0 || extent.z1 <= extent.z0) return nullptr;
    // The first tile with water makes the material and later ones reuse it.
    engine::Material* water = Made<engine::Material>("Materials/Water");
    if (!water) {
        // A calm sea: deep blue-green with faint ripples, repeated every 16 m.
        constexpr int kSize = 64;
        std::vector<std::uint8_t> px(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                // Slanted waves 16 px long. Each row shifts them by 2 px, so after 8 rows the
                // shift is a full wave and the pattern joins up; 64 px holds four waves, so the
                // picture's edges match too.
                const float ripple = 0.5f + 0.5f * std::sin(static_cast<float>(x + 2 * (y % 8)) * engine::kPi * 2 / 16.0f);
                const float fine = Random01(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 77);
                const float s = 0.92f + 0.06f * ripple + 0.04f * fine;
                std::uint8_t* p = &px[static_cast<std::size_t>(y * kSize + x) * 4];
                p[0] = Byte(0.16f * s);
                p[1] = Byte(0.42f * s);
                p[2] = Byte(0.52f * s);
                p[3] = 255;
            }
        }
        engine::Texture* tex = assets.Texture("Textures/Water", std::make_unique<engine::Texture>(kSize, kSize, std::move(px), "Water"));
        water = assets.Material("Materials/Water", "Lit", engine::Color::White(), tex);
    }
    // A grid of 100 m squares (lit per vertex, so the plane shades evenly), centred on the
    // object; texture repeats every 16 m.
    const float cx = (extent.x0 + extent.x1) * 0.5f, cz = (extent.z0 + extent.z1) * 0.5f;
    const float w = extent.x1 - extent.x0, d = extent.z1 - extent.z0;
    // Rounds up so that no square is wider than 100 m: a width of 250 m gives three strips of 83.3
    // m.
    const int nx = std::max(1, static_cast<int>(std::ceil(w / 100.0f))), nz = std::max(1, static_cast<int>(std::ceil(d / 100.0f)));
    MeshBuilder b;
    b.uvMetres = 16.0f;
    for (int a = 0; a < nx; ++a) {
        for (int c = 0; c < nz; ++c) {
            const float x0 = -w * 0.5f + w * static_cast<float>(a) / static_cast<float>(nx);
            const float x1 = -w * 0.5f + w * static_cast<float>(a + 1) / static_cast<float>(nx);
            const float z0 = -d * 0.5f + d * static_cast<float>(c) / static_cast<float>(nz);
            const float z1 = -d * 0.5f + d * static_cast<float>(c + 1) / static_cast<float>(nz);
            b.QuadFacing({x0, 0, z0}, {x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {0, 1, 0});
        }
    }
    engine::GameObject& o = engine::GameObject::Create("Sea", parent);
    o.transform().setPosition({cx, kSeaLevel, cz});
    auto& r = o.AddComponent<engine::MeshRenderer>();
    // The vertices are centred on the object, so the mesh depends on size alone and seas of the
    // same size in whole metres can share one.
    const std::string key = "Meshes/Tiles/Sea-" + std::to_string(static_cast<int>(std::lround(w))) + "x" +
                            std::to_string(static_cast<int>(std::lround(d)));
    engine::Mesh* mesh = Made<engine::Mesh>(key);
    r.mesh = mesh ? mesh : assets.Mesh(key, b.Finish("Sea"));
    r.setSharedMaterial(water);
    return &o;
}

}  // namespace world
