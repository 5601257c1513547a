// The windscreen wipers of a drivable vehicle: the assembly, the two animated blades and
// the object carrying the wiper sound. Generate fills them from the model's part names
// while the template is assembled; at run time the sound object is hidden when the vehicle
// is made, and the cockpit's wiper button shows it.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class VehicleWiper : public engine::Behaviour {
public:
    engine::GameObject* Wiper = nullptr;        // assembly ("Wiper")
    engine::GameObject* WiperKiri = nullptr;    // left blade, animated ("wiper-kiri")
    engine::GameObject* WiperKanan = nullptr;   // right blade, animated ("wiper-kanan")
    engine::GameObject* SuaraWiper = nullptr;   // carries the wiper's sound source ("wiper_Suara")

    static void Reflect(engine::Reflector<VehicleWiper>& r);

    // Authoring: finds the parts and puts the assembly on the front face of the body
    // collider, 1 m up (world coordinates: the template stands at the origin facing +z).
    void Generate();

protected:
    void OnCreate() override;
    bool ticks() const override { return false; }
};
