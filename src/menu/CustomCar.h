// The customisation panel's section keys: each shows its own section (livery, the four body
// parts, the rims, camber) and hides the other six. Bound to the panel's keys.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class CustomCar : public engine::Behaviour {
public:
    engine::GameObject* Livery = nullptr;
    engine::GameObject* FrontBumper = nullptr;
    engine::GameObject* RearBumper = nullptr;
    engine::GameObject* SideSkirt = nullptr;
    engine::GameObject* Spoiler = nullptr;
    engine::GameObject* Rims = nullptr;
    engine::GameObject* Camber = nullptr;

    void TombolLivery();
    void TombolFrontBumper();
    void TombolRearBumper();
    void TombolSideSkirt();
    void TombolSpoiler();
    void TombolRims();
    void TombolCamber();

    static void Reflect(engine::Reflector<CustomCar>& r);

private:
    void ShowOnly(engine::GameObject* section);
};
