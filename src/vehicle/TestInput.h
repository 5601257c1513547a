// Debug readout of what reached the vehicle: every frame it writes the player vehicle's
// current steer, throttle, brake and handbrake inputs into four UI texts, each as the
// shortest decimal text that reads back as the same float ("0.3", "-1", "0").
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class GameObject;
class Text;
class VehicleController;
}

class TestInput : public engine::Behaviour {
public:
    engine::Text* Setir = nullptr;     // steer
    engine::Text* Gas = nullptr;       // throttle
    engine::Text* rem = nullptr;       // brake
    engine::Text* Handrem = nullptr;   // handbrake

    static void Reflect(engine::Reflector<TestInput>& r);

    static std::string FloatText(float v);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::GameObject* player_ = nullptr;
    engine::VehicleController* vehicle_ = nullptr;
};
