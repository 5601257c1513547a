// The physics module's game-facing calls: settings, the layer collision matrix and the
// world queries. World frame, metres.
//
//   engine::RaycastHit hit;
//   if (engine::Physics::Raycast(origin, engine::Axis::Forward, 50.0f, hit)) { ... hit.distance ... }
//
// Queries see triggers unless told otherwise (stop markers are triggers that AI rays must
// see), skip layer 2 "Ignore Raycast" unless the mask names it, and can ignore a list of
// colliders (a camera ignoring its own vehicle's). They see the world as the Transforms are
// now: pending moves and new colliders are taken in first (see Settings::autoSyncTransforms).
#pragma once
#include "engine/math/Math.h"
#include "engine/physics/Layers.h"

#include <limits>
#include <span>
#include <vector>

namespace engine {

class Collider;
class RigidBody;
class Transform;

enum class QueryTriggers {
    UseSetting,  // Physics::settings().queriesHitTriggers
    Hit,
    Ignore,
};

struct RaycastHit {
    Vec3 point{0};          // world position of the hit
    Vec3 normal{0, 1, 0};   // unit surface normal there, facing the query's origin side
    float distance = 0;     // metres from the origin along the direction
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;   // the collider's body, null for a static collider
    Transform* transform = nullptr;   // the body's transform if it has one, else the collider's
};

class Physics {
public:
    struct Settings {
        Vec3 gravity{0, -9.81f, 0};      // m/s²
        bool queriesHitTriggers = true;
        // Bodies below this height (metres) are reported once and parked out of the
        // simulation until teleported back.
        float floorY = -1000.0f;
        // Queries first take in Transform moves made since the last step. Off, they see
        // the world of the last step (cheaper for many queries on a big static world).
        bool autoSyncTransforms = true;
    };
    static Settings& settings();
    static void SetGravity(const Vec3& gravity);   // m/s², applied to every body at once

    // Collision matrix: whether objects on layers a and b pass through each other (and
    // their triggers ignore each other). Symmetric; layers 0..31.
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit along the ray within maxDistance (direction need not be normalised).
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
                        int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseSetting,
                        std::span<Collider* const> ignore = {});
    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                        int layerMask = Layers::kDefaultRaycastLayers,
                        QueryTriggers triggers = QueryTriggers::UseSetting);
    // Every hit along the ray, nearest first. The second form reuses `out` (no allocation
    // once it has grown) and returns the count.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                              int layerMask = Layers::kDefaultRaycastLayers,
                                              QueryTriggers triggers = QueryTriggers::UseSetting);
    static int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
                          int layerMask = Layers::kDefaultRaycastLayers,
                          QueryTriggers triggers = QueryTriggers::UseSetting,
                          std::span<Collider* const> ignore = {});
    // A sphere of `radius` swept from origin along direction: the first thing it touches.
    // `distance` is how far the sphere's centre travelled; `point` is the touching point.
    // Colliders the sphere already overlaps or touches at the origin are skipped for the whole
    // sweep, as the usual engine semantics have it: a cast that starts inside a wall, or half in
    // the ground, reports what lies beyond rather than a hit at distance 0. A terrain or mesh it
    // starts in is skipped whole, so start a cast clear of the ground when the ground matters.
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance, RaycastHit& hit,
                           int layerMask = Layers::kDefaultRaycastLayers,
                           QueryTriggers triggers = QueryTriggers::UseSetting,
                           std::span<Collider* const> ignore = {});
    // Colliders that overlap or touch the sphere, each once.
    static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                                int layerMask = Layers::kAllLayers,
                                                QueryTriggers triggers = QueryTriggers::UseSetting);
    static int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                             int layerMask = Layers::kAllLayers,
                             QueryTriggers triggers = QueryTriggers::UseSetting,
                             std::span<Collider* const> ignore = {});
    // Whether any collider overlaps or touches the sphere: the same test as OverlapSphere,
    // but it stops at the first one found (a clearance test needs no list). `scratch` is
    // reused, so a test every frame allocates nothing once it has grown.
    static bool AnyInSphere(const Vec3& center, float radius, std::vector<Collider*>& scratch,
                            int layerMask = Layers::kAllLayers,
                            QueryTriggers triggers = QueryTriggers::UseSetting,
                            std::span<Collider* const> ignore = {});

    // Takes in Transform moves, new and removed colliders now.
    static void SyncTransforms();
    // Default settings, an all-colliding matrix and the default layer names (tests).
    static void ResetSettings();
};

}  // namespace engine
