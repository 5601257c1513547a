// PhysicsWorld: trigger-zone and collision events.
//
// After each step the world reads Bullet's contact manifolds. A trigger pair overlaps while
// any contact point has the shapes touching or overlapping; comparing this step's pairs
// with the last step's gives exits, enters and stays (a stay for every overlapping pair,
// the entering step included). Solid pairs give OnCollision when they start to touch; a
// pair that keeps any contact point within Bullet's contact threshold stays touching, so a
// box resting on the ground does not re-enter every time the solver lifts it a hair.
//
// Delivery: an event reaches the components of the collider's own object and, when the
// collider is on a child of its body, the components of the body's object too, on both
// sides of the pair. Components of inactive objects and disabled behaviours get nothing.
// A collider that goes away (disabled, deactivated, destroyed, or its object moved out by
// the game) gets its exits at once, while both sides still exist.
//
// The pair lists keep their capacity from step to step: nothing here allocates once the
// world has seen its busiest step.
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldBullet.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

using namespace physics_detail;
using Kind = PhysicsObject::Kind;

namespace {

template <class Pair> bool Less(const Pair& x, const Pair& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }
template <class Pair> bool Same(const Pair& x, const Pair& y) { return x.idA == y.idA && x.idB == y.idB; }

template <class Pair> bool Contains(const std::vector<Pair>& sorted, std::uint64_t idA, std::uint64_t idB) {
    Pair key{};
    key.idA = idA;
    key.idB = idB;
    auto it = std::lower_bound(sorted.begin(), sorted.end(), key, Less<Pair>);
    return it != sorted.end() && it->idA == idA && it->idB == idB;
}

template <class Pair> void SortUnique(std::vector<Pair>& v) {
    std::sort(v.begin(), v.end(), Less<Pair>);
    v.erase(std::unique(v.begin(), v.end(), Same<Pair>), v.end());
}

}  // namespace

void PhysicsWorld::CollectEvents() {
    zonesNext_.clear();
    contactsNext_.clear();
    btCollisionDispatcher& d = bt_->dispatcher;
    const int manifolds = d.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const PhysicsObject* ra = RecordOf(m->getBody0());
        const PhysicsObject* rb = RecordOf(m->getBody1());
        if (!ra || !rb) continue;
        const bool zone = ra->kind == Kind::Trigger || rb->kind == Kind::Trigger;
        for (int p = 0; p < n; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            if (a->instanceId() > b->instanceId()) std::swap(a, b);
            const std::uint64_t idA = a->instanceId(), idB = b->instanceId();
            if (zone) {
                if (pt.getDistance() <= 0) zonesNext_.push_back({idA, idB, a, b});
            } else if (pt.getDistance() <= 0 || Contains(contacts_, idA, idB)) {
                contactsNext_.push_back({idA, idB, a, b, m});
            }
        }
    }
    SortUnique(zonesNext_);
    SortUnique(contactsNext_);

    zoneEvents_.clear();
    for (const ZonePair& z : zones_) {
        if (!Contains(zonesNext_, z.idA, z.idB)) zoneEvents_.push_back({ZoneKind::Exit, z.a, z.b, false});
    }
    for (const ZonePair& z : zonesNext_) {
        if (!Contains(zones_, z.idA, z.idB)) zoneEvents_.push_back({ZoneKind::Enter, z.a, z.b, false});
    }
    for (const ZonePair& z : zonesNext_) zoneEvents_.push_back({ZoneKind::Stay, z.a, z.b, false});
    zones_.swap(zonesNext_);

    // Collision records are built now, while the manifolds are those of this step.
    collisionEvents_.clear();
    for (const ContactPair& c : contactsNext_) {
        if (Contains(contacts_, c.idA, c.idB)) continue;
        const auto* m = static_cast<const btPersistentManifold*>(c.manifold);
        CollisionEvent e{};
        Collision& fa = e.forA;
        Collision& fb = e.forB;
        fa.thisCollider = fb.collider = c.a;
        fb.thisCollider = fa.collider = c.b;
        fa.rigidbody = c.b->owner_;
        fb.rigidbody = c.a->owner_;
        for (int p = 0; p < m->getNumContacts() && fa.pointCount < Collision::kMaxContacts; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            Collider* x = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* y = ColliderOf(m->getBody1(), pt.m_index1);
            // The manifold's normal points from body 1 toward body 0.
            Vec3 normalOnA;
            if (x == c.a && y == c.b) {
                normalOnA = FromBt(pt.m_normalWorldOnB);
            } else if (x == c.b && y == c.a) {
                normalOnA = -FromBt(pt.m_normalWorldOnB);
            } else {
                continue;
            }
            const Vec3 at = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            fa.points[static_cast<std::size_t>(fa.pointCount)] = {at, normalOnA, pt.getDistance(), c.a, c.b};
            fb.points[static_cast<std::size_t>(fb.pointCount)] = {at, -normalOnA, pt.getDistance(), c.b, c.a};
            fa.impulse += normalOnA * pt.getAppliedImpulse();
            ++fa.pointCount;
            ++fb.pointCount;
        }
        if (fa.pointCount == 0) continue;
        fb.impulse = -fa.impulse;
        auto before = [](const Collider& col, const Vec3& point) {
            const RigidBody* body = col.owner_;
            if (!body) return Vec3(0);
            return body->preStepVelocity_ + glm::cross(body->preStepAngular_, point - body->worldCenterOfMass());
        };
        const Vec3 at = fa.points[0].point;
        fa.relativeVelocity = before(*c.a, at) - before(*c.b, at);
        fb.relativeVelocity = -fa.relativeVelocity;
        collisionEvents_.push_back(e);
    }
    contacts_.swap(contactsNext_);
}

