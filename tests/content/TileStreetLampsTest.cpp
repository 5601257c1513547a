// The tiles' street lamps for the day-night cycle: each real lamp post loses its own light,
// its head is marked for the driving scene's lights, and the lenses of the tile come as one
// mesh under the posts' glow material.
#include "content/tiles/TileStreetLamps.h"

#include "ambience/LampuJalan.h"
#include "content/common/Assets.h"
#include "content/props/Props.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "support/World.h"

#include <gtest/gtest.h>

using engine::GameObject;
using engine::Vec3;

TEST(TileStreetLamps, PostsLoseTheirLightsAndShareOneLitLensMesh) {
    test::World world;
    world::Assets assets{world.dataDir() / "resources"};
    world::Props props{assets};
    GameObject& city = world.Object("Kota");
    GameObject& street = world.Object("Lampu Jalan", {}, &city.transform());
    props.StreetLamp(street, {100, 0, 0}, 0);
    props.StreetLamp(street, {-100, 0, 50}, 180);
    GameObject& other = world.Object("Lain");
    auto& notALamp = world.Object("Lampu", {}, &other.transform()).AddComponent<engine::Light>();

    GameObject* lenses = world::MarkStreetLamps(assets, 3, {&city, &other});
    ASSERT_NE(lenses, nullptr);
    EXPECT_EQ(LampuJalan::all().size(), 2u);   // live heads are there for the street lights
    int heads = 0;
    for (engine::Light* l : city.GetComponentsInChildren<engine::Light>(true)) {
        EXPECT_FALSE(l->enabled());
        EXPECT_NE(l->gameObject().GetComponent<LampuJalan>(), nullptr);
        ++heads;
    }
    EXPECT_EQ(heads, 2);
    EXPECT_TRUE(notALamp.enabled()) << "a \"Lampu\" that is not a street lamp's head keeps its light";

    const auto* r = lenses->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->sharedMaterials.size(), 1u);
    EXPECT_EQ(r->sharedMaterials[0], props.GlowMaterial());
    // Both lenses, each under its own head (the second post turned to face the other way).
    const engine::Bounds& b = r->mesh->bounds();
    EXPECT_TRUE(b.Contains({100, 8.82f, 2.3f}));
    EXPECT_TRUE(b.Contains({-100, 8.82f, 47.7f}));
    EXPECT_LT(b.size().y, 0.5f);

    GameObject& empty = world.Object("Sawah");
    EXPECT_EQ(world::MarkStreetLamps(assets, 3, {&empty}), nullptr);
}
