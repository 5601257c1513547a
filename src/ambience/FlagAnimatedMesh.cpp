/*
 * Plays a flag as a flip-book: each child of a container holds one mesh, and the renderer is
 * handed them in turn. OnStart fills the mesh cache if needed, schedules Play and switches the
 * component off. Play picks the first frame and a speed and switches it on. From then on OnFrame
 * waits out the start delay and lets Animate advance currentFrame, which ShowFrame turns into a
 * mesh. The static updateSeed is shared by all flags and spreads their starts over time.
 */
#include "ambience/FlagAnimatedMesh.h"

#include "ambience/DecorRandom.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

float FlagAnimatedMesh::updateSeed = 0.0f;

void FlagAnimatedMesh::Reflect(engine::Reflector<FlagAnimatedMesh>& r) {
    r.field("meshContainerFBX", &FlagAnimatedMesh::meshContainerFBX);
    r.field("meshCache", &FlagAnimatedMesh::meshCache);
    r.field("meshCached", &FlagAnimatedMesh::meshCached);
    r.field("meshCacheCount", &FlagAnimatedMesh::meshCacheCount);
    r.field("meshFilter", &FlagAnimatedMesh::meshFilter);
    r.field("rendererComponent", &FlagAnimatedMesh::rendererComponent);
    r.field("transformCache", &FlagAnimatedMesh::transformCache);
    r.field("playSpeed", &FlagAnimatedMesh::playSpeed);
    r.field("playSpeedRandom", &FlagAnimatedMesh::playSpeedRandom);
    r.field("randomSpeedLoop", &FlagAnimatedMesh::randomSpeedLoop);
    r.field("currentFrame", &FlagAnimatedMesh::currentFrame);
    r.field("updateInterval", &FlagAnimatedMesh::updateInterval);
    r.field("randomRotateX", &FlagAnimatedMesh::randomRotateX);
    r.field("randomRotateY", &FlagAnimatedMesh::randomRotateY);
    r.field("randomRotateZ", &FlagAnimatedMesh::randomRotateZ);
    r.field("randomStartFrame", &FlagAnimatedMesh::randomStartFrame);
    r.field("randomRotateLoop", &FlagAnimatedMesh::randomRotateLoop);
    r.field("loop", &FlagAnimatedMesh::loop);
    r.field("pingPong", &FlagAnimatedMesh::pingPong);
    r.field("playOnAwake", &FlagAnimatedMesh::playOnAwake);
    r.field("randomStartDelay", &FlagAnimatedMesh::randomStartDelay);
    r.field("delta", &FlagAnimatedMesh::delta);
    r.operation("Play", &FlagAnimatedMesh::Play);
}

void FlagAnimatedMesh::OnStart() {
    // A cache already filled from this same container is kept, so the children are not walked
    // again.
    if (meshContainerFBX && meshCached != meshContainerFBX) FillCache();
    startDelay_ = DecorRandom::Range(randomStartDelay.x, randomStartDelay.y);
    updateSeed += kSeedStep;
    if (playOnAwake) CallLater(updateInterval + updateSeed, [this] { Play(); });
    // Reset only after this flag's delay was taken from it: with an interval of 0.1 s and a seed
    // grown to 0.1 s, this flag waits 0.2 s and the next one starts again from a single step.
    if (updateInterval <= updateSeed) updateSeed = 0.0f;
    if (!rendererComponent) rendererComponent = GetComponent<engine::MeshRenderer>();
    // Nothing moves before Play: the flag holds the frame it was filled with.
    setEnabled(false);
}

void FlagAnimatedMesh::FillCache() {
    rendererComponent = GetComponent<engine::MeshRenderer>();
    meshFilter = rendererComponent;
    transformCache = &transform();
    meshCache.clear();
    meshCached = meshContainerFBX;
    if (meshContainerFBX) {
        for (engine::Transform* child : meshContainerFBX->children()) {
            auto* holder = child->gameObject().GetComponent<engine::MeshRenderer>();
            // A child without a renderer still takes a slot, so cache indices keep matching child
            // positions.
            meshCache.push_back(holder ? holder->mesh : nullptr);
        }
    }
    meshCacheCount = static_cast<int>(meshCache.size());
    if (meshCacheCount == 0) return;
    currentFrame = DecorRandom::Range(0.0f, static_cast<float>(meshCacheCount));
    ShowFrame();
}

