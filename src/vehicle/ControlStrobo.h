// Runs the strobe's flip-book (StroboLamp beside it) exactly while the lamp wears the
// strobe-on material, told apart by its shader: the cockpit's strobe key switches the
// lamp's material, and this follows it every frame. Switched on again, the flip-book starts
// over from its first clip.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class MeshRenderer;
}
class StroboLamp;

class ControlStrobo : public engine::Behaviour {
public:
    // The name of the strobe-on material's shader ("Lit": only it has an emission map).
    std::string shader1 = "Lit";

    static void Reflect(engine::Reflector<ControlStrobo>& r);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::MeshRenderer* renderer_ = nullptr;
    StroboLamp* lamp_ = nullptr;
};
