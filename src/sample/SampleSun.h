// The sample scene's sun: a slider sets its intensity and a label shows the value.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Light;
class Text;
}

class SampleSun : public engine::Behaviour {
public:
    engine::Light* sun = nullptr;
    engine::Text* label = nullptr;   // "Sun 1.00"

    static void Reflect(engine::Reflector<SampleSun>& r);

    // Multiplies the sun's colour; negative values count as 0.
    void SetIntensity(float intensity);

protected:
    bool ticks() const override { return false; }
};
