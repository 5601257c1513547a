// PhysicsWorld: ray, sphere-sweep and overlap queries.
//
// Every query filters each collider by its own object's layer (inside a body's compound
// too), by trigger-ness and by the ignore list. Rays are clipped to the world's box, so an
// unbounded ray keeps the precision of a short one.
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <vector>

namespace engine {

using namespace physics_detail;
using Kind = PhysicsObject::Kind;

namespace {

struct QueryFilter {
    int mask;
    bool hitTriggers;
    std::span<Collider* const> ignore;

    bool Object(const btCollisionObject* o) const {
        const PhysicsObject* r = PhysicsWorld::RecordOf(o);
        if (!r || r->empty) return false;
        if (r->kind == Kind::Trigger && !hitTriggers) return false;
        if (r->kind != Kind::Body) return Accept(r->collider);
        // A body whose every collider the query would refuse (another layer, or the caller's
        // own colliders) is left out before its shapes are tested at all.
        const std::vector<Collider*>& solids = r->body->colliders();
        return std::any_of(solids.begin(), solids.end(), [this](const Collider* c) { return Accept(c); });
    }
    bool Accept(const Collider* c) const {
        if (!c || !(mask & Layers::Bit(c->gameObject().layer()))) return false;
        return std::find(ignore.begin(), ignore.end(), c) == ignore.end();
    }
};

// The reported transform is the body's when the collider has one, otherwise the collider's own.
void Fill(RaycastHit& hit, Collider& c, const Vec3& point, const Vec3& normal, float distance) {
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = &c;
    hit.rigidbody = c.attachedRigidbody();
    hit.transform = hit.rigidbody ? &hit.rigidbody->transform() : &c.transform();
}

// Surface normals face the side the query came from.
Vec3 Facing(Vec3 n, const Vec3& direction) {
    // Casting down, direction (0, -1, 0), a normal of (0, -1, 0) gives a dot product of 1 and is
    // flipped to (0, 1, 0). A normal at right angles to the direction is left alone.
    n = Normalized(n);
    return glm::dot(n, direction) > 0 ? -n : n;
}

// Works in two modes. With all set, each accepted hit is appended, and best and found stay
// untouched; with all null, only the nearest hit is kept in best.
struct RayCallback : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    Vec3 from, dir;
    float length;
    std::vector<RaycastHit>* all = nullptr;
    RaycastHit best;
    bool found = false;

    // This override replaces Bullet's own group and mask test, so only the filter decides what a
    // ray may meet.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the child's index in m_triangleIndex; ColliderOf needs it
        // to pick the right collider. A plain shape comes without shape info, hence -1.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, index);
        // Returning the fraction unchanged keeps the ray at its present length, so a refused
        // collider does not hide what lies behind it.
        if (!filter.Accept(c)) return m_closestHitFraction;
        if (!all && r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        // Only the rotation is applied, since a normal is a direction and must not be moved by the
        // object's position.
        if (!normalInWorldSpace) n = r.m_collisionObject->getWorldTransform().getBasis() * n;
        const float distance = r.m_hitFraction * length;
        RaycastHit hit;
        Fill(hit, *c, from + dir * distance, Facing(FromBt(n), dir), distance);
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;   // keep going: every hit is wanted
        }
        // Shortening the ray to this hit lets Bullet discard whatever lies farther away.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = hit;
        found = true;
        return r.m_hitFraction;
    }
};

// Keeps the nearest accepted hit of the swept sphere. The normal is stored as Bullet gives it, in
// world space; SphereCast normalises it and turns it toward the sphere.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    const btCollisionObject* hitObject = nullptr;
    Collider* collider = nullptr;
    Vec3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::ColliderOf(r.m_hitCollisionObject, index);
        if (!filter.Accept(c) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        btVector3 n = r.m_hitNormalLocal;
        if (!normalInWorldSpace) n = r.m_hitCollisionObject->getWorldTransform().getBasis() * n;
        m_closestHitFraction = r.m_hitFraction;
        hitObject = r.m_hitCollisionObject;
        collider = c;
        normal = FromBt(n);
        return r.m_hitFraction;
    }
};

// m: a contact this close counts as touching.
constexpr btScalar kTouching = 1e-4f;

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* self = nullptr;
    std::vector<Collider*>* out = nullptr;
    btVector3 center{0, 0, 0};
    btScalar radius = 0;
    bool firstOnly = false;   // the question is only whether anything touches

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (firstOnly && !out->empty()) return false;
        // The broadphase hands over every box that meets the sphere's cube; one that the
        // sphere itself does not reach holds nothing the sphere can touch.
        btVector3 nearest = center;
        nearest.setMax(proxy->m_aabbMin);
        nearest.setMin(proxy->m_aabbMax);
        const btScalar reach = radius + kTouching;
        if ((nearest - center).length2() > reach * reach) return false;
        return filter.Object(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        if (cp.getDistance() > kTouching) return 0;   // near, not touching
        const bool firstIsSelf = w0->getCollisionObject() == self;
        Collider* c = PhysicsWorld::ColliderOf(firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject(),
                                               firstIsSelf ? index1 : index0);
        if (!filter.Accept(c) || (firstOnly && !out->empty())) return 0;
        if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

}  // namespace

