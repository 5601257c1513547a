// The one Bullet world of the run, created on first use (the first collider, body or
// query). It hooks itself into the main loop (MainLoop::hooks().physicsWorld); each
// physics step then runs:
//
//   1. Sync in: colliders and bodies added or removed since the last step take their place;
//      Transforms moved from outside (static and kinematic colliders, teleported bodies),
//      changed layers and scales reach Bullet.
//   2. Bullet's step of 0.02 s (one substep, no Bullet-side interpolation).
//   3. Sync out: every awake dynamic body writes its pose to its Transform; triggers that
//      ride on bodies follow them.
//   4. Events: zone exit, enter and stay for every trigger pair, then collision enter,
//      delivered to the components of both objects (see Collider.h).
//
// Game code uses Physics (queries, settings) and the components; this class is for the
// components themselves and for engine packages built on Bullet (the vehicle package adds
// its raycast vehicles as Bullet actions through dynamicsWorld()).
#pragma once
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class btDiscreteDynamicsWorld;
class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;
struct PhysicsObject;

// Told before every Bullet step, after the sync in: the body poses and velocities are the
// step's starting state, and impulses applied now act in the same step as gravity (the
// vehicle package's wheels). Listeners are not owned; remove one before it goes away.
class PhysicsStepListener {
public:
    virtual void BeforeBulletStep(float seconds) = 0;

protected:
    ~PhysicsStepListener() = default;
};

class PhysicsWorld {
public:
    static PhysicsWorld& Instance();
    static PhysicsWorld* IfCreated();

    // One physics step of `seconds` (the main loop's hook).
    void Step(float seconds);
    // Step 1 alone; queries call it (never during Bullet's own step).
    void SyncIn();

    btDiscreteDynamicsWorld& dynamicsWorld();
    void AddStepListener(PhysicsStepListener& listener);
    void RemoveStepListener(PhysicsStepListener& listener);
    std::uint64_t stepCount() const { return steps_; }
    std::size_t colliderCount() const { return colliders_.size(); }

    // Bookkeeping, called by the components.
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ColliderChanged(Collider& c);   // shape data, trigger flag or centre changed
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void BodyChanged(RigidBody& b);      // mass, kinematic flag or centre of mass changed
    void MatrixChanged();                // collision matrix: every pair is judged again
    void SetGravity(const Vec3& g);
    void PlaceRiders(RigidBody& b);      // triggers riding on b follow its pose
    static RigidBody* FindOwner(const Collider& c);

    // Queries (Physics:: forwards here).
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit* hit,
                 std::vector<RaycastHit>* all, int mask, bool hitTriggers, std::span<Collider* const> ignore);
    bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                    int mask, bool hitTriggers, std::span<Collider* const> ignore);
    int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int mask, bool hitTriggers,
                      std::span<Collider* const> ignore, bool firstOnly = false);

    // The collider a Bullet object and shape index stand for (child index in a compound).
    static Collider* ColliderOf(const btCollisionObject* object, int index);
    static PhysicsObject* RecordOf(const btCollisionObject* object);

    // Matrix: bit b of row a set when layers a and b ignore each other.
    std::array<std::uint32_t, 32> ignoreMatrix{};

private:
    PhysicsWorld();
    ~PhysicsWorld() = delete;   // lives for the whole run

    struct Bullet;
    struct ZonePair {
        std::uint64_t idA, idB;   // instance ids, idA < idB
        Collider* a;
        Collider* b;
    };
    struct ContactPair {
        std::uint64_t idA, idB;
        Collider* a;
        Collider* b;
        const void* manifold;
    };
    enum class ZoneKind : std::uint8_t { Enter, Stay, Exit };
    struct ZoneEvent {
        ZoneKind kind;
        Collider* a;
        Collider* b;
        bool dead;
    };
    struct CollisionEvent {
        Collision forA, forB;
        bool dead;
    };

    // Structure (PhysicsWorld.cpp)
    void ResolvePending();
    void Detach(Collider& c);
    void Attach(Collider& c);
    bool BuildShape(Collider& c);
    void RebuildBody(RigidBody& b);
    void AddObject(PhysicsObject& o);
    void RemoveObject(PhysicsObject& o);
    void MakeColliderObject(Collider& c, RigidBody* rider);
    // Sync (physics_sync.cpp)
    void SyncStatics();
    void SyncBodies();
    void SyncOut();
    // Events (zone_events.cpp)
    void CollectEvents();
    void DeliverEvents();
    void ForgetPairs(Collider& c);
    static void DeliverZone(ZoneKind kind, Collider& self, Collider& other);
    static void DeliverCollision(Collision& c);

    std::unique_ptr<Bullet> bt_;
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<Collider*> pendingColliders_;
    std::vector<RigidBody*> pendingBodies_;
    std::vector<PhysicsStepListener*> stepListeners_;
    bool rejudgeAll_ = false;
    bool inBulletStep_ = false;
    bool delivering_ = false;
    std::size_t zoneCursor_ = 0;   // zone event being delivered
    std::uint64_t steps_ = 0;
    std::uint64_t syncedChanges_ = ~std::uint64_t{0};   // Transform::placementChanges() at the last sync

    std::vector<ZonePair> zones_, zonesNext_;
    std::vector<ContactPair> contacts_, contactsNext_;
    std::vector<ZoneEvent> zoneEvents_;
    std::vector<CollisionEvent> collisionEvents_;
    // A sphere cast's skip list (the caller's ignore list and what the sphere overlaps at its
    // start), kept so a cast every frame allocates nothing once it has grown.
    std::vector<Collider*> sweepSkip_, sweepOverlap_;
};

}  // namespace engine
