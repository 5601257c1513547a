// The ferry detector on the player vehicle. In a trigger tagged "Kapal" (a ferry's berth
// marker, a direct child of the ferry) it sets `KapalMaju` and records the trigger and the
// ferry; in a trigger tagged "PintuKapal" (a ramp door's) it records the trigger, its parent
// and the parent's child 1. The drive controller's frame tick shows the ferry button while
// `KapalMaju` is set.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class KapalManager : public engine::Behaviour {
public:
    engine::GameObject* Parent = nullptr;   // parent of the trigger in reach
    engine::GameObject* Tanda = nullptr;    // the trigger in reach
    engine::GameObject* Barang = nullptr;   // a ferry trigger: the ferry; a ramp door's: child 1 of its parent
    bool KapalMaju = false;                 // in a ferry's trigger ("maju": forward)
    // The ramp-door trigger the vehicle stands in now, null when none (the ramp-door button
    // acts on this one only).
    engine::GameObject* PintuKapal = nullptr;

    static void Reflect(engine::Reflector<KapalManager>& r);

    void OnZoneStay(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;

protected:
    bool ticks() const override { return false; }
};
