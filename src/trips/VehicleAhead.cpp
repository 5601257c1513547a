#include "trips/VehicleAhead.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using engine::Vec3;

// How tall a walker is for the test, and how often the list is looked up again.
constexpr float kBodyHeight = 1.8f;
constexpr double kLookupSeconds = 0.5;
// A vehicle whose colliders have no shape yet stands in as a car-sized box.
constexpr Vec3 kFallbackHalf{1.0f, 1.0f, 2.4f};

struct Vehicle {
    engine::GameObject* object = nullptr;
    Vec3 centre{0};   // of the box, in the vehicle's frame (metres: vehicles are not scaled)
    Vec3 half{0};
    float reach = 0;  // from the vehicle's origin to the box's farthest corner
    // Where it is this frame; `here` false while it is gone or back in the pool.
    bool here = false;
    Vec3 position{0};
    engine::Quat toLocal{1, 0, 0, 0};
};

struct State {
    std::vector<Vehicle> vehicles;
    double lookedUp = -1;   // game time of the last look-up; < 0: never
    std::uint64_t placedFrame = 0;
    bool placed = false;
};

State& Cache() {
    static State state;
    return state;
}

Vehicle Measure(engine::GameObject& o) {
    const engine::Transform& t = o.transform();
    const engine::Quat toLocal = glm::inverse(t.rotation());
    const Vec3 origin = t.position();
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (engine::Collider* c : o.GetComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger() || !c->isActiveAndEnabled()) continue;
        const engine::Bounds b = c->bounds();
        if (b.extents.x <= 0 && b.extents.y <= 0 && b.extents.z <= 0) continue;
        const Vec3 bmin = b.min(), bmax = b.max();
        for (int k = 0; k < 8; ++k) {
            const Vec3 corner{(k & 1) ? bmax.x : bmin.x, (k & 2) ? bmax.y : bmin.y, (k & 4) ? bmax.z : bmin.z};
            const Vec3 local = toLocal * (corner - origin);
            lo = glm::min(lo, local);
            hi = glm::max(hi, local);
        }
    }
    Vehicle v;
    v.object = &o;
    if (lo.x > hi.x) {
        v.centre = {0, kFallbackHalf.y, 0};
        v.half = kFallbackHalf;
    } else {
        v.centre = (lo + hi) * 0.5f;
        v.half = (hi - lo) * 0.5f;
    }
    v.reach = glm::length(glm::abs(v.centre) + v.half);
    return v;
}

void LookUp(State& s) {
    s.vehicles.clear();
    for (const char* tag : {"Player", "Car"}) {
        for (engine::GameObject* o : engine::FindAllWithTag(tag)) s.vehicles.push_back(Measure(*o));
    }
    s.lookedUp = engine::Time::time();
    s.placed = false;
}

// Once a frame: where each vehicle stands, for every walker's question after it.
void Place(State& s) {
    const std::uint64_t frame = engine::Time::frameCount();
    if (s.placed && s.placedFrame == frame) return;
    for (Vehicle& v : s.vehicles) {
        v.here = engine::Object::IsAlive(v.object) && v.object->activeInHierarchy();
        if (!v.here) continue;
        const engine::Transform& t = v.object->transform();
        v.position = t.position();
        v.toLocal = glm::inverse(t.rotation());
    }
    s.placed = true;
    s.placedFrame = frame;
}

// True when the segment from `a` to `a + d` meets the box (the slab test).
bool SegmentHitsBox(const Vec3& a, const Vec3& d, const Vec3& lo, const Vec3& hi) {
    float enter = 0.0f, leave = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(d[axis]) < 1e-6f) {
            if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
            continue;
        }
        float t0 = (lo[axis] - a[axis]) / d[axis], t1 = (hi[axis] - a[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

}  // namespace

bool VehicleAhead::Blocks(const Vec3& feet, const Vec3& heading, float reach, float radius) {
    State& s = Cache();
    const double now = engine::Time::time();
    if (s.lookedUp < 0 || now < s.lookedUp || now - s.lookedUp >= kLookupSeconds) LookUp(s);
    Place(s);
    const Vec3 end = feet + heading * reach;
    const Vec3 mid = (feet + end) * 0.5f;
    for (const Vehicle& v : s.vehicles) {
        if (!v.here) continue;
        // Far off: the segment's midpoint is further from the vehicle than both can reach.
        const float near = v.reach + reach * 0.5f + radius + kBodyHeight;
        const Vec3 gap = v.position - mid;
        if (glm::dot(gap, gap) > near * near) continue;
        // In the vehicle's frame: its box widened by the walker's radius, and from the feet
        // up to the head.
        const Vec3 a = v.toLocal * (feet - v.position);
        const Vec3 b = v.toLocal * (end - v.position);
        const Vec3 lo = v.centre - v.half - Vec3(radius, kBodyHeight, radius);
        const Vec3 hi = v.centre + v.half + Vec3(radius, 0.0f, radius);
        if (SegmentHitsBox(a, b - a, lo, hi)) return true;
    }
    return false;
}

void VehicleAhead::Forget() {
    State& s = Cache();
    s.vehicles.clear();
    s.lookedUp = -1;
    s.placed = false;
}
