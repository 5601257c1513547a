// The petrol-station detector on the player vehicle: while the vehicle stands in a trigger
// tagged "POM" it records the trigger (`Tanda`) and sets `FuelPump`; the drive controller's
// frame tick shows the refuel button while it is set.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class FuelManager : public engine::Behaviour {
public:
    engine::GameObject* Tanda = nullptr;   // the station's trigger
    bool FuelPump = false;                 // at a petrol station

    static void Reflect(engine::Reflector<FuelManager>& r);

    void OnZoneStay(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;

protected:
    bool ticks() const override { return false; }
};
