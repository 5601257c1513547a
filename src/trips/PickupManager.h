// The cargo-point detector on the player vehicle. While the vehicle stands in a trigger tagged
// "Pickup" it records the point: the trigger (`Tanda`), its parent (the cargo point) and the
// point's child 1 (the cargo). The drive controller's frame tick shows the load button while
// `Pickup` is set.
//
// `pickupPoint` is the vehicle's cargo place (set in the vehicle template); it always holds
// one child, the current load or a placeholder.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class PickupManager : public engine::Behaviour {
public:
    engine::GameObject* pickupPoint = nullptr;   // the vehicle's cargo place
    engine::GameObject* Parent = nullptr;        // the cargo point in reach
    engine::GameObject* Tanda = nullptr;         // its trigger
    engine::GameObject* Barang = nullptr;        // its cargo (child 1 of the point)
    bool Pickup = false;                         // at a cargo point

    static void Reflect(engine::Reflector<PickupManager>& r);

    void OnZoneStay(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;

protected:
    bool ticks() const override { return false; }
};
