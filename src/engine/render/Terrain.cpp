/*
 * Draws a terrain as a grid of patches through a draw source that is registered with the renderer
 * while the component is enabled. For each camera, Collect refreshes the shared material, drops
 * patches that are too far away or out of view, chooses a detail level for the rest and appends
 * one DrawItem per patch. The items share one mesh and one material and differ in matrix, bounds
 * and index range. levels_ and stats_ describe the latest camera that got past the early exits,
 * not a sum over cameras.
 */
#include "engine/render/Terrain.h"

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "engine/render/TerrainData.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// World-space planes of the camera's view volume (a·p + d >= 0 inside), from the rows of
// projection × view.
std::array<Vec4, 6> ViewPlanes(const Mat4& m) {
    // glm stores columns, so m[column][row] has to be gathered across the four columns to get a
    // row.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r3 = row(3);
    // From the clip rule -w <= x, y, z <= w. The planes are not normalised, which InView tolerates
    // because both sides of its comparison scale alike.
    return {r3 + row(0), r3 - row(0), r3 + row(1), r3 - row(1), r3 + row(2), r3 - row(2)};
}

bool InView(const std::array<Vec4, 6>& planes, const Bounds& b) {
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        // Outside when the centre lies further behind the plane than the box reaches along its
        // normal: with centre distance -5, a reach of 3 is culled and a reach of 6 is kept. A box
        // near a corner of the view may pass although it is invisible, which costs a draw but
        // leaves no hole.
        if (glm::dot(n, b.center) + p.w < -glm::dot(glm::abs(n), b.extents)) return false;
    }
    return true;
}

float DistanceToBox(const Vec3& p, const Bounds& b) {
    // Axes on which the point is within the box clamp to 0, so the distance is 0 inside it.
    const Vec3 d = glm::max(glm::abs(p - b.center) - b.extents, Vec3(0));
    return glm::length(d);
}

const char* const kSplatNames[TerrainData::kMaxLayers] = {"_Splat0", "_Splat1", "_Splat2", "_Splat3"};

}  // namespace

Terrain::Terrain() = default;
Terrain::~Terrain() {
    // The registered callback captures this, so it must not outlive the component.
    if (sourceId_) Renderer::RemoveDrawSource(sourceId_);
}

void Terrain::Reflect(Reflector<Terrain>& r) {
    r.field("data", &Terrain::data);
    r.field("lodDistance", &Terrain::lodDistance);
    r.field("pixelError", &Terrain::pixelError);
    r.field("tint", &Terrain::tint);
}

void Terrain::OnEnable() {
    // An id of 0 means not registered; the check keeps a repeated enable from adding a second
    // source.
    if (!sourceId_) {
        sourceId_ = Renderer::AddDrawSource([this](const Camera& camera, std::vector<DrawItem>& out) { Collect(camera, out); });
    }
}

void Terrain::OnDisable() {
    if (sourceId_) Renderer::RemoveDrawSource(sourceId_);
    sourceId_ = 0;
    stats_ = {};
    levels_.clear();
}

int Terrain::patchLevel(int px, int pz) const {
    // Recovers the side from the square count, rounding so that 64 entries give exactly 8. While
    // levels_ is empty the side is 0 and every query returns -1.
    const int side = static_cast<int>(std::sqrt(static_cast<double>(levels_.size())) + 0.5);
    if (px < 0 || pz < 0 || px >= side || pz >= side) return -1;
    return levels_[static_cast<std::size_t>(pz * side + px)];
}

void Terrain::UpdateMaterial(const TerrainPatches& patches) {
    if (!material_) material_ = std::make_unique<Material>(Shader::Find("Terrain"), "terrain");
    Material& m = *material_;
    Vec4 tiles(15.0f);
    for (int i = 0; i < TerrainData::kMaxLayers; ++i) {
        const bool has = i < static_cast<int>(data->layers.size());
        const TerrainLayer* layer = has ? &data->layers[static_cast<std::size_t>(i)] : nullptr;
        Texture* t = layer && layer->texture && Object::IsAlive(layer->texture) ? layer->texture : nullptr;
        m.SetTexture(kSplatNames[i], t);
        // The shader divides by this value, so a NaN, infinite, negative or tiny size keeps the 15
        // m default.
        if (layer && std::isfinite(layer->tileSize) && layer->tileSize > 0.01f) tiles[i] = layer->tileSize;
    }
    m.SetVector("_SplatTile", tiles);
    m.SetTexture("_Control", &patches.controlTexture());
    m.SetTexture("_TerrainHeights", &patches.heightTexture());
    // The span the height texture was encoded over: after a run-time edit the data's own
    // range can differ from it until the patches are built again.
    m.SetVector("_HeightRange", {patches.heightLow(), patches.heightRange(), 0, 0});
    m.SetVector("_TerrainSize", {data->sizeX(), data->sizeZ(), static_cast<float>(data->resolution()), 0});
    // World -> terrain-local rows, for the vertex shader to find each patch's first sample.
    const Mat4 toLocal = transform().worldToLocal();
    // The shader takes a dot product with each row, so these are rows picked out of glm's columns.
    m.SetVector("_WorldToTerrain0", {toLocal[0][0], toLocal[1][0], toLocal[2][0], toLocal[3][0]});
    m.SetVector("_WorldToTerrain1", {toLocal[0][1], toLocal[1][1], toLocal[2][1], toLocal[3][1]});
    m.SetVector("_WorldToTerrain2", {toLocal[0][2], toLocal[1][2], toLocal[2][2], toLocal[3][2]});
    m.setColor(tint);
}

