// Shows the layout of a signalled junction that matches the drive's lane side: heads and
// stop markers on the kerb and lanes of keep-left traffic, or their mirror for keep-right.
// It acts once, on start; the drive's side comes from the drive controller (the object
// tagged "GameController"). With no drive controller the keep-left layout shows, as on
// Indonesian roads.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}
class GameManager;

class TrafficLightManager : public engine::Behaviour {
public:
    engine::GameObject* PerempatanKiri = nullptr;    // the keep-left layout ("kiri", left)
    engine::GameObject* PerempatanKanan = nullptr;   // the keep-right layout ("kanan", right)
    GameManager* gameManager = nullptr;              // found on start when not set

    static void Reflect(engine::Reflector<TrafficLightManager>& r);

protected:
    void OnStart() override;
};
