/*
 * Moves its object in a straight line from waypoint to waypoint, turning it about the vertical on
 * the way. Each frame either waits at the reached waypoint until ReadyToLeave agrees, or takes one
 * step toward target_. Arriving and leaving send the messages named in the waypoint, whose
 * handlers may restart or end the follower.
 */
#include "engine/vehicles/WaypointFollower.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

void Waypoint::Reflect(Reflector<Waypoint>& r) {
    r.field("point", &Waypoint::point);
    r.field("onArrive", &Waypoint::onArrive);
    r.field("onLeave", &Waypoint::onLeave);
}

void WaypointFollower::Reflect(Reflector<WaypointFollower>& r) {
    r.field("waypoints", &WaypointFollower::waypoints);
    r.field("speed", &WaypointFollower::speed);
    r.field("turnSpeed", &WaypointFollower::turnSpeed);
    r.field("loop", &WaypointFollower::loop);
    r.operation("Restart", &WaypointFollower::Restart);
}

// The object stays where it is and heads for the first waypoint from there.
void WaypointFollower::Restart() {
    target_ = 0;
    holding_ = false;
    finished_ = false;
}

// OnFrame alone sets inMove_, so without this it could stay true while disabled. The route
// progress is kept.
void WaypointFollower::OnEnable() { inMove_ = false; }
void WaypointFollower::OnDisable() { inMove_ = false; }

void WaypointFollower::Arrived(int index) {
    const std::string& name = waypoints[static_cast<std::size_t>(index)].onArrive;
    if (!name.empty()) gameObject().SendMessage(name);
}

void WaypointFollower::Left(int index) {
    const std::string& name = waypoints[static_cast<std::size_t>(index)].onLeave;
    if (!name.empty()) gameObject().SendMessage(name);
}

// Returns -1 at the end of a route that does not loop.
int WaypointFollower::NextIndex(int from) const {
    const int n = static_cast<int>(waypoints.size());
    if (from + 1 < n) return from + 1;
    return loop && n > 0 ? 0 : -1;
}

void WaypointFollower::OnFrame() {
    inMove_ = false;
    const int n = static_cast<int>(waypoints.size());
    if (finished_ || n == 0) return;
    if (target_ >= n) target_ = 0;
    const float dt = Time::delta();
    Transform& self = transform();

    if (holding_) {
        if (!ReadyToLeave(target_)) return;
        const int left = target_;
        const int next = NextIndex(target_);
        holding_ = false;
        if (next < 0) {
            finished_ = true;
            return;
        }
        // Set before the message goes out, so a Restart from its handler is not overwritten.
        target_ = next;
        Left(left);
        if (!Object::IsAlive(this) || !isActiveAndEnabled()) return;   // the operation may end us
    }

    // Waypoints whose transform is gone are passed over (at most one full round).
    for (int tries = 0; tries < n && !waypoints[static_cast<std::size_t>(target_)].point; ++tries) {
        const int next = NextIndex(target_);
        if (next < 0) {
            finished_ = true;
            return;
        }
        target_ = next;
    }
    const Transform* point = waypoints[static_cast<std::size_t>(target_)].point;
    if (!point) return;

    const Vec3 goal = point->position();
    const Vec3 here = self.position();
    const Vec3 to = goal - here;
    const float distance = glm::length(to);
    const float stepLength = speed * dt;
    Vec3 flat(to.x, 0, to.z);
    // Directly above or below the goal there is no heading to face, so the rotation is kept.
    if (glm::dot(flat, flat) > 1e-8f) {
        const Quat facing = LookRotation(flat, Axis::Up);
        self.setRotation(RotateTowards(self.rotation(), facing, turnSpeed * dt));
    }
    // Snapping prevents overshoot: at speed 5 and dt 0.02, the last 0.1 m is one step. The second
    // test keeps the division below from zero when dt is 0.
    if (distance <= stepLength || distance < 1e-4f) {
        self.setPosition(goal);
        // Set before Arrived for the same reason as target_ above.
        holding_ = true;
        Arrived(target_);
        return;
    }
    self.setPosition(here + to * (stepLength / distance));
    inMove_ = true;
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::WaypointFollower, "WaypointFollower")
