// Ray, sphere-sweep and overlap queries against boxes, triangle meshes and terrain: hit
// points, normals and distances, sorting, ignore lists, triggers, bad shape data.
#include "PhysicsFixture.h"

#include "engine/app/MainLoop.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

using namespace engine;

namespace {

// Builds small scenes and compares query results with values worked out by hand from plane
// equations. No test here runs a frame, so each query must see colliders created or changed just
// before it. The two builders supply sloped surfaces, whose normals are not along an axis, and the
// table tests clear the world before each row so that one row's shape cannot block the next row's
// ray.
class QueryTest : public physics_test::PhysicsTest {
public:
    // A 64 × 64 m terrain, 1 m cells, rising 0.25 m per metre along +x, its corner at
    // (-32, 1, -32): the surface is y = 1 + 0.25 · (x + 32).
    TerrainCollider& SlopeTerrain() {
        // 65 samples per side make 64 cells, hence 1 m cells over 64 m.
        const int n = 65;
        std::vector<float> heights(static_cast<std::size_t>(n * n));
        // Rows run along z and x changes fastest. The height depends on x alone, so reading the
        // array with the axes swapped would tilt the slope along z and fail the normal checks.
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x) heights[static_cast<std::size_t>(z * n + x)] = 0.25f * static_cast<float>(x);
        // The object's position is the map's corner, not its centre, and its y is added to the
        // heights: at world x = 0 the surface is 1 + 0.25 · 32 = 9.
        auto& t = world.Object("Terrain", {-32, 1, -32}).AddComponent<TerrainCollider>();
        t.SetHeights(std::move(heights), n, 64, 64);
        return t;
    }
    // Two triangles forming a ramp y = 0.5 · x over x 0..10, z -5..5, placed at `at`.
    MeshCollider& Ramp(Vec3 at = {}) {
        auto& m = world.Object("Ramp", at).AddComponent<MeshCollider>();
        // The cross product of the first triangle's edges, (10, 5, 0) × (10, 5, 10) = (50, -100,
        // 0), points down. The ramp is still expected to be hit from above as well as from below,
        // with the normal turned toward the ray's origin each time.
        m.SetMesh({{0, 0, -5}, {10, 5, -5}, {10, 5, 5}, {0, 0, 5}}, {0, 1, 2, 0, 2, 3});
        return m;
    }
};

