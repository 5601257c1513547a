/*
 * Turns a valid TerrainData into what the ground is drawn from: a height and normal texture, a
 * splat weight texture, and bounds, errors and skirt depth for each patch. The constructor encodes
 * the textures, measures every patch, then hangs the skirts, which need the neighbours' errors.
 * Later edits repeat those steps for the touched part only, and return false when the caller has
 * to build a new object. The triangles do not depend on the terrain: one grid per patch size is
 * shared, with a run of indices for each level.
 */
#include "engine/render/TerrainPatches.h"

#include "engine/render/Mesh.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {
namespace {

// The shared patch grid of one size: (quads + 1)² surface vertices, then four rows of
// (quads + 1) skirt vertices (edges z = 0, z = quads, x = 0, x = quads).
struct Grid {
    std::unique_ptr<Mesh> mesh;
    // Indexed by level: runs[0] draws every sample, runs[1] every second one.
    std::vector<TerrainPatches::Run> runs;
};

// Builds the grid on the first request for a size and returns the same one afterwards. Handing out
// references works because std::map does not move its elements when others are added. quads must
// be a power of two, or the coarser steps would run past the far edge.
const Grid& SharedGrid(int quads) {
    static std::map<int, Grid> grids;
    auto [it, made] = grids.try_emplace(quads);
    if (!made) return it->second;
    Grid& g = it->second;
    g.mesh = std::make_unique<Mesh>("terrain patch grid");
    Mesh& m = *g.mesh;
    const auto side = static_cast<std::uint32_t>(quads + 1);
    for (int z = 0; z <= quads; ++z) {
        for (int x = 0; x <= quads; ++x) m.positions.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
    }
    auto surface = [&](int x, int z) { return static_cast<std::uint32_t>(z) * side + static_cast<std::uint32_t>(x); };
    // Edge e, position i along it: the surface vertex and its skirt twin below.
    auto edgeVertex = [&](int e, int i) {
        // Edges 0 and 1 run along x, 2 and 3 along z. The order must match the skirt rows, since
        // skirt(e, i) is taken as the twin of edgeVertex(e, i).
        switch (e) {
        case 0: return surface(i, 0);
        case 1: return surface(i, quads);
        case 2: return surface(0, i);
        default: return surface(quads, i);
        }
    };
    const auto skirtBase = static_cast<std::uint32_t>(m.positions.size());
    for (int e = 0; e < 4; ++e) {
        for (int i = 0; i <= quads; ++i) {
            Vec3 p = m.positions[edgeVertex(e, i)];
            // The surface has y = 0, so y = 1 is the only thing that tells a skirt vertex from the
            // edge vertex it was copied from.
            p.y = 1.0f;
            m.positions.push_back(p);
        }
    }
    auto skirt = [&](int e, int i) { return skirtBase + static_cast<std::uint32_t>(e) * side + static_cast<std::uint32_t>(i); };

    // One run per level, all in one index buffer over the same vertices. With quads = 32, step 1
    // gives 32 * 32 * 6 surface and 4 * 32 * 12 skirt indices, 7680 in all; step 32 gives 6 + 48 =
    // 54.
    for (int step = 1; step <= quads; step *= 2) {
        TerrainPatches::Run run;
        run.firstIndex = static_cast<std::uint32_t>(m.indices.size());
        // Cells split along the diagonal from (x + s, z) to (x, z + s), as TerrainCollider
        // splits them, so level 0 is the ground the wheels touch. Wound to face +y.
        for (int z = 0; z < quads; z += step) {
            for (int x = 0; x < quads; x += step) {
                const auto a = surface(x, z), b = surface(x + step, z), c = surface(x, z + step),
                           d = surface(x + step, z + step);
                m.indices.insert(m.indices.end(), {a, c, b, b, c, d});
            }
        }
        // Skirts hang below every edge and are wound both ways: a gap between two levels
        // can be looked through from either side.
        for (int e = 0; e < 4; ++e) {
            // Walks the edge in the level's own step, so the skirt's top follows the edges of the
            // coarse triangles and leaves no slit between them.
            for (int i = 0; i < quads; i += step) {
                const auto t0 = edgeVertex(e, i), t1 = edgeVertex(e, i + step);
                const auto s0 = skirt(e, i), s1 = skirt(e, i + step);
                // Two triangles facing one way, then the same two with their winding reversed.
                m.indices.insert(m.indices.end(), {t0, t1, s1, t0, s1, s0, t0, s1, t1, t0, s0, s1});
            }
        }
        run.indexCount = static_cast<std::uint32_t>(m.indices.size()) - run.firstIndex;
        g.runs.push_back(run);
    }
    // These bounds are in grid numbers, with y from 0 to 1; a patch's place in metres is in
    // Patch::bounds.
    m.RecalculateBounds();
    m.Apply();
    return g;
}

// Maps -1..1 to a byte, rounding to the nearest: -1 gives 0, 0 gives 128 and 1 gives 255.
std::uint8_t UnitByte(float v) { return static_cast<std::uint8_t>(std::clamp(v * 0.5f + 0.5f, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// Needs data whose heights passed their check; TerrainData::patches() sees to that. As n - 1 is a
// power of two, quads_ divides it evenly: n = 1025 gives 32 patches a side of 32 cells, n = 9 a
// single patch of 8.
TerrainPatches::TerrainPatches(const TerrainData& data) {
    const int n = data.resolution_;
    quads_ = std::min(kMaxPatchQuads, n - 1);
    perSide_ = (n - 1) / quads_;
    levels_ = 0;
    // Counts the same steps as SharedGrid, so each level has its run: 8 quads give steps 1, 2, 4,
    // 8 and so 4 levels.
    for (int s = 1; s <= quads_; s *= 2) ++levels_;
    cellX_ = data.sizeX_ / static_cast<float>(n - 1);
    cellZ_ = data.sizeZ_ / static_cast<float>(n - 1);

    // Heights and normals into one picture.
    low_ = data.minHeight_;
    // Zero on flat ground, which EncodeHeights must not divide by. Both values stay fixed for this
    // object's life, since every stored code is relative to them.
    range_ = data.maxHeight_ - data.minHeight_;
    heightTexture_ = std::make_unique<Texture>(n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4),
                                               "terrain heights");
    // The bytes are numbers, not colours; an sRGB conversion would bend the heights and normals.
    heightTexture_->srgb = false;
    heightTexture_->wrap = TextureWrap::Clamp;
    EncodeHeights(data, 0, 0, n - 1, n - 1);

    const int a = data.alphamapResolution_;
    if (a > 0) {
        controlTexture_ = std::make_unique<Texture>(a, a, std::vector<std::uint8_t>(static_cast<std::size_t>(a) * static_cast<std::size_t>(a) * 4),
                                                    "terrain splat weights");
        EncodeWeights(data, 0, 0, a - 1, a - 1);
    } else {
        controlTexture_ = Texture::Solid({1, 0, 0, 0}, "terrain splat weights");
    }
    controlTexture_->srgb = false;
    controlTexture_->mipmaps = false;
    controlTexture_->wrap = TextureWrap::Clamp;

    patches_.resize(static_cast<std::size_t>(perSide_ * perSide_));
    surfaceLow_.resize(patches_.size());
    for (int pz = 0; pz < perSide_; ++pz) {
        for (int px = 0; px < perSide_; ++px) MeasurePatch(data, px, pz);
    }
    // A separate pass, because HangSkirt reads the errors of patches that the loop above may not
    // have reached when it measures this one.
    for (int pz = 0; pz < perSide_; ++pz) {
        for (int px = 0; px < perSide_; ++px) HangSkirt(px, pz);
    }
}

// Rewrites the texels in an inclusive rectangle. A height halfway up the range gives t = 0.5 and
// code 32768, stored as high byte 128 and low byte 0. The normal's y is not stored: SampleNormal
// keeps it positive, so it follows from x and z.
void TerrainPatches::EncodeHeights(const TerrainData& data, int x0, int z0, int x1, int z1) {
    const int n = data.resolution_;
    std::vector<std::uint8_t>& pixels = heightTexture_->mutablePixels();
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const float t = range_ > 0 ? (data.At(x, z) - low_) / range_ : 0.0f;
            const auto code = static_cast<std::uint32_t>(std::clamp(t, 0.0f, 1.0f) * 65535.0f + 0.5f);
            const Vec3 normal = data.SampleNormal(x, z);
            std::uint8_t* p = &pixels[(static_cast<std::size_t>(z) * static_cast<std::size_t>(n) + static_cast<std::size_t>(x)) * 4];
            p[0] = static_cast<std::uint8_t>(code >> 8);
            p[1] = static_cast<std::uint8_t>(code & 0xFF);
            p[2] = UnitByte(normal.x);
            p[3] = UnitByte(normal.z);
        }
    }
    heightTexture_->MarkChanged();
}

void TerrainPatches::EncodeWeights(const TerrainData& data, int x0, int z0, int x1, int z1) {
    const auto a = static_cast<std::size_t>(data.alphamapResolution_);
    std::vector<std::uint8_t>& weights = controlTexture_->mutablePixels();
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(z) * a + static_cast<std::size_t>(x)) * 4;
            const float* w = &data.alphamaps_[i];
            const float sum = w[0] + w[1] + w[2] + w[3];
            for (int k = 0; k < 4; ++k) {
                // Weights 2, 1, 1, 0 become shares 0.5, 0.25, 0.25, 0 and bytes 128, 64, 64, 0;
                // rounding can thus put the sum one off 255. A texel whose weights are all zero
                // goes wholly to layer 0.
                const float share = sum > 0 ? w[k] / sum : (k == 0 ? 1.0f : 0.0f);
                weights[i + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(share * 255.0f + 0.5f);
            }
        }
    }
    controlTexture_->MarkChanged();
}

