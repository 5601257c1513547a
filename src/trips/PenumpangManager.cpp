/*
 * Turns trigger contact into a record of the stop. A stay event in a matching trigger rewrites the
 * references and the passenger list, while leaving clears only the flag. The references keep
 * pointing at the last stop, so check the flag before using them.
 */
#include "trips/PenumpangManager.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void PenumpangManager::Reflect(engine::Reflector<PenumpangManager>& r) {
    r.field("pickupPoint", &PenumpangManager::pickupPoint);
    r.field("Parent", &PenumpangManager::Parent);
    r.field("Tanda", &PenumpangManager::Tanda);
    r.field("Barang", &PenumpangManager::Barang);
    r.field("Penumpang", &PenumpangManager::Penumpang);
    r.field("daftarPenumpang", &PenumpangManager::daftarPenumpang);
}

void PenumpangManager::OnZoneStay(engine::Collider& other) {
    engine::GameObject& marker = other.gameObject();
    if (!marker.CompareTag("Penumpang")) return;
    engine::Transform* stop = marker.transform().parent();
    engine::Transform* group = stop ? stop->GetChild(1) : nullptr;
    // A stop without its group (fewer than two children) cannot be served.
    if (!group) return;
    Penumpang = true;
    Tanda = &marker;
    Parent = &stop->gameObject();
    Barang = &group->gameObject();
    // Rebuilt on every accepted stay event, so a passenger who has left the group drops out and
    // none is listed twice.
    daftarPenumpang.clear();
    for (int i = 0; i < group->childCount(); ++i) daftarPenumpang.push_back(&group->GetChild(i)->gameObject());
}

void PenumpangManager::OnZoneExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Penumpang")) Penumpang = false;
}

ENGINE_REGISTER_TYPE(PenumpangManager)