// Compares each component on its own. A failure is reported at these lines, not at the caller's,
// so the caller's SCOPED_TRACE is what names the table row.
void ExpectVec(const Vec3& actual, const Vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(QueryTest, RaycastHitPointNormalAndDistanceOnEachShape) {
    struct Case {
        const char* name;
        // The lambdas spell out -> Collider& because a deduced return type would drop the
        // reference, and the test later compares the collider's address.
        std::function<Collider&(QueryTest&)> build;
        Vec3 origin, direction, point, normal;
    };
    // A surface y = a · x + b has the normal (-a, 1, 0) before scaling to unit length.
    const Vec3 slope = Normalized({-0.25f, 1, 0});
    const Vec3 ramp = Normalized({-0.5f, 1, 0});
    // Directions are unit vectors, so the hit distance is in metres. For the terrain seen from the
    // side, the ray at y = 5 meets the slope where 1 + 0.25 · (x + 32) = 5, which is x = -16.
    const Case cases[] = {
        {"box top", [](QueryTest& t) -> Collider& { return t.Box("B", {0, 0, 0}, {2, 2, 2}); },
         {0.3f, 10, 0.2f}, {0, -1, 0}, {0.3f, 1, 0.2f}, {0, 1, 0}},
        {"box side", [](QueryTest& t) -> Collider& { return t.Box("B", {0, 0, 0}, {2, 2, 2}); },
         {-10, 0.5f, 0}, {1, 0, 0}, {-1, 0.5f, 0}, {-1, 0, 0}},
        {"rotated box face", [](QueryTest& t) -> Collider& {
             auto& b = t.Box("B", {0, 0, 0}, {2, 2, 2});
             // On the line x = 0 the turned face is met at z = -1 / cos 30°, about -1.155, a
             // little nearer to the ray's origin than the unturned face at -1.
             b.transform().setRotation(AngleAxis(30, Axis::Up));
             return b;
         },
         // The -z face turned 30° toward -x: n = (-sin 30°, 0, -cos 30°), plane n · p = 1.
         {0, 0, -10}, {0, 0, 1}, {0, 0, -1.0f / std::cos(30 * kDegToRad)}, {-0.5f, 0, -std::cos(30 * kDegToRad)}},
        {"scaled box", [](QueryTest& t) -> Collider& {
             auto& b = t.Box("B", {0, 0, 0}, {1, 1, 1});
             // The transform's scale stretches the collider: half of 1 · 4 puts the top at y = 2.
             b.transform().setLocalScale({1, 4, 1});
             return b;
         },
         {0, 10, 0}, {0, -1, 0}, {0, 2, 0}, {0, 1, 0}},
        {"box centre offset", [](QueryTest& t) -> Collider& {
             auto& b = t.Box("B", {0, 0, 0}, {1, 1, 1});
             b.setCenter({0, 3, 0});
             return b;
         },
         {0, 10, 0}, {0, -1, 0}, {0, 3.5f, 0}, {0, 1, 0}},
        {"sphere", [](QueryTest& t) -> Collider& {
             auto& s = t.world.Object("S", {0, 0, 0}).AddComponent<SphereCollider>();
             s.setRadius(2);
             return s;
         },
         {0, 0, -10}, {0, 0, 1}, {0, 0, -2}, {0, 0, -1}},
        {"mesh ramp", [](QueryTest& t) -> Collider& { return t.Ramp(); }, {4, 20, 1}, {0, -1, 0}, {4, 2, 1}, ramp},
        {"mesh ramp from below", [](QueryTest& t) -> Collider& { return t.Ramp(); },
         {4, -20, 1}, {0, 1, 0}, {4, 2, 1}, -ramp},
        {"moved mesh", [](QueryTest& t) -> Collider& { return t.Ramp({100, 0, 0}); },
         {104, 20, 1}, {0, -1, 0}, {104, 2, 1}, ramp},
        {"terrain slope", [](QueryTest& t) -> Collider& { return t.SlopeTerrain(); },
         {0, 50, 3}, {0, -1, 0}, {0, 9, 3}, slope},
        {"terrain slope off grid", [](QueryTest& t) -> Collider& { return t.SlopeTerrain(); },
         {-20.3f, 50, 17.6f}, {0, -1, 0}, {-20.3f, 1 + 0.25f * 11.7f, 17.6f}, slope},
        {"terrain from the side", [](QueryTest& t) -> Collider& { return t.SlopeTerrain(); },
         {-40, 5, 0}, {1, 0, 0}, {-16, 5, 0}, slope},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainLoop::Shutdown();
        Collider& target = c.build(*this);
        RaycastHit hit;
        // An ASSERT, because the checks below read `hit`; a miss ends the whole test, including
        // the rows still to come.
        ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, 100, hit));
        ExpectVec(hit.point, c.point, 1e-3f);
        ExpectVec(hit.normal, c.normal, 1e-3f);
        EXPECT_NEAR(hit.distance, glm::length(c.point - c.origin), 1e-3f);
        EXPECT_EQ(hit.collider, &target);
        EXPECT_EQ(hit.rigidbody, nullptr);
        // With no rigid body the hit carries the collider's own transform. For a collider that
        // belongs to a body it is the body's transform, as the compound test below checks.
        EXPECT_EQ(hit.transform, &target.transform());
        // Too short to reach it.
        EXPECT_FALSE(Physics::Raycast(c.origin, c.direction, hit.distance - 0.01f));
    }
}

