// The flip-book of a strobe lamp or light bar: the emission map of the lamp's own material
// steps through the tiles of a sprite sheet at a set rate, and every pass over the sheet
// lights in the next colour of green, red, blue, yellow, cyan, then magenta (which stays).
// The clips of `Animations` play one after another and round again; a clip that cannot play
// (no sheet, a rate of 0, no pass or a sheet without tiles) ends the sequence there.
//
// The flip-book writes to the renderer's own copy of the material it wears when the
// component is enabled (never the shared lamp material every vehicle names); switching the
// lamp off and on again finds that same copy, so toggling makes no new materials. The
// sequence ends by itself once the renderer wears another material, and on disabling.
// Tile offsets are uv: x from the sheet's left, y from its bottom, each in [0, 1).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

#include <vector>

namespace engine {
class Material;
class MeshRenderer;
class Texture;
}  // namespace engine

class StroboLamp : public engine::Behaviour {
public:
    // Tile order: rows from the top, left to right; back and forth (odd passes right to left
    // from the bottom row); random tiles.
    enum class TOrder { Order = 0, PingPong = 1, Random = 2 };

    // One clip.
    struct TAnimation {
        engine::Texture* AnimTexture = nullptr;   // the sprite sheet, used as the emission map
        TOrder FramesOrder = TOrder::Order;
        int PlayCount = 10;                       // passes over the whole sheet
        int XTiles = 1;                           // tiles across
        int YTiles = 1;                           // tiles down
        float FPS = 10;                           // tiles per second

        static void Reflect(engine::Reflector<TAnimation>& r);
    };

    std::vector<TAnimation> Animations;

    static void Reflect(engine::Reflector<StroboLamp>& r);

    // The emission colour of pass `pass` (0 green, 1 red, 2 blue, 3 yellow, 4 cyan, 5 on magenta).
    static engine::Color PassColor(int pass);
    // True when the clip can play: a sheet, a rate above 0, at least one pass and one tile.
    static bool Playable(const TAnimation& clip);

    bool playing() const { return playing_; }
    int clipIndex() const { return clip_; }
    // The material the flip-book writes to (null before it first ran).
    engine::Material* animatedMaterial() const { return material_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool ticks() const override { return false; }

private:
    engine::Routine Sequence();
    bool StillWorn() const;

    engine::MeshRenderer* renderer_ = nullptr;
    engine::Material* worn_ = nullptr;       // the shared material the sequence started on
    engine::Material* material_ = nullptr;   // the renderer's own copy of it
    engine::Texture* lastTexture_ = nullptr;
    int clip_ = -1;
    bool playing_ = false;
    engine::RoutineHandle routine_;
};
