/*
 * Plays the clips as a coroutine that shows one tile of a sheet at a time on a lamp's emission
 * map. OnEnable fetches the renderer's own material copy, resets the clip index and starts
 * Sequence, which writes sheet, colour and tile offset into that copy and then waits one tile's
 * time. After each wait StillWorn decides whether the copy may still be written to. OnDisable
 * stops the routine and leaves the last tile and colour on the material.
 */
#include "vehicle/StroboLamp.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <random>

namespace {

std::mt19937& Random() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

// 0 .. count - 2 (0 for a single tile): how many tiles a random step moves on.
int RandomStep(int tiles) {
    // The distribution needs an upper bound no lower than its lower one; a single tile would ask
    // for 0..-1.
    if (tiles <= 1) return 0;
    return std::uniform_int_distribution<int>(0, tiles - 2)(Random());
}

// Into [0, 1): the random steps add up, and the offset stays on the sheet without leaning
// on the texture repeating.
float Wrap01(float v) {
    v -= std::floor(v);
    // For a tiny negative such as -1e-9 the subtraction rounds to exactly 1.0f, which lies outside
    // the range.
    return v >= 1.0f ? 0.0f : v;
}

}  // namespace

void StroboLamp::TAnimation::Reflect(engine::Reflector<TAnimation>& r) {
    r.field("AnimTexture", &TAnimation::AnimTexture);
    r.field("FramesOrder", &TAnimation::FramesOrder);
    r.field("PlayCount", &TAnimation::PlayCount);
    r.field("XTiles", &TAnimation::XTiles);
    r.field("YTiles", &TAnimation::YTiles);
    r.field("FPS", &TAnimation::FPS);
}

void StroboLamp::Reflect(engine::Reflector<StroboLamp>& r) { r.field("Animations", &StroboLamp::Animations); }

engine::Color StroboLamp::PassColor(int pass) {
    switch (pass) {
    case 0: return {0, 1, 0, 1};
    case 1: return {1, 0, 0, 1};
    case 2: return {0, 0, 1, 1};
    case 3: return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    case 4: return {0, 1, 1, 1};
    default: return {1, 0, 1, 1};
    }
}

bool StroboLamp::Playable(const TAnimation& clip) {
    return clip.AnimTexture && engine::Object::IsAlive(clip.AnimTexture) && std::isfinite(clip.FPS) && clip.FPS > 0 &&
           clip.PlayCount >= 1 && clip.XTiles >= 1 && clip.YTiles >= 1;
}

void StroboLamp::OnEnable() {
    if (Animations.empty()) return;
    renderer_ = GetComponent<engine::MeshRenderer>();
    if (!renderer_ || !renderer_->sharedMaterial()) return;
    worn_ = renderer_->sharedMaterial();
    // The renderer keeps its copy while it wears the same shared material, so a lamp switched
    // off and on again gets back the copy it had.
    material_ = &renderer_->material();
    // Starting from the sheet already on the copy lets Sequence skip setting the same texture
    // again.
    lastTexture_ = material_->GetTexture("_EmissionMap");
    // Sequence advances the index before using it, so -1 makes each enabling begin with clip 0.
    clip_ = -1;
    playing_ = true;
    routine_ = StartRoutine(Sequence());
}

void StroboLamp::OnDisable() {
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    // A stopped routine never reaches its own closing line, so the flag is cleared here.
    playing_ = false;
}

bool StroboLamp::StillWorn() const {
    return renderer_ && engine::Object::IsAlive(renderer_) && renderer_->sharedMaterial() == worn_;
}

engine::Routine StroboLamp::Sequence() {
    while (!Animations.empty()) {
        clip_ = (clip_ + 1) % static_cast<int>(Animations.size());
        // Copied because the routine is suspended between tiles: a change to Animations meanwhile
        // cannot leave a dangling reference, and takes effect when the clip next comes round.
        const TAnimation clip = Animations[static_cast<std::size_t>(clip_)];
        // Ends rather than skips: a list of only unplayable clips would otherwise loop forever
        // without reaching a wait.
        if (!Playable(clip)) break;
        const float stepX = 1.0f / static_cast<float>(clip.XTiles);
        const float stepY = 1.0f / static_cast<float>(clip.YTiles);
        const float frame = 1.0f / clip.FPS;
        if (clip.AnimTexture != lastTexture_) {
            material_->SetTexture("_EmissionMap", clip.AnimTexture);
            lastTexture_ = clip.AnimTexture;
        }
        // Random starts on the top-left tile and walks from there.
        engine::Vec2 offset{0, 1.0f - stepY};
        for (int pass = 0; pass < clip.PlayCount; ++pass) {
            material_->SetColor("_EmissionColor", PassColor(pass));
            const bool backward = clip.FramesOrder == TOrder::PingPong && pass % 2 == 1;
            for (int y = 0; y < clip.YTiles; ++y) {
                for (int x = 0; x < clip.XTiles; ++x) {
                    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
                    // Here x and y only count the tiles shown. With 4 tiles across, a step moves
                    // 0, 1 or 2 tiles on, and the walk carries over from pass to pass.
                    if (clip.FramesOrder == TOrder::Random) {
                        offset.x = Wrap01(offset.x + stepX * static_cast<float>(RandomStep(clip.XTiles)));
                        offset.y = Wrap01(offset.y + stepY * static_cast<float>(RandomStep(clip.YTiles)));
                    } else if (backward) {
                        // Exact reverse of the forward pass. On a 4 by 2 sheet it runs from (0.75,
                        // 0) to (0, 0.5), so the tile at the turn shows twice.
                        offset = {1.0f - stepX - stepX * fx, stepY * fy};
                    } else {
                        offset = {stepX * fx, 1.0f - stepY - stepY * fy};
                    }
                    material_->SetVector("_EmissionMapScaleOffset", {stepX, stepY, offset.x, offset.y});
                    co_await engine::Wait::Seconds(frame);
                    // The renderer may have been destroyed or given another material during the
                    // wait, so this comes before the next write.
                    if (!StillWorn()) {
                        playing_ = false;
                        co_return;
                    }
                }
            }
        }
    }
    playing_ = false;
}

ENGINE_REGISTER_TYPE(StroboLamp)