TEST_F(QueryTest, SphereCastStopsOneRadiusFromTheSurface) {
    struct Case {
        const char* name;
        std::function<void(QueryTest&)> build;
        Vec3 origin, direction;
        // Any point of the plane will do, since only its offset along the normal enters the
        // formula.
        Vec3 planePoint, planeNormal;   // the surface the sphere comes to touch
    };
    const Case cases[] = {
        {"box top", [](QueryTest& t) { t.Box("B", {0, 0, 0}, {2, 2, 2}); }, {0, 10, 0}, {0, -1, 0}, {0, 1, 0}, {0, 1, 0}},
        {"mesh ramp", [](QueryTest& t) { t.Ramp(); }, {5, 20, 0}, {0, -1, 0}, {0, 0, 0}, Normalized({-0.5f, 1, 0})},
        {"terrain slope", [](QueryTest& t) { t.SlopeTerrain(); }, {0, 50, 0}, {0, -1, 0}, {0, 9, 0},
         Normalized({-0.25f, 1, 0})},
        {"terrain slanted sweep", [](QueryTest& t) { t.SlopeTerrain(); }, {10, 40, 5}, Normalized({-1, -2, 0.5f}),
         {0, 9, 0}, Normalized({-0.25f, 1, 0})},
    };
    const float r = 0.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainLoop::Shutdown();
        c.build(*this);
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(c.origin, r, c.direction, 200, hit));
        // Centre at distance t: n · (origin + t·d - p0) = r.
        const float t = (r - glm::dot(c.planeNormal, c.origin - c.planePoint)) / glm::dot(c.planeNormal, c.direction);
        // For the box top, t = (0.5 - 9) / -1 = 8.5: the distance is how far the centre travels,
        // not how far away the surface is.
        EXPECT_NEAR(hit.distance, t, 2e-3f);
        ExpectVec(hit.normal, c.planeNormal, 2e-3f);
        // The contact is one radius from the centre against the normal, so on a slope it is not
        // straight below. On the ramp the centre stops at x = 5, y = 3.06 and touches at x = 5.22,
        // y = 2.61.
        ExpectVec(hit.point, c.origin + c.direction * t - c.planeNormal * r, 3e-3f);
    }
}

// A sweep that starts in a collider (the orbit camera's sphere half in the road at a low
// pitch) does not stop there at distance 0: what it overlaps at its start is skipped, and
// the first thing it meets beyond is reported.
TEST_F(QueryTest, SphereCastSkipsCollidersItOverlapsAtItsStart) {
    struct Case {
        const char* name;
        std::function<void(QueryTest&)> build;
        Vec3 origin, direction;
    };
    // Backwards and 3° up, as the orbit camera looks down at 3°.
    const Vec3 lowBack = Normalized({0, std::sin(3 * kDegToRad), -std::cos(3 * kDegToRad)});
    const Case cases[] = {
        {"centre inside a box", [](QueryTest& t) { t.Box("Inside", {0, 0, 0}, {2, 2, 2}); }, {0, 0, 0}, {0, 0, -1}},
        {"half in a ground slab", [](QueryTest& t) { t.Ground(); }, {0, 0.1f, 0}, lowBack},
        {"half in a mesh ramp", [](QueryTest& t) { t.Ramp({0, 0, 0}); }, {5, 2.6f, 0}, lowBack},
        {"half in terrain", [](QueryTest& t) { t.SlopeTerrain(); }, {0, 9.1f, 0}, lowBack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainLoop::Shutdown();
        c.build(*this);
        ASSERT_FALSE(Physics::OverlapSphere(c.origin, 0.3f).empty()) << "the case does not start overlapping";
        RaycastHit hit;
        EXPECT_FALSE(Physics::SphereCast(c.origin, 0.3f, c.direction, 8, hit)) << "stopped at " << hit.distance;
        // What lies beyond is still seen.
        auto& wall = Box("Wall", c.origin + c.direction * 6.0f, {20, 20, 1});
        wall.transform().setRotation(engine::LookRotation(c.direction, Axis::Up));
        ASSERT_TRUE(Physics::SphereCast(c.origin, 0.3f, c.direction, 8, hit));
        EXPECT_EQ(hit.collider, &wall);
        EXPECT_NEAR(hit.distance, 5.2f, 2e-3f);
    }
}

TEST_F(QueryTest, RaycastAllIsSortedAndIgnoredCollidersAreSkipped) {
    // Created in the order far, near, mid, so results merely listed in creation order would fail
    // the checks.
    auto& far = Box("Far", {9, 0, 0}, {1, 1, 1});
    auto& near = Box("Near", {3, 0, 0}, {1, 1, 1});
    auto& mid = Box("Mid", {6, 0, 0}, {1, 1, 1});
    std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider, &near);
    EXPECT_EQ(hits[1].collider, &mid);
    EXPECT_EQ(hits[2].collider, &far);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);

    std::vector<Collider*> ignore{&near, &mid};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, hit, Layers::kDefaultRaycastLayers, QueryTriggers::UseSetting,
                                 ignore));
    EXPECT_EQ(hit.collider, &far);
    // This overload returns the count and takes the caller's vector, which still holds the three
    // earlier hits; they must not be added to the result.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 100, hits, Layers::kDefaultRaycastLayers,
                                  QueryTriggers::UseSetting, ignore),
              1);
}

