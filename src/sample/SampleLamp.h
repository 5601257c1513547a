// The sample scene's lamp post: a button switches its light and its glowing bulb together.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Light;
}

class SampleLamp : public engine::Behaviour {
public:
    engine::Light* light = nullptr;
    engine::GameObject* bulb = nullptr;   // shown while the lamp is on

    static void Reflect(engine::Reflector<SampleLamp>& r);

    void Toggle();
    bool isOn() const;

protected:
    bool ticks() const override { return false; }
};
