// A waving flag (or any decoration animated the same way) played by swapping whole meshes:
// the children of `meshContainerFBX` hold one mesh each, in frame order, and the flag shows
// one of them at a time on its own renderer, looping or running back and forth. A random
// start frame, speed and angle keep the flags of a scene from moving in step, and the frames
// only advance while the flag is on screen.
//
//   { "type": "FlagAnimatedMesh", "fields": { "meshContainerFBX": 12, "playSpeed": 12,
//       "playSpeedRandom": 3, "pingPong": true, "randomRotateY": true } }
//
// The container's children are the frames' store only: the world builder keeps the container
// switched off, so they never draw themselves.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace engine

class FlagAnimatedMesh : public engine::Behaviour {
public:
    engine::Transform* meshContainerFBX = nullptr;   // its children hold the frames, in order
    std::vector<engine::Mesh*> meshCache;            // the frames, filled from the container
    engine::Transform* meshCached = nullptr;         // the container the cache was filled from
    int meshCacheCount = 0;                          // frames in the cache
    // This engine's renderer holds its own mesh, so the mesh holder and the renderer are the
    // same component; both names are kept for the scenes that set them.
    engine::MeshRenderer* meshFilter = nullptr;
    engine::MeshRenderer* rendererComponent = nullptr;
    engine::Transform* transformCache = nullptr;
    float playSpeed = 1.0f;           // frames per second
    float playSpeedRandom = 0.0f;     // ± frames per second drawn at random
    bool randomSpeedLoop = false;     // draw the speed again after each loop
    float currentFrame = 0.0f;        // frame position, the shown frame is its whole part
    float updateInterval = 0.05f;     // seconds before playback starts
    bool randomRotateX = false, randomRotateY = false, randomRotateZ = false;
    bool randomStartFrame = true;
    bool randomRotateLoop = false;    // new random angles after each loop
    bool loop = true;                 // false: stop (and hide) after the last frame
    bool pingPong = false;            // back and forth instead of wrapping
    bool playOnAwake = true;
    engine::Vec2 randomStartDelay{0, 0};   // seconds, range of the extra delay before showing
    float delta = 0.0f;               // the last frame's time step

    // Staggers the start of flags made together: each adds 0.5 ms to it, within one update
    // interval. Shared by every flag.
    static float updateSeed;
    static constexpr float kSeedStep = 0.0005f;

    static void Reflect(engine::Reflector<FlagAnimatedMesh>& r);

    void Play();
    // Fills the cache from `meshContainerFBX`; a missing or empty container leaves it empty.
    void FillCache();
    float speed() const { return speed_; }
    bool forward() const { return forward_; }

    // One step of the two playback modes over `count` frames; true when a loop ended.
    // Wrapping keeps the overshoot past the last frame, so the flag runs at an even pace.
    static bool WrapStep(float& frame, float step, int count);
    static bool PingPongStep(float& frame, bool& forward, float step, int count);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Animate();
    void ShowFrame();
    void RandomRotate();
    float DrawSpeed() const;

    float speed_ = 0.0f;
    float startDelay_ = 0.0f;
    float delayCounter_ = 0.0f;
    bool forward_ = false;   // ping-pong starts running backward
};