TEST_F(QueryTest, IgnoringABodysCollidersSkipsItsWholeCompound) {
    // The orbit camera's case: its ray must pass through its own vehicle.
    auto& car = Body("Car", {0, 0, 5});
    car.setUseGravity(false);
    // The position is relative to the car, so the roof spans y = 0.5 to 1.5. The rays at y = 0.6
    // pass over the car's own box and meet only this child.
    GameObject& roof = world.Object("Roof", {0, 1, 0}, &car.transform());
    roof.AddComponent<BoxCollider>();
    auto& wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0.6f, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.rigidbody, &car);
    // The roof was struck, yet the hit names the body's transform, not the child's.
    EXPECT_EQ(hit.transform, &car.transform());
    ASSERT_TRUE(Physics::Raycast({0, 0.6f, 0}, {0, 0, 1}, 100, hit, Layers::kDefaultRaycastLayers,
                                 QueryTriggers::UseSetting, car.colliders()));
    EXPECT_EQ(hit.collider, &wall);
}

TEST_F(QueryTest, QueriesSeeTriggersUnlessTold) {
    auto& marker = Box("StopMarker", {0, 0, 5}, {2, 2, 1}, true);
    auto& wall = Box("Wall", {0, 0, 10}, {2, 2, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, &marker);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, Layers::kDefaultRaycastLayers, QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, &wall);
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.3f, {0, 0, 1}, 100, hit, Layers::kDefaultRaycastLayers,
                                    QueryTriggers::Ignore));
    EXPECT_EQ(hit.collider, &wall);
    // Changes the shared settings, which the fixture's destructor restores. The next ray leaves
    // its trigger argument at the default and so follows this value, while QueryTriggers::Hit
    // further down overrides it.
    Physics::settings().queriesHitTriggers = false;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, &wall);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, Layers::kDefaultRaycastLayers, QueryTriggers::Hit));
    EXPECT_EQ(hit.collider, &marker);
}

TEST_F(QueryTest, OverlapSphereFindsEachTouchingColliderOnce) {
    auto& a = Box("A", {1.5f, 0, 0}, {1, 1, 1});              // nearest face 1 m from the centre
    Box("Far", {5, 0, 0}, {1, 1, 1});
    auto& zone = Box("Zone", {0, 0, -1.8f}, {1, 1, 1}, true);
    // The lower face is at y = 1.7, just inside the 1.75 m sphere, while the roof's lower face is
    // at 3.2 - 0.5 = 2.7.
    auto& car = Body("Car", {0, 2.2f, 0});
    car.setUseGravity(false);
    GameObject& roof = world.Object("Roof", {0, 1, 0}, &car.transform());
    roof.AddComponent<BoxCollider>();   // a second child of the same body, out of reach
    auto& ramp = Ramp({-1.5f, -1, 0});

    std::vector<Collider*> found = Physics::OverlapSphere({0, 0, 0}, 1.75f);
    // Counting exactly one match catches a collider listed twice as well as one left out; with the
    // size check, it also rules out extras.
    auto has = [&](const Collider* c) { return std::count(found.begin(), found.end(), c) == 1; };
    EXPECT_EQ(found.size(), 4u);
    EXPECT_TRUE(has(&a));
    EXPECT_TRUE(has(&zone));
    EXPECT_TRUE(has(car.gameObject().GetComponent<BoxCollider>()));
    EXPECT_TRUE(has(&ramp));
    // Only the trigger zone drops out.
    found = Physics::OverlapSphere({0, 0, 0}, 1.75f, Layers::kAllLayers, QueryTriggers::Ignore);
    EXPECT_EQ(found.size(), 3u);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.1f).empty());   // the ramp passes 0.22 m below
}

