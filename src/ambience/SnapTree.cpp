/*
 * Casts a ray down the object's own axis on start and moves the object to the point it hits.
 */
#include "ambience/SnapTree.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <vector>

bool SnapTree::Snap() {
    engine::Transform& t = transform();
    const engine::Vec3 up = t.up();
    // The ray starts above the object, so its own colliders could be hit before the ground; they
    // are passed to the cast to be left out.
    const std::vector<engine::Collider*> own = gameObject().GetComponentsInChildren<engine::Collider>(true);
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(t.position() + up * kCastHeight, -up, engine::Physics::kInfinity, hit,
                                  engine::Layers::kDefaultRaycastLayers, engine::QueryTriggers::Ignore, own)) {
        return false;
    }
    t.setPosition(hit.point);
    return true;
}

ENGINE_REGISTER_TYPE(SnapTree)
