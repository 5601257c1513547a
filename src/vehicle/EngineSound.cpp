#include "vehicle/EngineSound.h"

#include "cameras/CameraController.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void EngineSound::Reflect(engine::Reflector<EngineSound>& r) {
    r.field("audioClipInt", &EngineSound::audioClipInt);
    r.field("audioClipExt", &EngineSound::audioClipExt);
    r.field("cameraControl", &EngineSound::cameraControl);
}

void EngineSound::OnStart() {
    if (engine::GameObject* camera = engine::FindByName("MainCamera")) {
        if (auto* rig = camera->GetComponent<CameraController>()) cameraControl = rig;
    }
}

void EngineSound::OnLateFrame() {
    if (!cameraControl || !engine::Object::IsAlive(cameraControl)) return;
    // Each view counts on its own, so going from chase to orbit sets the exterior clip again.
    const int view = static_cast<int>(cameraControl->mode) + 1;
    if (view == lastView_) return;
    lastView_ = view;
    auto* source = GetComponent<engine::SoundSource>();
    if (!source) return;
    engine::SoundClip* clip = cameraControl->mode == CameraController::Mode::Driver ? audioClipInt : audioClipExt;
    // A playing source keeps its old clip until restarted; stopping it lets the vehicle
    // audio start the new one. The same clip again plays on without a break.
    const bool changed = source->clip != clip;
    source->clip = clip;
    if (changed && source->isPlaying()) source->Stop();
}

ENGINE_REGISTER_TYPE(EngineSound)