void PhysicsWorld::DeliverZone(ZoneKind kind, Collider& self, Collider& other) {
    auto deliver = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        // Index loop: a handler may add components.
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component* comp = o.components()[i].get();
            if (!comp->isActiveAndEnabled()) continue;
            switch (kind) {
                case ZoneKind::Enter: comp->OnZoneEnter(other); break;
                case ZoneKind::Stay: comp->OnZoneStay(other); break;
                case ZoneKind::Exit: comp->OnZoneExit(other); break;
            }
            if (!Object::IsAlive(&o) || !Object::IsAlive(&other) || !o.activeInHierarchy()) return;
        }
    };
    GameObject& own = self.gameObject();
    RigidBody* body = self.owner_;
    GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
    deliver(own);
    if (bodyObject && Object::IsAlive(bodyObject) && Object::IsAlive(&self)) deliver(*bodyObject);
}

void PhysicsWorld::DeliverCollision(Collision& c) {
    Collider& self = *c.thisCollider;
    auto deliver = [&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (std::size_t i = 0; i < o.components().size(); ++i) {
            Component* comp = o.components()[i].get();
            if (!comp->isActiveAndEnabled()) continue;
            comp->OnCollision(c);
            if (!Object::IsAlive(&o) || !Object::IsAlive(c.collider) || !o.activeInHierarchy()) return;
        }
    };
    GameObject& own = self.gameObject();
    RigidBody* body = self.owner_;
    GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
    deliver(own);
    if (bodyObject && Object::IsAlive(bodyObject) && Object::IsAlive(&self)) deliver(*bodyObject);
}

void PhysicsWorld::DeliverEvents() {
    delivering_ = true;
    for (std::size_t i = 0; i < zoneEvents_.size(); ++i) {
        if (zoneEvents_[i].dead) continue;
        zoneCursor_ = i;
        const ZoneEvent e = zoneEvents_[i];
        DeliverZone(e.kind, *e.a, *e.b);
        if (!zoneEvents_[i].dead) DeliverZone(e.kind, *e.b, *e.a);
    }
    for (std::size_t i = 0; i < collisionEvents_.size(); ++i) {
        if (collisionEvents_[i].dead) continue;
        DeliverCollision(collisionEvents_[i].forA);
        if (!collisionEvents_[i].dead) DeliverCollision(collisionEvents_[i].forB);
    }
    zoneEvents_.clear();
    collisionEvents_.clear();
    zoneCursor_ = 0;
    delivering_ = false;
}

void PhysicsWorld::ForgetPairs(Collider& c) {
    // Exits owed to c: its overlapping pairs, and exits of this step not yet delivered. A
    // pair whose enter was not delivered yet leaves without an exit.
    std::vector<ZonePair> exits;
    for (const ZonePair& z : zones_) {
        if (z.a == &c || z.b == &c) exits.push_back(z);
    }
    // Events up to the cursor have been delivered (the one at it is being delivered).
    for (std::size_t i = zoneCursor_ + 1; i < zoneEvents_.size(); ++i) {
        ZoneEvent& e = zoneEvents_[i];
        if (e.dead || (e.a != &c && e.b != &c)) continue;
        e.dead = true;
        if (e.kind == ZoneKind::Exit) {
            exits.push_back({e.a->instanceId(), e.b->instanceId(), e.a, e.b});
        } else if (e.kind == ZoneKind::Enter) {
            std::erase_if(exits, [&](const ZonePair& z) { return z.a == e.a && z.b == e.b; });
        }
    }
    for (CollisionEvent& e : collisionEvents_) {
        if (e.forA.thisCollider == &c || e.forB.thisCollider == &c) e.dead = true;
    }
    for (std::size_t i = 0; i <= zoneCursor_ && i < zoneEvents_.size(); ++i) {
        ZoneEvent& e = zoneEvents_[i];
        if (e.a == &c || e.b == &c) e.dead = true;
    }
    std::erase_if(zones_, [&](const ZonePair& z) { return z.a == &c || z.b == &c; });
    std::erase_if(contacts_, [&](const ContactPair& p) { return p.a == &c || p.b == &c; });
    for (const ZonePair& z : exits) {
        Collider& other = z.a == &c ? *z.b : *z.a;
        if (!Object::IsAlive(&other)) continue;
        DeliverZone(ZoneKind::Exit, c, other);
        if (Object::IsAlive(&other) && Object::IsAlive(&c)) DeliverZone(ZoneKind::Exit, other, c);
    }
}

}  // namespace engine
