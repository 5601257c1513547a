// The Bullet objects behind PhysicsWorld. Internal to engine/physics.
#pragma once
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>

namespace engine {

struct PhysicsWorldBullet {
    // Whether two objects may touch at all: the collision matrix, and which kinds meet
    // (triggers meet anything with a body; solids meet when one of them is dynamic).
    static bool PairAllowed(const PhysicsObject& a, const PhysicsObject& b, const std::array<std::uint32_t, 32>& matrix);

    struct Filter : btOverlapFilterCallback {
        const std::array<std::uint32_t, 32>* matrix = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    class Dispatcher : public btCollisionDispatcher {
    public:
        using btCollisionDispatcher::btCollisionDispatcher;
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
    };
};

struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config;
    PhysicsWorldBullet::Dispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PhysicsWorldBullet::Filter filter;
};

}  // namespace engine
