/*
 * Adds two things to the engine's follower: a path chosen by seat at start, and a per-frame check
 * that holds the walker while a vehicle blocks its way. The frame step asks WayBlocked first and
 * runs the base step only when the way is clear.
 */
#include "trips/WaypointMover.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "trips/VehicleAhead.h"
#include "trips/WaypointManager.h"

void WaypointMover::Reflect(engine::Reflector<WaypointMover>& r) {
    r.base<engine::WaypointFollower>();
    r.field("penumpang", &WaypointMover::penumpang);
    r.field("tempatDuduk", &WaypointMover::tempatDuduk);
    r.field("tungguKendaraan", &WaypointMover::tungguKendaraan);
    r.field("jarakAman", &WaypointMover::jarakAman);
    r.field("lebar", &WaypointMover::lebar);
}

void WaypointMover::OnStart() { ChoosePath(); }

void WaypointMover::ChoosePath() {
    // Set before the early returns, so it means the choice was made, even when the template's path
    // stayed.
    pathChosen_ = true;
    if (!penumpang || tempatDuduk < 1 || tempatDuduk > WaypointManager::kSeats) return;
    engine::GameObject* table = engine::FindWithTag("Waypoint");
    const WaypointManager* seats = table ? table->GetComponent<WaypointManager>() : nullptr;
    if (!seats) return;
    waypoints = seats->PathFor(tempatDuduk);
    // The path was just replaced, so progress along the old one must not carry over.
    Restart();
}

void WaypointMover::OnFrame() {
    waiting_ = tungguKendaraan && WayBlocked();
    if (waiting_) {
        // The base step is skipped while waiting, so the moving flag has to be cleared here.
        inMove_ = false;
        return;
    }
    WaypointFollower::OnFrame();
}

bool WaypointMover::WayBlocked() {
    // Only on the way between two points: one holding at a point looks again as it leaves.
    const int n = static_cast<int>(waypoints.size());
    if (finished_ || holding_ || n == 0 || target_ < 0 || target_ >= n) return false;
    const engine::Transform* point = waypoints[static_cast<std::size_t>(target_)].point;
    if (!point) return false;
    const engine::Vec3 here = transform().position();
    engine::Vec3 way = point->position() - here;
    // Blocks expects a level unit direction; the height is dropped before measuring, and the
    // length test below prevents a division by zero.
    way.y = 0;
    const float length = glm::length(way);
    if (length < 1e-4f) return false;
    return VehicleAhead::Blocks(here, way / length, jarakAman, lebar);
}

void WaypointMover::Arrived(int index) {
    // Just the last point turns the figure: with 6 points, that is index 5.
    if (penumpang && index + 1 == static_cast<int>(waypoints.size())) {
        if (const engine::Transform* end = waypoints[static_cast<std::size_t>(index)].point) {
            transform().setRotation(end->rotation());
        }
    }
    WaypointFollower::Arrived(index);
}

ENGINE_REGISTER_TYPE(WaypointMover)
