/*
 * Finds model parts by object name, with one shared fallback object, and works out a vehicle's
 * body box in world space.
 */
#include "vehicle/RigParts.h"

#include "engine/app/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

engine::GameObject* RigParts::Find(std::string_view name) { return engine::FindByName(name); }

engine::GameObject* RigParts::FindOrDummy(std::string_view name, const engine::GameObject& vehicle) {
    if (engine::GameObject* part = Find(name)) return part;
    engine::GameObject* dummy = Find(kDummy);
    if (!dummy)
        engine::Log::Warning("vehicle '{}': no part '{}' and no '{}' to stand in for it; its reference is kept",
                             vehicle.name(), name, kDummy);
    return dummy;
}

// `box` is written only on success, so a caller must check the result before using it.
bool RigParts::BodyBox(const engine::GameObject& vehicle, engine::Bounds& box) {
    const engine::BoxCollider* collider = vehicle.GetComponentInChildren<engine::BoxCollider>(true);
    if (!collider) return false;
    // Bounds takes a centre and half extents, hence the halved size: a collider 2 x 1 x 4 gives 1,
    // 0.5, 2.
    const engine::Bounds local{collider->center(), collider->size() * 0.5f};
    box = engine::TransformBounds(local, collider->transform().localToWorld());
    return true;
}
