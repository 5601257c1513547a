/*
 * Plays the horn, special horn and brake clips as one-shots through the engine loop's source,
 * drives the separate looping brake source, and latches the finish flag when the vehicle enters a
 * tagged zone.
 */
#include "vehicle/VehicleSound.h"

#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

ENGINE_REGISTER_TYPE(VehicleSound)

void VehicleSound::Reflect(engine::Reflector<VehicleSound>& r) {
    r.base<engine::VehicleAudio>();
    r.field("Finish", &VehicleSound::Finish);
    r.field("audioBrake", &VehicleSound::audioBrake);
    r.field("hornClip", &VehicleSound::hornClip);
    r.field("brakeClip", &VehicleSound::brakeClip);
    r.field("specialClip", &VehicleSound::specialClip);
    r.operation("DoHorn", &VehicleSound::DoHorn);
    r.operation("DoSpecial", &VehicleSound::DoSpecial);
    r.operation("DoBrake", &VehicleSound::DoBrake);
    r.operation("BrakeDown", &VehicleSound::BrakeDown);
    r.operation("BrakeUp", &VehicleSound::BrakeUp);
}

// The three Do methods share this path, so volume and null checks stay alike for them.
void VehicleSound::OneShot(engine::SoundClip* clip) {
    if (clip && engineLoop) engineLoop->PlayOneShot(*clip, 0.8f);
}

void VehicleSound::DoHorn() { OneShot(hornClip); }
void VehicleSound::DoSpecial() { OneShot(specialClip); }
void VehicleSound::DoBrake() { OneShot(brakeClip); }

void VehicleSound::BrakeDown() {
    if (audioBrake) audioBrake->Play();
}

void VehicleSound::BrakeUp() {
    if (audioBrake) audioBrake->Stop();
}

// This only sets the flag: entering the zone again changes nothing, and a zone with another tag is
// ignored.
void VehicleSound::OnZoneEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Finish")) Finish = true;
}
