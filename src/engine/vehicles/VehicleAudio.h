// The base of a vehicle's sound: an engine loop whose pitch and volume follow the engine's
// rpm and load, kept playing (restarted whenever it is not), and a tyre skid whose volume
// follows the wheels' slip. Reads a VehicleController on the same object or above it.
//
// The game derives from it for its own sounds (horn, brake hiss, finish and special
// sounds): override OnAudioFrame for additions, or EngineRpm / EngineLoad / SkidAmount to
// drive the base sounds from somewhere else.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class SoundSource;
class VehicleController;

class VehicleAudio : public Behaviour {
public:
    SoundSource* engineLoop = nullptr;   // a looping clip recorded at idlePitch × idle rpm
    SoundSource* skid = nullptr;         // a looping tyre squeal; may be null
    VehicleController* vehicle = nullptr;   // found on start when not set

    float idlePitch = 0.8f;              // pitch at idle rpm
    float redlinePitch = 2.0f;           // pitch at the red line
    float idleVolume = 0.35f;            // volume at idle, closed throttle
    float fullVolume = 1.0f;             // volume at the red line, full throttle
    float skidStart = 0.25f;             // slip where the squeal begins
    float skidFull = 0.8f;               // slip where it is loudest
    float skidVolume = 0.8f;

    static void Reflect(Reflector<VehicleAudio>& r);

protected:
    void OnStart() override;
    void OnFrame() override;

    // The game's additions, every frame after the base sounds.
    virtual void OnAudioFrame() {}
    // What the base sounds follow: rev/min, 0..1 load, 0.. slip.
    virtual float EngineRpm() const;
    virtual float EngineLoad() const;
    virtual float SkidAmount() const;
    // Rpm range the pitch spans (idle, red line).
    virtual float IdleRpm() const;
    virtual float RedlineRpm() const;
};

}  // namespace engine
