/*
 * Keeps the current cargo point up to date from trigger events. A stay stores the point's objects
 * and an exit only lowers the flag. The parent and its child 1 are checked before anything is
 * written, so an incomplete point leaves the previous record untouched.
 */
#include "trips/PickupManager.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

void PickupManager::Reflect(engine::Reflector<PickupManager>& r) {
    r.field("pickupPoint", &PickupManager::pickupPoint);
    r.field("Parent", &PickupManager::Parent);
    r.field("Tanda", &PickupManager::Tanda);
    r.field("Barang", &PickupManager::Barang);
    r.field("Pickup", &PickupManager::Pickup);
}

void PickupManager::OnZoneStay(engine::Collider& other) {
    engine::GameObject& marker = other.gameObject();
    if (!marker.CompareTag("Pickup")) return;
    engine::Transform* point = marker.transform().parent();
    engine::Transform* cargo = point ? point->GetChild(1) : nullptr;
    // A point without its cargo (fewer than two children) cannot be served.
    if (!cargo) return;
    Pickup = true;
    Tanda = &marker;
    Parent = &point->gameObject();
    Barang = &cargo->gameObject();
}

void PickupManager::OnZoneExit(engine::Collider& other) {
    // The three references survive the exit and count only while the flag is set.
    if (other.gameObject().CompareTag("Pickup")) Pickup = false;
}

ENGINE_REGISTER_TYPE(PickupManager)