// The spawner's clearance test: a box in the corner of the sphere's bounding cube is out of
// reach, a body is judged by every one of its colliders' layers, the caller's own colliders
// are left out; the quick answer always agrees with the full list.
TEST_F(QueryTest, AnyInSphereAgreesWithTheFullOverlap) {
    constexpr int kCarLayer = 15, kRoofLayer = 3;
    Box("Corner", {2, 2, 2}, {1, 1, 1});   // nearest corner (1.5, 1.5, 1.5): 2.598 m from the origin
    RigidBody& car = Body("Car", {0, 0, -6}, {2, 1, 1});   // near face at z = -5.5
    car.setUseGravity(false);
    car.gameObject().setLayer(kCarLayer);
    GameObject& roof = world.Object("Roof", {0, 1, 0}, &car.transform());
    roof.AddComponent<BoxCollider>();
    roof.setLayer(kRoofLayer);
    Physics::SyncTransforms();   // the body takes in its colliders
    const std::vector<Collider*> carColliders(car.colliders().begin(), car.colliders().end());
    ASSERT_EQ(carColliders.size(), 2u);

    struct Case {
        const char* what;
        Vec3 center;
        float radius;
        int mask;
        bool ignoreCar;
        int found;
    };
    const Case cases[] = {
        {"corner box out of reach inside the cube", {0, 0, 0}, 2.5f, Layers::kAllLayers, false, 0},
        {"corner box just reached", {0, 0, 0}, 2.65f, Layers::kAllLayers, false, 1},
        {"car's body on its layer", {0, 0, -4}, 1.6f, Layers::Bit(kCarLayer), false, 1},
        {"car's roof on its own layer", {0, 1, -4}, 1.6f, Layers::Bit(kRoofLayer), false, 1},
        {"car on a layer the mask leaves out", {0, 0, -4}, 1.6f, Layers::Bit(7), false, 0},
        {"car's own colliders ignored", {0, 0, -4}, 3.0f, Layers::kAllLayers, true, 0},
        {"nothing near", {20, 0, 0}, 3.0f, Layers::kAllLayers, false, 0},
    };
    std::vector<Collider*> out, scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::span<Collider* const> ignore;
        if (c.ignoreCar) ignore = carColliders;
        EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius, out, c.mask, QueryTriggers::UseSetting, ignore), c.found);
        EXPECT_EQ(Physics::AnyInSphere(c.center, c.radius, scratch, c.mask, QueryTriggers::UseSetting, ignore), c.found > 0);
    }
}

TEST_F(QueryTest, CollidersMovedOrAddedThisFrameAreSeenAtOnce) {
    auto& box = Box("B", {0, 0, 0}, {1, 1, 1});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    box.transform().setPosition({0, 3, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    box.setSize({1, 3, 1});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-4f);
    // A move under a parent and a change of layer count too, with nothing else changed in between.
    auto& holder = world.Object("Holder");
    box.transform().SetParent(&holder.transform(), false);
    holder.transform().setPosition({0, -1, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
    box.gameObject().setLayer(Layers::kIgnoreRaycast);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    box.gameObject().setLayer(0);
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
    box.setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}));
}

