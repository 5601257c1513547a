// Draws a TerrainData at its object's placement (the map's corner at the object's origin,
// extending along +x and +z) with the "Terrain" splat shader: four layer pictures blended by
// the data's weights, each repeated every tileSize metres, lit by the sun, the ambient and
// nearby lights, fogged like "Lit".
//
// Level of detail, per camera: the map is split into patches of 32 × 32 cells (fewer on a
// small map). Each patch draws at level L — every 2^L-th sample, (32 / 2^L)² cells — where L
// is the larger of
//   - the distance level: 0 within lodDistance metres of the camera (distance to the patch's
//     box), one more for each doubling of that distance; lodDistance is scaled by
//     QualitySettings::terrainLodScale();
//   - the error level: the coarsest level whose worst height error, seen from that distance,
//     spans at most pixelError pixels (flat ground needs few triangles anywhere).
// Neighbouring patches at different levels meet over skirts: strips hanging below every
// patch edge, deep enough to close the widest gap two levels can leave.
// Patches outside the camera's view, or farther than its far clip times
// QualitySettings::terrainDrawDistanceScale(), are not drawn. The patch buffers are built once
// per TerrainData version (TerrainPatches), never per frame.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/render/Renderer.h"
#include "engine/render/TerrainPatches.h"
#include "engine/scene/Behaviour.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Material;
class TerrainData;

class Terrain : public Behaviour {
public:
    TerrainData* data = nullptr;
    float lodDistance = 120.0f;   // metres of full detail around the camera, before quality scaling
    float pixelError = 3.0f;      // pixels of height error allowed per patch; 0: distance alone decides
    Color tint{1, 1, 1, 1};       // multiplies the splat colour

    Terrain();
    ~Terrain() override;

    static void Reflect(Reflector<Terrain>& r);

    // What the latest camera that drew this terrain got.
    struct Stats {
        int patches = 0;            // on the map
        int drawn = 0;
        int outsideView = 0;        // frustum-culled
        int beyondDrawDistance = 0;
        std::array<int, TerrainPatches::kMaxLevels> perLevel{};   // drawn patches per level
        long long triangles = 0;    // skirts included
    };
    const Stats& stats() const { return stats_; }
    // Level the latest camera drew patch (px, pz) at; -1 when it drew it not at all.
    int patchLevel(int px, int pz) const;

    // The material the terrain draws with (made from data's layers on every draw).
    const Material* drawMaterial() const { return material_.get(); }

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool ticks() const override { return false; }

private:
    void Collect(const Camera& camera, std::vector<DrawItem>& out);
    void UpdateMaterial(const TerrainPatches& patches);

    int sourceId_ = 0;
    std::unique_ptr<Material> material_;
    Stats stats_;
    std::vector<signed char> levels_;
};

}  // namespace engine