// With all given, hits are appended behind what the list already holds and hit is not written.
// Otherwise hit, which may be null, receives the nearest one, and only on success.
bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                           std::vector<RaycastHit>* all, int mask, bool hitTriggers, std::span<Collider* const> ignore) {
    if (Physics::settings().autoSyncTransforms) SyncIn();
    const Vec3 dir = Normalized(direction);
    // Writing the test as !(maxDistance > 0) also refuses NaN, while an infinite distance passes
    // and is clipped below.
    if (!IsFinite(origin) || !IsFinite(dir) || glm::dot(dir, dir) == 0.0f || !(maxDistance > 0)) return false;
    // Beyond the farthest corner of the world's box there is nothing to hit.
    btVector3 lo, hi;
    bt_->broadphase.getBroadphaseAabb(lo, hi);
    // Takes the larger distance to the box's two faces on each axis, which together span the way
    // to the farthest corner. For a box from -10 to 10 on each axis and an origin at (4, 0, 0),
    // reach is (14, 10, 10), so an infinite ray is cut to about 20.9.
    const Vec3 reach = glm::max(glm::abs(FromBt(lo) - origin), glm::abs(FromBt(hi) - origin));
    const float length = std::min(maxDistance, glm::length(reach) + 1.0f);
    // A very distant origin can overflow the squares inside glm::length, and an infinite length
    // would give the ray an endpoint that is not finite.
    if (!std::isfinite(length)) return false;

    RayCallback cb;
    cb.filter = {mask, hitTriggers, ignore};
    cb.from = origin;
    cb.dir = dir;
    cb.length = length;
    cb.all = all;
    // The exact convex test: the default one loses short rays against boxes kilometres wide
    // (a road slab) to rounding.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    // Remembers where the new hits begin, so that earlier entries are neither sorted nor counted
    // as a result.
    const std::size_t first = all ? all->size() : 0;
    bt_->world.rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
    if (all) {
        std::sort(all->begin() + static_cast<std::ptrdiff_t>(first), all->end(),
                  [](const RaycastHit& x, const RaycastHit& y) { return x.distance < y.distance; });
        return all->size() > first;
    }
    if (cb.found && hit) *hit = cb.best;
    return cb.found;
}

bool PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                              int mask, bool hitTriggers, std::span<Collider* const> ignore) {
    if (Physics::settings().autoSyncTransforms) SyncIn();
    const Vec3 dir = Normalized(direction);
    if (!IsFinite(origin) || !IsFinite(dir) || glm::dot(dir, dir) == 0.0f || !(radius > 0) || !std::isfinite(radius) ||
        !(maxDistance > 0))
        return false;
    btVector3 lo, hi;
    bt_->broadphase.getBroadphaseAabb(lo, hi);
    const Vec3 reach = glm::max(glm::abs(FromBt(lo) - origin), glm::abs(FromBt(hi) - origin));
    const float length = std::min(maxDistance, glm::length(reach) + radius + 1.0f);
    if (!std::isfinite(length)) return false;

    // Colliders the sphere already overlaps where it starts are skipped, as a cast from inside
    // a wall or half in the ground is meant to find what lies beyond, not to stop at once.
    OverlapSphere(origin, radius, sweepOverlap_, mask, hitTriggers, ignore);
    sweepSkip_.assign(ignore.begin(), ignore.end());
    sweepSkip_.insert(sweepSkip_.end(), sweepOverlap_.begin(), sweepOverlap_.end());

    btSphereShape sphere(radius);
    SweepCallback cb;
    cb.filter = {mask, hitTriggers, sweepSkip_};
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    bt_->world.convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.collider) return false;
    const float distance = cb.m_closestHitFraction * length;
    const Vec3 n = Facing(cb.normal, dir);
    // The sphere touches the surface one radius from its centre, against the normal.
    Fill(hit, *cb.collider, origin + dir * distance - n * radius, n, distance);
    return true;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int mask, bool hitTriggers,
                                std::span<Collider* const> ignore, bool firstOnly) {
    if (Physics::settings().autoSyncTransforms) SyncIn();
    out.clear();
    if (!IsFinite(center) || !(radius > 0) || !std::isfinite(radius)) return 0;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    OverlapCallback cb;
    cb.filter = {mask, hitTriggers, ignore};
    cb.self = &probe;
    cb.out = &out;
    cb.center = ToBt(center);
    cb.radius = radius;
    cb.firstOnly = firstOnly;
    bt_->world.contactTest(&probe, cb);
    return static_cast<int>(out.size());
}

}  // namespace engine
