// The door pivots of a drivable vehicle, opened and closed by the cockpit and the passenger
// stops. Generate takes them from the model's part names while the template is assembled.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Transform;
}

class VehicleDoors : public engine::Behaviour {
public:
    engine::Transform* PintuKiri = nullptr;      // left door ("Pintu_Kiri")
    engine::Transform* PintuDouble1 = nullptr;   // double-door leaves: set on the template by hand
    engine::Transform* PintuDouble2 = nullptr;
    engine::Transform* PintuKanan = nullptr;     // right door ("Pintu_Kanan")
    engine::Transform* PintuAtas = nullptr;      // engine cover ("Pintu_Mesin")
    engine::Transform* PintuBawah = nullptr;     // luggage door ("Pintu_Bagasi")

    static void Reflect(engine::Reflector<VehicleDoors>& r);

    // Authoring: each of the four named pivots, or "Dummy" for a model without it, so the
    // door buttons always have something to swing.
    void Generate();

protected:
    bool ticks() const override { return false; }
};
