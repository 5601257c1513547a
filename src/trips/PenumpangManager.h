// The passenger-stop detector on the player vehicle. While the vehicle stands in a trigger
// tagged "Penumpang" it records the stop: the trigger (the marker `Tanda`), its parent (the
// stop) and the stop's child 1 (the waiting group), and lists the group's passengers in child
// order. The drive controller's frame tick shows the boarding button while `Penumpang` is set
// and the button boards the group this detector recorded.
//
// `pickupPoint` is the place on the vehicle that carries boarded passengers (set in the
// vehicle template).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class GameObject;
}

class PenumpangManager : public engine::Behaviour {
public:
    engine::GameObject* pickupPoint = nullptr;   // carries the boarded groups
    engine::GameObject* Parent = nullptr;        // the stop in reach
    engine::GameObject* Tanda = nullptr;         // its trigger
    engine::GameObject* Barang = nullptr;        // its waiting group (child 1 of the stop)
    bool Penumpang = false;                      // in a stop
    std::vector<engine::GameObject*> daftarPenumpang;   // the group's passengers, in child order

    static void Reflect(engine::Reflector<PenumpangManager>& r);

    void OnZoneStay(engine::Collider& other) override;
    void OnZoneExit(engine::Collider& other) override;

protected:
    bool ticks() const override { return false; }
};
