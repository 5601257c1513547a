// A plain wiper switch for vehicles that carry their blades outside the rig: the button
// toggles both blade animations and the wiper sound object. Switched off, the blades finish
// their sweep and stop at rest (WiperPark).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class wiper : public engine::Behaviour {
public:
    engine::GameObject* Wiper1 = nullptr;   // a blade with its animation component
    engine::GameObject* Wiper2 = nullptr;
    engine::GameObject* Suara = nullptr;    // carries the wiper sound
    bool isWiper = false;

    static void Reflect(engine::Reflector<wiper>& r);

    void TombolWiper();

protected:
    bool ticks() const override { return false; }
};
