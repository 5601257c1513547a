#include "trips/WaypointMover.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "trips/WaypointManager.h"

void WaypointMover::Reflect(engine::Reflector<WaypointMover>& r) {
    r.base<engine::WaypointFollower>();
    r.field("penumpang", &WaypointMover::penumpang);
    r.field("tempatDuduk", &WaypointMover::tempatDuduk);
}

void WaypointMover::OnStart() { ChoosePath(); }

void WaypointMover::ChoosePath() {
    pathChosen_ = true;
    if (!penumpang || tempatDuduk < 1 || tempatDuduk > WaypointManager::kSeats) return;
    engine::GameObject* table = engine::FindWithTag("Waypoint");
    const WaypointManager* seats = table ? table->GetComponent<WaypointManager>() : nullptr;
    if (!seats) return;
    waypoints = seats->PathFor(tempatDuduk);
    Restart();
}

void WaypointMover::Arrived(int index) {
    if (penumpang && index + 1 == static_cast<int>(waypoints.size())) {
        if (const engine::Transform* end = waypoints[static_cast<std::size_t>(index)].point) {
            transform().setRotation(end->rotation());
        }
    }
    WaypointFollower::Arrived(index);
}

ENGINE_REGISTER_TYPE(WaypointMover)
