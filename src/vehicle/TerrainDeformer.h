// Ground that gives under the wheels: on a terrain object (its TerrainData and
// TerrainCollider beside it), DestroyTerrain lowers the heights in a round patch and can paint
// the track layer of the splat map there.
//
// Only the tile's run-time copy changes: the heights and weights the loaded tile holds, the
// collider's copy and the drawn ground with its normals are updated together, and all of it
// goes when the tile unloads; nothing is ever written back. A patch reaching past the map's
// edge changes only its part on the map.
//
// Depth of one press (metres): craterSizeInMeters / 3 × intensity, at most `maxPressDepth`;
// the ground never sinks more than `maxDepth` below where it was when the tile loaded, nor
// below the terrain's own zero.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class TerrainCollider;
class TerrainData;
}  // namespace engine

class TerrainDeformer : public engine::Behaviour {
public:
    int terrainDeformationTextureNum = 1;   // the splat layer painted as the track (0..3)
    float maxPressDepth = 0.03f;            // m, one press
    float maxDepth = 0.12f;                 // m below the ground as loaded

    static void Reflect(engine::Reflector<TerrainDeformer>& r);

    // Presses a round patch `craterSizeInMeters` across at world position `pos` with depth
    // factor `intensity`; with `updateTexture` also paints the track over 1.5 times that.
    void DestroyTerrain(engine::Vec3 pos, float craterSizeInMeters, float intensity, bool updateTexture);

    // Samples changed by the latest press (0 when it missed the map).
    int lastChangedSamples() const { return lastChanged_; }

protected:
    void OnStart() override;
    bool ticks() const override { return false; }

    // Read on start from the terrain.
    int heightmapWidth = 0, heightmapHeight = 0;
    int alphamapWidth = 0, alphamapHeight = 0, alphamapLayers = 0;

private:
    bool Ready();
    void LowerHeights(float localX, float localZ, float size, float depth);
    void PaintTrack(float localX, float localZ, float size);

    engine::TerrainData* data_ = nullptr;
    engine::TerrainCollider* collider_ = nullptr;
    std::vector<float> loaded_;   // heights as the tile loaded, m
    int lastChanged_ = 0;
    bool started_ = false;
};