// The patch's surface bounds and, per level, the worst gap between the coarse triangles and
// every full sample they cover (same diagonal split as the drawn cells).
void TerrainPatches::MeasurePatch(const TerrainData& data, int px, int pz) {
    Patch& p = patches_[static_cast<std::size_t>(pz * perSide_ + px)];
    const int x0 = px * quads_, z0 = pz * quads_;
    float hMin = data.At(x0, z0), hMax = hMin;
    // The far row and column are included, so samples on a shared edge count for the patches on
    // both sides.
    for (int z = z0; z <= z0 + quads_; ++z) {
        for (int x = x0; x <= x0 + quads_; ++x) {
            hMin = std::min(hMin, data.At(x, z));
            hMax = std::max(hMax, data.At(x, z));
        }
    }
    p.error = {};
    // Level 0 keeps error 0, since it draws every sample.
    for (int level = 1, s = 2; level < levels_; ++level, s *= 2) {
        float worst = 0;
        for (int z = z0; z <= z0 + quads_; ++z) {
            for (int x = x0; x <= x0 + quads_; ++x) {
                // Finds the coarse cell over the sample. With quads_ = 32 and s = 8, offset 13
                // falls in the cell at 8 with u = 0.625; offset 32 would start a cell beyond the
                // patch, so it is held to the one at 24 with u = 1.
                const int cx = x0 + std::min((x - x0) / s, quads_ / s - 1) * s;
                const int cz = z0 + std::min((z - z0) / s, quads_ / s - 1) * s;
                const float u = static_cast<float>(x - cx) / static_cast<float>(s);
                const float v = static_cast<float>(z - cz) / static_cast<float>(s);
                const float h00 = data.At(cx, cz), h10 = data.At(cx + s, cz), h01 = data.At(cx, cz + s),
                            h11 = data.At(cx + s, cz + s);
                // The line u + v = 1 is the diagonal from h10 to h01, and each side has its own
                // plane. It must stay the split SharedGrid uses, or the errors describe a surface
                // that is not drawn.
                const float drawn = u + v <= 1.0f ? h00 + u * (h10 - h00) + v * (h01 - h00)
                                                  : h11 + (1 - u) * (h01 - h11) + (1 - v) * (h10 - h11);
                worst = std::max(worst, std::abs(drawn - data.At(x, z)));
            }
        }
        // A coarser level never counts as closer than a finer one.
        p.error[static_cast<std::size_t>(level)] = std::max(worst, p.error[static_cast<std::size_t>(level - 1)]);
    }
    // Kept apart from the bounds because HangSkirt lowers those. Rehanging a skirt starts from
    // this value, so the depth is not subtracted twice.
    surfaceLow_[static_cast<std::size_t>(pz * perSide_ + px)] = hMin;
    p.bounds = Bounds::FromMinMax({static_cast<float>(x0) * cellX_, hMin, static_cast<float>(z0) * cellZ_},
                                  {static_cast<float>(x0 + quads_) * cellX_, hMax, static_cast<float>(z0 + quads_) * cellZ_});
}

