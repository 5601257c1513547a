// Layers: names, query masks (layer 2 only when asked for) and the collision matrix for
// solid contacts and trigger zones.
#include "PhysicsFixture.h"

#include "engine/physics/Layers.h"

using namespace engine;
using physics_test::EventLog;

namespace {

// Checks that an object's layer steers both what queries return and which colliders meet. The
// query test never runs a frame, while the collision tests let a crate fall and then read its
// height or the ground's event log. The base fixture resets the physics settings around each test,
// so a pair ignored in one does not carry over to the next.
class LayerTest : public physics_test::PhysicsTest {};

TEST_F(LayerTest, NamesMapBothWaysAndBuildMasks) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::NameToLayer("Road"), -1);
    EXPECT_TRUE(Layers::SetName(8, "Road"));
    EXPECT_TRUE(Layers::SetName(9, "Traffic"));
    EXPECT_FALSE(Layers::SetName(32, "Nowhere"));
    EXPECT_EQ(Layers::NameToLayer("Road"), 8);
    EXPECT_EQ(Layers::LayerToName(9), "Traffic");
    EXPECT_EQ(Layers::LayerToName(40), "");
    // The unknown name adds no bit instead of spoiling the mask: 256 | 512 = 768.
    EXPECT_EQ(Layers::GetMask({"Road", "Traffic", "Unknown"}), (1 << 8) | (1 << 9));
}

TEST_F(LayerTest, RayMasksSelectLayersAndSkipIgnoreRaycastUnlessNamed) {
    struct Case {
        int layer;
        int mask;
        bool hit;
    };
    const Case cases[] = {
        {0, Layers::kDefaultRaycastLayers, true},
        {8, Layers::kDefaultRaycastLayers, true},
        {2, Layers::kDefaultRaycastLayers, false},
        {2, Layers::Bit(2), true},
        {2, Layers::kAllLayers, true},
        {8, Layers::Bit(8), true},
        {8, Layers::Bit(0), false},
        {8, ~Layers::Bit(8), false},
        {31, Layers::Bit(31), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.layer << " mask " << std::hex << c.mask);
        for (bool trigger : {false, true}) {
            // The fixture's world lasts for the whole test, so the last round's objects must go
            // first: an old box on another layer would sit on the same rays.
            MainLoop::Shutdown();
            auto& box = Box("Target", {0, 0, 5}, {2, 2, 2}, trigger);
            box.gameObject().setLayer(c.layer);
            // A body's collider on a child is filtered by the child's own layer.
            auto& body = Body("Body", {0, 0, -5});
            body.setUseGravity(false);
            // The body's layer always differs from the child's. In the row {8, Bit(0), false} the
            // body is on layer 0, so filtering by the body's layer would wrongly report the child.
            body.gameObject().setLayer(c.layer == 0 ? 1 : 0);
            GameObject& part = world.Object("Part", {0, 3, 0}, &body.transform());
            part.AddComponent<BoxCollider>();
            part.setLayer(c.layer);
            RaycastHit hit;
            EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, c.mask), c.hit) << "trigger " << trigger;
            EXPECT_EQ(Physics::Raycast({0, 3, 0}, {0, 0, -1}, 100, hit, c.mask), c.hit);
            EXPECT_EQ(Physics::SphereCast({0, 0, -0.5f}, 0.4f, {0, 0, 1}, 100, hit, c.mask), c.hit);
            EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 0.5f, c.mask).size(), c.hit ? 1u : 0u);
        }
    }
}

TEST_F(LayerTest, CollisionMatrixDecidesWhatMeets) {
    struct Case {
        const char* name;
        int bodyLayer, groundLayer;
        int ignoreA, ignoreB;   // -1: nothing ignored
        bool triggerGround;
        bool meets;
    };
    const Case cases[] = {
        {"default layers collide", 0, 0, -1, -1, false, true},
        {"ignored pair falls through", 8, 9, 8, 9, false, false},
        {"the matrix is symmetric", 8, 9, 9, 8, false, false},
        {"another ignored pair does not matter", 8, 9, 8, 10, false, true},
        {"a layer can ignore itself", 8, 8, 8, 8, false, false},
        {"trigger zone on an ignored layer stays silent", 8, 9, 8, 9, true, false},
        {"trigger zone on other layers reports", 8, 9, 8, 10, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainLoop::Shutdown();
        // Without this, the 8/9 pair ignored in the second row would still be ignored in the
        // fourth, where the crate must land.
        Physics::ResetSettings();
        if (c.ignoreA >= 0) Physics::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
        auto& ground = Ground(c.groundLayer);
        ground.setIsTrigger(c.triggerGround);
        auto& groundLog = ground.gameObject().AddComponent<EventLog>();
        auto& body = Body("Crate", {0, 2, 0});
        body.gameObject().setLayer(c.bodyLayer);
        world.RunSeconds(1.5);
        // The crate falls through a trigger whether or not the layers meet, so there only the log
        // can tell. On solid ground it rests near y = 0.5, while 1.5 s of free fall from y = 2
        // would take it to about -9.
        const bool metGround = c.triggerGround ? groundLog.enters > 0 : body.position().y > 0.4f;
        EXPECT_EQ(metGround, c.meets) << "crate at y = " << body.position().y;
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(c.bodyLayer, c.groundLayer), !c.meets);
    }
}

TEST_F(LayerTest, MatrixAndLayerChangesApplyToPairsAlreadyTouching) {
    Ground(9);
    auto& body = Body("Crate", {0, 0.5f, 0});
    body.gameObject().setLayer(8);
    world.RunSeconds(1.0);
    ASSERT_NEAR(body.position().y, 0.5f, 0.05f);
    // The crate already rests on the slab, so the change has to reach an existing contact. In 0.5
    // s it then falls about 1.2 m, to near y = -0.7.
    Physics::IgnoreLayerCollision(8, 9);
    world.RunSeconds(0.5);
    EXPECT_LT(body.position().y, -0.5f);

    // Back on a layer that collides: it lands again, on a new ground below.
    Box("Lower", {0, -10.5f, 0}, {40, 1, 40}).gameObject().setLayer(9);
    // Only the pair 8/9 is ignored, so layer 0 meets layer 9 with the matrix left as it is.
    body.gameObject().setLayer(0);
    world.RunSeconds(3.0);
    EXPECT_NEAR(body.position().y, -9.5f, 0.05f);
}

}  // namespace