void Terrain::Collect(const Camera& camera, std::vector<DrawItem>& out) {
    if (!data || !Object::IsAlive(data) || !(camera.cullingMask >> gameObject().layer() & 1u)) return;
    const TerrainPatches* patches = data->patches();
    if (!patches) return;
    UpdateMaterial(*patches);

    const int side = patches->patchesPerSide(), quads = patches->patchQuads();
    stats_ = {};
    stats_.patches = side * side;
    // Patches skipped below keep this -1, which is how patchLevel reports them as not drawn.
    levels_.assign(static_cast<std::size_t>(side * side), -1);

    const Mat4& model = transform().localToWorld();
    const auto planes = ViewPlanes(camera.projectionMatrix() * camera.viewMatrix());
    const Vec3 eye = camera.transform().position();
    const float reach = camera.farClip * QualitySettings::terrainDrawDistanceScale(camera.quality());
    // At least 1 m, so the division and logarithm below stay defined even for a lodDistance of 0.
    const float ringStart = std::max(lodDistance * QualitySettings::terrainLodScale(camera.quality()), 1.0f);
    // Pixels per metre at one metre's distance, for the error level.
    const float pixelsPerRadian = camera.pixelRect().w / (2.0f * std::tan(0.5f * camera.fieldOfView * kDegToRad));
    const float cellX = data->sizeX() / static_cast<float>(data->resolution() - 1);
    const float cellZ = data->sizeZ() / static_cast<float>(data->resolution() - 1);
    const Mesh& grid = patches->grid();

    for (int pz = 0; pz < side; ++pz) {
        for (int px = 0; px < side; ++px) {
            const TerrainPatches::Patch& p = patches->patch(px, pz);
            const Bounds world = TransformBounds(p.bounds, model);
            const float d = DistanceToBox(eye, world);
            if (d > reach) {
                ++stats_.beyondDrawDistance;
                continue;
            }
            if (!InView(planes, world)) {
                ++stats_.outsideView;
                continue;
            }
            // Each ring ends at twice the distance of the one before. With ringStart 100, a patch
            // at 100 m gets level 0, at 150 m level 1, at 200 m level 2 and at 400 m level 3.
            int level = d <= ringStart ? 0 : static_cast<int>(std::floor(std::log2(d / ringStart))) + 1;
            if (pixelError > 0) {
                int fine = 0;
                // Coarsens while the next level's height error stays within pixelError on screen.
                // For an error of 0.5 m, 1000 pixels per radian and a pixelError of 2, the test
                // passes from 250 m on, as 500 <= 2 x 250.
                while (fine + 1 < patches->levels() &&
                       p.error[static_cast<std::size_t>(fine + 1)] * pixelsPerRadian <= pixelError * std::max(d, 1.0f)) {
                    ++fine;
                }
                // The coarser choice wins, so pixelError can lower the detail set by the rings but
                // not raise it.
                level = std::max(level, fine);
            }
            level = std::min(level, patches->levels() - 1);

            // Patch grid -> world: cells in x and z, metres in y. The corner's local y carries
            // the skirt depth to the vertex shader, which takes it off again.
            const Vec3 corner(static_cast<float>(px * quads) * cellX, p.skirtDepth, static_cast<float>(pz * quads) * cellZ);
            // The vertex shader divides the corner by the cell size to find the first sample:
            // patch 2 with 32 quads starts at sample 64.
            const Mat4 patchModel = glm::scale(glm::translate(model, corner), Vec3(cellX, 1.0f, cellZ));
            const TerrainPatches::Run& run = patches->run(level);
            // The item holds plain pointers to the grid and material, so both must stay alive
            // until the renderer has drawn the list.
            out.push_back(DrawItem{&grid, material_.get(), patchModel, world, run.firstIndex, run.indexCount});

            levels_[static_cast<std::size_t>(pz * side + px)] = static_cast<signed char>(level);
            ++stats_.drawn;
            ++stats_.perLevel[static_cast<std::size_t>(level)];
            stats_.triangles += run.indexCount / 3;
        }
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Terrain, "Terrain")