// A gap along a shared edge is at most both sides' errors together; the skirt covers that
// and half a metre more for the 16-bit height steps.
void TerrainPatches::HangSkirt(int px, int pz) {
    Patch& p = patches_[static_cast<std::size_t>(pz * perSide_ + px)];
    // The last level holds the largest error, as MeasurePatch never lets it fall from one level to
    // the next. The skirt therefore suits whichever levels the two sides draw at.
    const float own = p.error[static_cast<std::size_t>(levels_ - 1)];
    float neighbour = 0;
    const int dx[] = {1, -1, 0, 0}, dz[] = {0, 0, 1, -1};
    for (int k = 0; k < 4; ++k) {
        const int nx = px + dx[k], nz = pz + dz[k];
        // No patch lies beyond the map's edge; the skirt there hangs by the patch's own error and
        // the margin.
        if (nx < 0 || nz < 0 || nx >= perSide_ || nz >= perSide_) continue;
        neighbour = std::max(neighbour, patch(nx, nz).error[static_cast<std::size_t>(levels_ - 1)]);
    }
    // For example, 1.2 m here and 0.8 m at the worst neighbour give 2.5 m; with the lowest sample
    // at 10 m, the box then reaches down to 7.5 m.
    p.skirtDepth = own + neighbour + 0.5f;
    const float low = surfaceLow_[static_cast<std::size_t>(pz * perSide_ + px)];
    const Vec3 lo3(p.bounds.min().x, low - p.skirtDepth, p.bounds.min().z);
    p.bounds = Bounds::FromMinMax(lo3, p.bounds.max());
}

