// Swaps the engine loop between the cab recording and the outside one as the camera moves
// in and out of the driver's seat: the driver's-seat view hears the interior clip, the
// chase, orbit and cinematic views the exterior one.
//
// Sits on the object whose SoundSource is the vehicle audio's engine loop. It only swaps the
// clip (and stops the old one); the vehicle audio restarts the engine source whenever it is
// not playing, so the new clip starts on the next frame.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SoundClip;
class SoundSource;
}  // namespace engine

class CameraController;

class EngineSound : public engine::Behaviour {
public:
    engine::SoundClip* audioClipInt = nullptr;   // interior engine loop
    engine::SoundClip* audioClipExt = nullptr;   // exterior engine loop
    // The rig on "MainCamera", taken on start.
    CameraController* cameraControl = nullptr;

    static void Reflect(engine::Reflector<EngineSound>& r);

    // The view last applied: the camera mode + 1, 0 before the first.
    int lastView() const { return lastView_; }

protected:
    void OnStart() override;
    void OnLateFrame() override;

private:
    int lastView_ = 0;
};
