// The player vehicle's sound: the engine loop and tyre squeal of engine::VehicleAudio plus
// the game's horn, special horn and brake sounds, and the finish flag the drive controller
// polls every frame.
//
// Sits on the vehicle's root object beside its VehicleController; `engineLoop` is the
// source the horn and brake-release clips play on (one-shots), `audioBrake` an optional
// looping brake hiss.
#pragma once
#include "engine/vehicles/VehicleAudio.h"

namespace engine {
class SoundClip;
class SoundSource;
}  // namespace engine

class VehicleSound : public engine::VehicleAudio {
public:
    // Set when the vehicle enters a trigger tagged "Finish"; never cleared during a drive.
    bool Finish = false;
    engine::SoundSource* audioBrake = nullptr;   // looping brake sound, optional
    engine::SoundClip* hornClip = nullptr;
    engine::SoundClip* brakeClip = nullptr;      // the burst of air when the brake lets go
    engine::SoundClip* specialClip = nullptr;    // the special (tune) horn

    static void Reflect(engine::Reflector<VehicleSound>& r);

    // One-shots at volume 0.8 on the engine source; a missing clip or source plays nothing.
    void DoHorn();
    void DoSpecial();
    void DoBrake();
    // Start and stop the looping brake source; nothing without one.
    void BrakeDown();
    void BrakeUp();
    // The simulated engine speed the engine sound follows, rev/min (the fuel gauge burns by it).
    float SimulatedRpm() const { return EngineRpm(); }

protected:
    void OnZoneEnter(engine::Collider& other) override;

private:
    void OneShot(engine::SoundClip* clip);
};
