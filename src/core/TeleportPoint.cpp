#include "core/TeleportPoint.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <vector>

void TeleportPoint::Reflect(engine::Reflector<TeleportPoint>& r) { r.operation("cleanTeleport", &TeleportPoint::cleanTeleport); }

int TeleportPoint::cleanTeleport() {
    // A car with several colliders is listed once per collider: gather the objects first.
    std::vector<engine::GameObject*> doomed;
    for (engine::Collider* c : engine::Physics::OverlapSphere(transform().position(), kClearRadius)) {
        engine::GameObject& o = c->gameObject();
        if (o.CompareTag("Traffic") && std::find(doomed.begin(), doomed.end(), &o) == doomed.end()) doomed.push_back(&o);
    }
    int cleared = 0;
    for (engine::GameObject* o : doomed) {
        // A tagged child goes with a tagged parent listed before it.
        if (!engine::Object::IsAlive(o)) continue;
        engine::DestroyNow(o);
        ++cleared;
    }
    return cleared;
}

ENGINE_REGISTER_TYPE(TeleportPoint)
