/*
 * Remembers which ferry or ramp-door trigger the vehicle is in, told apart by tag. Both kinds
 * write Parent, Tanda and Barang, so the latest stay call wins where two triggers overlap, while
 * KapalMaju and PintuKapal each follow their own kind.
 */
#include "trips/KapalManager.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void KapalManager::Reflect(engine::Reflector<KapalManager>& r) {
    r.field("Parent", &KapalManager::Parent);
    r.field("Tanda", &KapalManager::Tanda);
    r.field("Barang", &KapalManager::Barang);
    r.field("KapalMaju", &KapalManager::KapalMaju);
    r.field("PintuKapal", &KapalManager::PintuKapal);
}

void KapalManager::OnZoneStay(engine::Collider& other) {
    engine::GameObject& marker = other.gameObject();
    engine::Transform* parent = marker.transform().parent();
    if (!parent) return;
    if (marker.CompareTag("PintuKapal")) {
        engine::Transform* door = parent->GetChild(1);
        // Leaving before the first write keeps the recorded objects from mixing two triggers.
        if (!door) return;
        Parent = &parent->gameObject();
        Tanda = &marker;
        Barang = &door->gameObject();
        PintuKapal = &marker;
    } else if (marker.CompareTag("Kapal")) {
        KapalMaju = true;
        Parent = &parent->gameObject();
        Tanda = &marker;
        Barang = Parent;
    }
}

void KapalManager::OnZoneExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Kapal")) KapalMaju = false;
    // Comparing the object means that leaving an earlier door does not clear a newer one.
    if (&other.gameObject() == PintuKapal) PintuKapal = nullptr;
}

ENGINE_REGISTER_TYPE(KapalManager)