// A traffic car moves its wheel meshes every frame between other cars' rays: moves of
// transforms that carry no collider or body must not make the next query walk every
// collider of the world, and must not hide a collider's own move either.
TEST_F(QueryTest, OnlyMovesThatPhysicsSeesCountAsPlacementChanges) {
    auto& box = Box("B", {0, 0, 0}, {1, 1, 1});
    RigidBody& car = Body("Car", {10, 1, 0});
    auto& wheelMesh = world.Object("WheelMesh");
    wheelMesh.transform().SetParent(&car.transform(), false);
    auto& lamp = world.Object("Lamp", {5, 5, 5});
    auto& lampHolder = world.Object("Holder");
    lamp.transform().SetParent(&lampHolder.transform(), true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));

    const std::uint64_t before = Transform::placementChanges();
    wheelMesh.transform().setLocalPosition({0.8f, -0.3f, 1.4f});
    wheelMesh.transform().Rotate({30, 0, 0});
    lampHolder.transform().setPosition({1, 0, 0});
    EXPECT_EQ(Transform::placementChanges(), before) << "moves of objects without colliders counted";

    // The collider's own move, its body's and its parent's still count, with the untracked
    // moves in between.
    box.transform().setPosition({0, 2, 0});
    wheelMesh.transform().setLocalPosition({0.8f, -0.3f, 1.5f});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-4f);
    car.transform().setPosition({0, 6, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 6.5f, 1e-4f);
    lamp.transform().SetParent(nullptr, true);
    box.transform().SetParent(&lampHolder.transform(), true);
    car.transform().setPosition({10, 1, 0});
    lampHolder.transform().setPosition({1, 1, 0});
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
}

TEST_F(QueryTest, BadTrianglesAreDroppedWithAWarningNamingTheMesh) {
    auto& m = world.Object("Bridge").AddComponent<MeshCollider>();
    // Valid indices are 0 to 4. The one good triangle covers x + z ≤ 10 in the positive quarter,
    // so the ray at (2, 2) lands inside it.
    m.SetMesh({{0, 0, 0}, {10, 0, 0}, {0, 0, 10}, {5, 0, 0}, {std::nanf(""), 0, 0}},
              {0, 2, 1,      // good
               0, 0, 1,      // repeated corner
               0, 3, 1,      // no area: three points on a line
               0, 1, 9,      // index out of range
               0, 4, 2});    // corner not finite
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({2, 5, 2}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4f);
    EXPECT_EQ(m.triangleCount(), 1);
    // One line sums up the four bad triangles; a warning for each of them would not match.
    EXPECT_EQ(WarningsWith("'Bridge': dropped 4 of 5 triangles"), 1);

    auto& empty = world.Object("Flat").AddComponent<MeshCollider>();
    // Its only triangle has no area, so no shape remains. Lying at x = 20 to 22 keeps it clear of
    // 'Bridge', which ends at x = 10 and could otherwise be hit.
    empty.SetMesh({{20, 0, 0}, {21, 0, 0}, {22, 0, 0}}, {0, 1, 2});
    EXPECT_FALSE(Physics::Raycast({21, 5, 0}, {0, -1, 0}));
    EXPECT_FALSE(empty.hasShape());
    EXPECT_EQ(WarningsWith("'Flat' has no usable triangle"), 1);
}

TEST_F(QueryTest, TerrainWithTheWrongNumberOfHeightsHasNoGround) {
    auto& t = world.Object("Tile").AddComponent<TerrainCollider>();
    t.SetHeights(std::vector<float>(100, 1.0f), 11, 10, 10);   // 11² is 121
    EXPECT_FALSE(Physics::Raycast({5, 5, 5}, {0, -1, 0}));
    EXPECT_EQ(WarningsWith("terrain of 'Tile' has 100 heights for resolution 11"), 1);
    // The same component recovers once the count fits; the refused call leaves nothing that blocks
    // a later one.
    t.SetHeights(std::vector<float>(121, 1.0f), 11, 10, 10);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 5, 5}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
}

}  // namespace

// A wheel-length ray onto a road slab kilometres wide: the default ray test against a box
// that size loses the hit to rounding, the exact one keeps it.
TEST_F(QueryTest, ShortRaysHitAVeryLargeSlab) {
    Box("Slab", {0, -0.5f, 0}, {6000, 1, 6000});
    // The origins lie 0.3 to 0.8 m above the top at y = 0, within the 1 m ray, so each distance
    // equals the origin's height. The last one is 100 m in from two edges of the slab.
    for (Vec3 origin : {Vec3{0, 0.5f, 0}, Vec3{1234.5f, 0.3f, -987.25f}, Vec3{-2900, 0.8f, 2900}}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(origin, {0, -1, 0}, 1.0f, hit)) << origin.x << ", " << origin.z;
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_NEAR(hit.distance, origin.y, 1e-3f);
    }
}