// Takes inclusive sample numbers and expects the new heights to be in data already. All of them
// are tested against the encoded range before anything is written, so false leaves this object
// unchanged.
bool TerrainPatches::Update(const TerrainData& data, int x0, int z0, int x1, int z1) {
    const int n = data.resolution_;
    x0 = std::clamp(x0, 0, n - 1);
    x1 = std::clamp(x1, 0, n - 1);
    z0 = std::clamp(z0, 0, n - 1);
    z1 = std::clamp(z1, 0, n - 1);
    if (x0 > x1 || z0 > z1) return true;
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const float h = data.At(x, z);
            if (h < low_ || h > low_ + range_) return false;
        }
    }
    // A sample's normal reads its neighbours: one more sample on every side.
    EncodeHeights(data, std::max(x0 - 1, 0), std::max(z0 - 1, 0), std::min(x1 + 1, n - 1), std::min(z1 + 1, n - 1));
    // Samples on a patch edge belong to both patches there.
    const auto first = [&](int s) { return std::max((s - 1) / quads_, 0); };
    const auto last = [&](int s) { return std::min(s / quads_, perSide_ - 1); };
    // With quads_ = 32, sample 64 gives first = 1 and last = 2, the two patches that share it. The
    // map's corners stay in range: sample 0 gives patch 0, and the last sample is held to the last
    // patch.
    const int px0 = first(x0), px1 = last(x1), pz0 = first(z0), pz1 = last(z1);
    for (int pz = pz0; pz <= pz1; ++pz) {
        for (int px = px0; px <= px1; ++px) MeasurePatch(data, px, pz);
    }
    // One patch wider than the measuring, because a changed error also alters the skirt depth next
    // door. The measured patches need it too: MeasurePatch has just reset their boxes to the bare
    // surface.
    for (int pz = std::max(pz0 - 1, 0); pz <= std::min(pz1 + 1, perSide_ - 1); ++pz) {
        for (int px = std::max(px0 - 1, 0); px <= std::min(px1 + 1, perSide_ - 1); ++px) HangSkirt(px, pz);
    }
    return true;
}

// Only the texture changes, as weights have no part in bounds or errors. A control texture whose
// width differs from the alphamap's cannot be patched, and false makes the caller drop the
// patches.
bool TerrainPatches::UpdateWeights(const TerrainData& data, int x0, int z0, int x1, int z1) {
    const int a = data.alphamapResolution_;
    if (a <= 0 || controlTexture_->width() != a) return false;
    x0 = std::clamp(x0, 0, a - 1);
    x1 = std::clamp(x1, 0, a - 1);
    z0 = std::clamp(z0, 0, a - 1);
    z1 = std::clamp(z1, 0, a - 1);
    if (x0 <= x1 && z0 <= z1) EncodeWeights(data, x0, z0, x1, z1);
    return true;
}

// Defined here, where Texture is complete, for the unique_ptr members.
TerrainPatches::~TerrainPatches() = default;

const Mesh& TerrainPatches::grid() const { return *SharedGrid(quads_).mesh; }

const TerrainPatches::Run& TerrainPatches::run(int level) const {
    const auto& runs = SharedGrid(quads_).runs;
    // A level out of range is held to the nearest run, so -1 draws level 0 and too high a level
    // the coarsest.
    return runs[static_cast<std::size_t>(std::clamp(level, 0, static_cast<int>(runs.size()) - 1))];
}

}  // namespace engine
