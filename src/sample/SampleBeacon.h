// A small component for the sample scene: counts frames and physics steps, blinks on a
// routine every `interval` seconds and reports once a scheduled call fires, so a headless
// run shows the engine's frame order working.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

class SampleBeacon : public engine::Behaviour {
public:
    float interval = 1.0f;          // seconds between blinks
    std::string label = "beacon";
    engine::GameObject* partner = nullptr;   // switched on and off with each blink
    int blinks = 0;
    int frames = 0;
    int physicsSteps = 0;

    static void Reflect(engine::Reflector<SampleBeacon>& r);

    engine::Routine Blink();
    void Report();

protected:
    void OnStart() override;
    void OnFrame() override { ++frames; }
    void OnPhysicsStep() override { ++physicsSteps; }
    void OnDestroy() override;
};
