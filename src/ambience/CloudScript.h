// Keeps the cloud layer over the player vehicle: every frame the cloud object (this one)
// stands at the vehicle's position, so the layer, a finite sheet high above, never runs out
// overhead. The vehicle is the object tagged "Player", looked for on start.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class CloudScript : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<CloudScript>& r);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::GameObject* player_ = nullptr;
};
