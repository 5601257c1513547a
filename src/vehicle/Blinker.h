// Flashes a label (the fuel warning): while active the label's visibility toggles every
// `waktu` seconds, the first toggle at once; stopping leaves it shown.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class Blinker : public engine::Behaviour {
public:
    engine::GameObject* flashing_Label = nullptr;
    float waktu = 0.5f;   // seconds between toggles

    static void Reflect(engine::Reflector<Blinker>& r);

    void activeBlinker();
    void disableBlinker();
    bool isBlinking() const { return blinking_; }

protected:
    bool ticks() const override { return false; }

private:
    void Kedip();   // one toggle, then the next one waktu seconds later

    bool blinking_ = false;
};
