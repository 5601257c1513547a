/*
 * Turns engine speed, load and wheel slip into the pitch and volume of two looping sounds, once
 * per frame. The readings come through small virtual getters, so a derived class can swap the
 * source and keep the mixing in OnFrame. OnStart comes first: it looks for the vehicle and puts
 * both sounds in the engine group.
 */
#include "engine/vehicles/VehicleAudio.h"

#include "engine/audio/SoundSource.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/WheelCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VehicleAudio::Reflect(Reflector<VehicleAudio>& r) {
    r.field("engineLoop", &VehicleAudio::engineLoop);
    r.field("skid", &VehicleAudio::skid);
    r.field("vehicle", &VehicleAudio::vehicle);
    r.field("idlePitch", &VehicleAudio::idlePitch);
    r.field("redlinePitch", &VehicleAudio::redlinePitch);
    r.field("idleVolume", &VehicleAudio::idleVolume);
    r.field("fullVolume", &VehicleAudio::fullVolume);
    r.field("skidStart", &VehicleAudio::skidStart);
    r.field("skidFull", &VehicleAudio::skidFull);
    r.field("skidVolume", &VehicleAudio::skidVolume);
}

void VehicleAudio::OnStart() {
    if (!vehicle) vehicle = GetComponentInParent<VehicleController>();
    // The vehicle's own sounds follow the engine volume setting (engine/audio/AudioMix.h).
    if (engineLoop) {
        engineLoop->loop = true;
        engineLoop->group = SoundGroup::Engine;
    }
    if (skid) {
        skid->group = SoundGroup::Engine;
        skid->loop = true;
        skid->volume = 0;
    }
}

float VehicleAudio::EngineRpm() const { return vehicle ? vehicle->engineRpm() : 0.0f; }
float VehicleAudio::EngineLoad() const { return vehicle ? vehicle->engineLoad() : 0.0f; }
// The fallbacks here and in RedlineRpm differ, so the pitch range keeps a width even without a
// vehicle.
float VehicleAudio::IdleRpm() const { return vehicle ? vehicle->settings.engine.idleRpm : 700.0f; }
float VehicleAudio::RedlineRpm() const { return vehicle ? vehicle->settings.engine.redlineRpm : 6000.0f; }

// Takes the single worst wheel, not an average, so one locked wheel is enough to squeal. Slips of
// 0.3 forward and 0.4 sideways combine to 0.5; wheels off the ground add nothing.
float VehicleAudio::SkidAmount() const {
    if (!vehicle) return 0;
    float worst = 0;
    WheelHit hit;
    for (const VehicleWheel& w : vehicle->wheels) {
        if (w.collider && w.collider->GetGroundHit(hit))
            worst = std::max(worst, std::hypot(hit.forwardSlip, hit.sidewaysSlip));
    }
    return worst;
}

void VehicleAudio::OnFrame() {
    if (engineLoop && Object::IsAlive(engineLoop)) {
        // With the default volumes, red line at no load blends to 0.4 and volume 0.61, while idle
        // revs at full load give 0.6 and 0.74.
        const float t = InverseLerp(IdleRpm(), RedlineRpm(), EngineRpm());
        engineLoop->pitch = std::max(0.05f, Lerp(idlePitch, redlinePitch, t));
        // Louder with load than with revs: a closed throttle at high revs stays under half.
        engineLoop->volume = Lerp(idleVolume, fullVolume, 0.4f * t + 0.6f * Clamp01(EngineLoad()));
        if (engineLoop->isActiveAndEnabled() && !engineLoop->isPlaying()) engineLoop->Play();
    }
    if (skid && Object::IsAlive(skid)) {
        const float s = InverseLerp(skidStart, skidFull, SkidAmount());
        skid->volume = s * skidVolume;
        if (s > 0 && skid->isActiveAndEnabled() && !skid->isPlaying()) skid->Play();
        if (s <= 0 && skid->isPlaying()) skid->Stop();
    }
    // Runs last, so an override can still adjust what was set above.
    OnAudioFrame();
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::VehicleAudio, "VehicleAudio")