float FlagAnimatedMesh::DrawSpeed() const {
    // A variation wider than the speed itself would run the frames backward past frame 0.
    if (playSpeedRandom > 0.0f) return std::max(0.0f, DecorRandom::Range(playSpeed - playSpeedRandom, playSpeed + playSpeedRandom));
    // The speed stays at or above 0 because WrapStep only handles running past the upper end.
    return std::max(0.0f, playSpeed);
}

void FlagAnimatedMesh::Play() {
    // Drops the start scheduled in OnStart; otherwise a Play called before it is due would be
    // restarted by it.
    CancelScheduledCalls();
    if (meshCacheCount <= 0) return;   // nothing to show: the flag stays as it is
    currentFrame = randomStartFrame ? DecorRandom::Range(0.0f, static_cast<float>(meshCacheCount)) : 0.0f;
    ShowFrame();
    setEnabled(true);
    speed_ = DrawSpeed();
    RandomRotate();
}

void FlagAnimatedMesh::RandomRotate() {
    if (!randomRotateX && !randomRotateY && !randomRotateZ) return;
    engine::Transform& t = transformCache ? *transformCache : transform();
    engine::Vec3 e = t.localEulerAngles();
    // Only the chosen axes are drawn anew, the others keep their angle. The range ends at 359
    // because 360 would be the same turn as 0 and make it twice as likely.
    if (randomRotateX) e.x = static_cast<float>(DecorRandom::Int(0, 359));
    if (randomRotateY) e.y = static_cast<float>(DecorRandom::Int(0, 359));
    if (randomRotateZ) e.z = static_cast<float>(DecorRandom::Int(0, 359));
    t.setLocalEulerAngles(e);
}

void FlagAnimatedMesh::OnFrame() {
    delta = engine::Time::delta();
    delayCounter_ += delta;
    if (delayCounter_ > startDelay_) {
        if (rendererComponent) rendererComponent->setEnabled(true);
        Animate();
    }
    // A flag that does not loop switched itself off at its last frame.
    if (!enabled() && rendererComponent) rendererComponent->setEnabled(false);
}

// Advances the frame and returns true when it passes the end. fmod keeps the overshoot, so the
// pace stays even: with 10 frames, 9.6 + 0.7 = 10.3 becomes 0.3. The count must be above 0, which
// Animate checks first.
bool FlagAnimatedMesh::WrapStep(float& frame, float step, int count) {
    const auto n = static_cast<float>(count);
    frame += step;
    if (frame < n) return false;
    frame = std::fmod(frame, n);
    return true;
}

bool FlagAnimatedMesh::PingPongStep(float& frame, bool& forward, float step, int count) {
    const auto n = static_cast<float>(count);
    frame += forward ? step : -step;
    if (frame <= 0.0f) {
        frame = 0.0f;
        forward = true;
        return true;
    }
    if (frame >= n) {
        frame = n - 1.0f;
        forward = false;
        return true;
    }
    return false;
}

void FlagAnimatedMesh::Animate() {
    // A flag that is not visible does not advance; it goes on from the same frame when seen again.
    if (meshCacheCount <= 0 || !rendererComponent || !rendererComponent->isVisible()) return;
    // Speed counts frames per second: at 30 and a delta of 0.02 s the step is 0.6, so one mesh can
    // stay for more than one call.
    const float step = speed_ * delta;
    const bool ended = pingPong ? PingPongStep(currentFrame, forward_, step, meshCacheCount)
                                : WrapStep(currentFrame, step, meshCacheCount);
    if (ended) {
        // A newly drawn speed takes effect from the next step, as this one is already applied.
        if (randomSpeedLoop) speed_ = DrawSpeed();
        if (randomRotateLoop) RandomRotate();
        if (!loop) {
            // The last frame stays: it is what the flag showed when it stopped.
            currentFrame = static_cast<float>(meshCacheCount - 1);
            setEnabled(false);
        }
    }
    ShowFrame();
}

void FlagAnimatedMesh::ShowFrame() {
    if (meshCacheCount <= 0 || !rendererComponent) return;
    // The fraction is cut off, so 3.9 shows mesh 3. The clamp covers a random start frame equal to
    // the count, which would index one past the last mesh.
    const int index = std::clamp(static_cast<int>(currentFrame), 0, meshCacheCount - 1);
    rendererComponent->mesh = meshCache[static_cast<std::size_t>(index)];
}

ENGINE_REGISTER_TYPE(FlagAnimatedMesh)
