/*
 * Forwards static physics calls to the one PhysicsWorld, which does the actual work. Queries first
 * reduce their trigger option to a bool, then ask the world for a single hit, a list or a bare yes
 * or no. Gravity is written both to the settings and to the world, while the layer matrix is kept
 * in the world alone. Reading or resetting the matrix goes through IfCreated and accepts a null
 * world.
 */
#include "engine/physics/Physics.h"

#include "engine/app/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// UseSetting is resolved at each call, so a changed queriesHitTriggers applies from the next query
// on.
bool HitTriggers(QueryTriggers t) {
    return t == QueryTriggers::Hit || (t == QueryTriggers::UseSetting && Physics::settings().queriesHitTriggers);
}
}  // namespace

Physics::Settings& Physics::settings() {
    // Built on the first call and shared by reference; writing gravity through that reference does
    // not pass it to the world, as SetGravity does.
    static Settings s;
    return s;
}

void Physics::SetGravity(const Vec3& gravity) {
    // Checked before either write, so after a NaN or infinity both places keep their earlier
    // gravity.
    if (!IsFinite(gravity)) {
        Log::Warning("physics: refused non-finite gravity ({}, {}, {})", gravity.x, gravity.y, gravity.z);
        return;
    }
    settings().gravity = gravity;
    PhysicsWorld::Instance().SetGravity(gravity);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Must precede the shifts and indexing below: a negative layer or one above 31 would be
    // undefined behaviour in both.
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) {
        Log::Warning("physics: layers {} and {} are not both within 0..31; collision matrix unchanged", a, b);
        return;
    }
    PhysicsWorld& w = PhysicsWorld::Instance();
    auto& m = w.ignoreMatrix;
    const auto ua = static_cast<std::size_t>(a), ub = static_cast<std::size_t>(b);
    // Both rows change together to keep the matrix symmetric, since GetIgnoreLayerCollision reads
    // only row a. For layers 2 and 5, row 2 gains bit 5 (value 32) and row 5 gains bit 2 (value
    // 4).
    if (ignore) {
        m[ua] |= 1u << b;
        m[ub] |= 1u << a;
    } else {
        m[ua] &= ~(1u << b);
        m[ub] &= ~(1u << a);
    }
    w.MatrixChanged();
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    PhysicsWorld* w = PhysicsWorld::IfCreated();
    return w && (w->ignoreMatrix[static_cast<std::size_t>(a)] & (1u << b)) != 0;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit, int layerMask,
                      QueryTriggers triggers, std::span<Collider* const> ignore) {
    return PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, &hit, nullptr, layerMask, HitTriggers(triggers),
                                            ignore);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask, QueryTriggers triggers) {
    // With neither a hit nor a list to fill, only the yes or no comes back.
    return PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, nullptr, nullptr, layerMask,
                                            HitTriggers(triggers), {});
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                                            QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    RaycastAll(origin, direction, maxDistance, hits, layerMask, triggers);
    return hits;
}

int Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
                        int layerMask, QueryTriggers triggers, std::span<Collider* const> ignore) {
    // Drops earlier hits but keeps the vector's capacity, so a caller can reuse one vector across
    // queries.
    out.clear();
    PhysicsWorld::Instance().Raycast(origin, direction, maxDistance, nullptr, &out, layerMask, HitTriggers(triggers), ignore);
    return static_cast<int>(out.size());
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                         int layerMask, QueryTriggers triggers, std::span<Collider* const> ignore) {
    return PhysicsWorld::Instance().SphereCast(origin, radius, direction, maxDistance, hit, layerMask, HitTriggers(triggers),
                                               ignore);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    OverlapSphere(center, radius, out, layerMask, triggers);
    return out;
}

int Physics::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                           QueryTriggers triggers, std::span<Collider* const> ignore) {
    return PhysicsWorld::Instance().OverlapSphere(center, radius, out, layerMask, HitTriggers(triggers), ignore);
}

bool Physics::AnyInSphere(const Vec3& center, float radius, std::vector<Collider*>& scratch, int layerMask,
                          QueryTriggers triggers, std::span<Collider* const> ignore) {
    // The final true is all that sets this call apart from OverlapSphere's.
    return PhysicsWorld::Instance().OverlapSphere(center, radius, scratch, layerMask, HitTriggers(triggers), ignore, true) > 0;
}

void Physics::SyncTransforms() { PhysicsWorld::Instance().SyncIn(); }

void Physics::ResetSettings() {
    // Comes first because the SetGravity call below reads the default back from here.
    settings() = Settings{};
    Layers::ResetNames();
    if (PhysicsWorld* w = PhysicsWorld::IfCreated()) {
        w->SetGravity(settings().gravity);
        w->ignoreMatrix.fill(0);
        w->MatrixChanged();
    }
}

}  // namespace engine
