// The world's props as the tile builder and the later systems rely on them: building heights
// that match their meshes, meshes that sit on their origin inside their footprint, textures
// that point into the façade atlas, the named objects signals and crossings are driven by,
// and colliders where vehicles meet them.
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/props/Facades.h"
#include "content/props/Props.h"
#include "engine/animation/AnimationController.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include "support/Offscreen.h"

#include "PictureStage.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using world::BuildingStyle;
using world::TreeKind;

namespace {

// One building case for the tests below, with name doubling as trace label, mesh name and sheet
// caption. The contact sheet also reads the first letter: names starting with b, w or l are drawn
// with two seeds and the others with three, so renaming an entry can change the number of
// pictures.
struct Footprint {
    BuildingStyle style;
    const char* name;
    // Width runs along x and depth along z, both centred on the building's origin; the bounds
    // check halves them to get the allowed reach on either side.
    float width, depth;
};

// Sizes the tile builder asks for, small and large, per style.
constexpr Footprint kFootprints[] = {
    {BuildingStyle::Shophouse, "shophouse", 5, 14},   {BuildingStyle::Shophouse, "wide shophouse", 8, 20},
    {BuildingStyle::House, "house", 8, 9},             {BuildingStyle::House, "long house", 12, 8},
    {BuildingStyle::Block, "block", 18, 16},           {BuildingStyle::Block, "big block", 36, 30},
    {BuildingStyle::Warehouse, "warehouse", 24, 16},   {BuildingStyle::Warehouse, "big warehouse", 40, 28},
    {BuildingStyle::Mosque, "mosque", 14, 18},         {BuildingStyle::Mosque, "big mosque", 28, 30},
    {BuildingStyle::Temple, "temple", 14, 14},         {BuildingStyle::Temple, "big temple", 24, 22},
};
// Shared by the building, style and tree tests. With the twelve footprints above it makes 72
// buildings in the height test alone, so a new seed costs a full pass through every one of these
// loops.
constexpr std::uint32_t kSeeds[] = {1, 2, 3, 17, 404, 90001};

// Starts from an empty builder on every call, so two calls with equal arguments depend on nothing
// but the footprint and the seed. The determinism test needs this when it compares two separate
// builds. The caller owns the mesh.
std::unique_ptr<engine::Mesh> Building(const Footprint& f, std::uint32_t seed) {
    world::MeshBuilder b;
    world::BuildingMesh(b, f.style, f.width, f.depth, seed);
    return b.Finish(f.name);
}

// Every textured triangle must take its picture from inside one cell of the atlas; every
// other one samples the white patch, so its vertex colour shows unchanged.
::testing::AssertionResult SamplesTheAtlasCleanly(const engine::Mesh& m) {
    using world::props::FacadeCell;
    const engine::Vec2 plain = world::props::PlainUv();
    // Walks the index list three at a time. An empty list never enters the loop and so counts as a
    // success, which means the callers need their own checks that a mesh has any shape at all.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        engine::Vec2 uv[3];
        // Set only while all three corners lie on the plain point. A triangle with one plain
        // corner and two in a picture is not excused: its texture coordinates would sweep across
        // the atlas between them, so it still has to fit in one cell.
        bool allPlain = true;
        for (int k = 0; k < 3; ++k) {
            uv[k] = m.uvs[m.indices[t + static_cast<std::size_t>(k)]];
            allPlain = allPlain && glm::length(uv[k] - plain) < 1e-6f;
        }
        if (allPlain) continue;
        bool inOne = false;
        // Tries the cells in turn until one holds all three corners. Corners in two neighbouring
        // cells fail even though each is a valid place in the atlas, because the surface between
        // them would show parts of both pictures.
        for (int c = 0; c < static_cast<int>(FacadeCell::Count) && !inOne; ++c) {
            const auto r = world::props::WholeCell(static_cast<FacadeCell>(c));
            inOne = std::all_of(std::begin(uv), std::end(uv), [&](engine::Vec2 p) {
                // The small slack lets corners lie exactly on a cell's border, where rounding may
                // put them a hair outside.
                return p.x >= r.min.x - 1e-5f && p.x <= r.max.x + 1e-5f && p.y >= r.min.y - 1e-5f && p.y <= r.max.y + 1e-5f;
            });
        }
        if (!inOne) {
            // Dividing the index offset by three gives the triangle's number: offset 12 is
            // triangle 4. Only the first corner is printed, which is enough to find the place in
            // the atlas.
            return ::testing::AssertionFailure() << "triangle " << t / 3 << " samples (" << uv[0].x << ", " << uv[0].y << ") … outside any one atlas cell";
        }
    }
    return ::testing::AssertionSuccess();
}

// A headless world with the props' asset writer on its data folder.
struct PropWorld {
    // The order of these members matters. They are initialised from top to bottom, and assets asks
    // the world for its data folder while props is built on assets. Destruction runs the other
    // way, so props goes before assets and both go before the world.
    test::World world;
    world::Assets assets{world.dataDir() / "resources"};
    world::Props props{assets};
    GameObject& root = world.Object("Tile");
};

// Takes the part's world position back into the prop's own frame. Checks made with it hold for any
// place and yaw the prop was given, and through any depth of children between the two.
Vec3 LocalOf(const GameObject& prop, const GameObject& part) { return prop.transform().InverseTransformPoint(part.transform().position()); }

}  // namespace

TEST(Props, BuildingHeightMatchesTheMeshAndTheMeshStaysInItsFootprint) {
    for (const Footprint& f : kFootprints) {
        for (std::uint32_t seed : kSeeds) {
            SCOPED_TRACE(std::string(f.name) + " seed " + std::to_string(seed));
            const auto m = Building(f, seed);
            const engine::Bounds& bounds = m->bounds();
            const Vec3 lo = bounds.min(), hi = bounds.max();
            EXPECT_NEAR(hi.y, world::BuildingHeight(f.style, f.width, f.depth, seed), 0.01f);
            EXPECT_NEAR(lo.y, 0.0f, 0.01f) << "stands on its origin";
            // The footprint is centred on the origin, so a 5 by 14 shophouse may reach 2.5 to
            // either side in x and 7 in z, plus a centimetre for rounding. Anything further would
            // stick into the neighbouring plot.
            EXPECT_GE(lo.x, -f.width * 0.5f - 0.01f);
            EXPECT_LE(hi.x, f.width * 0.5f + 0.01f);
            EXPECT_GE(lo.z, -f.depth * 0.5f - 0.01f);
            EXPECT_LE(hi.z, f.depth * 0.5f + 0.01f);
            // A tile holds a few hundred of them.
            EXPECT_LT(m->triangleCount(), 700u);
            EXPECT_TRUE(SamplesTheAtlasCleanly(*m));
        }
    }
}

TEST(Props, StylesKeepTheirCharacter) {
    // Blocks rise 5–14 storeys; shophouses two or three; houses one; the mosque's minaret
    // and the temple's gate stand over a house.
    for (std::uint32_t seed : kSeeds) {
        SCOPED_TRACE(seed);
        const float block = world::BuildingHeight(BuildingStyle::Block, 20, 20, seed);
        // The lowest block allowed: five storeys are a 4.5 ground part, four more at 3.2 and 2.6
        // on top, together 19.9. The limit is a centimetre less.
        EXPECT_GE(block, 4.5f + 3.2f * 4 + 2.6f - 0.01f);
        // The highest block allowed: fourteen storeys give thirteen above the ground part, at up
        // to 3.5 each, so 4.5 + 45.5 + 2.6 = 52.6. Changing the storey heights in the building
        // code means changing both limits here.
        EXPECT_LE(block, 4.5f + 3.5f * 13 + 2.6f + 0.01f);
        EXPECT_GT(world::BuildingHeight(BuildingStyle::Shophouse, 5, 14, seed), 7.0f);
        EXPECT_LT(world::BuildingHeight(BuildingStyle::House, 8, 9, seed), 8.0f);
        EXPECT_GT(world::BuildingHeight(BuildingStyle::Mosque, 16, 18, seed), 14.0f);
        EXPECT_GT(world::BuildingHeight(BuildingStyle::Temple, 14, 14, seed), 6.0f);
    }
    // Over a row of seeds the block heights spread out; a street of equal towers would be
    // the tell-tale of a seed that is not used.
    float lowest = 1e9f, highest = 0;
    // Style and footprint stay fixed over the forty seeds, so a difference between two heights can
    // come only from the seed.
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        const float h = world::BuildingHeight(BuildingStyle::Block, 20, 20, seed);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    // The limits above leave 32.7 between the lowest and the highest block, so the forty seeds
    // must cover nearly half of that range to pass.
    EXPECT_GT(highest - lowest, 15.0f);
}

TEST(Props, SameSeedGivesTheSameBytesAndOtherSeedsDiffer) {
    const auto same = [](const engine::Mesh& a, const engine::Mesh& b) {
        // Floats are compared exactly, without a tolerance, since the promise is identical data
        // and not merely a similar shape. The colours go through the form of std::equal that takes
        // both ends of both ranges, so lists of different length compare unequal instead of being
        // read past their end.
        return a.positions == b.positions && a.normals == b.normals && a.uvs == b.uvs && a.indices == b.indices &&
               std::equal(a.colors.begin(), a.colors.end(), b.colors.begin(), b.colors.end());
    };
    for (const Footprint& f : kFootprints) {
        SCOPED_TRACE(f.name);
        EXPECT_TRUE(same(*Building(f, 77), *Building(f, 77)));
        // Neighbouring seeds are the hard case: a generator that drops the low bits of its seed
        // would give 77 and 78 the same building.
        EXPECT_FALSE(same(*Building(f, 77), *Building(f, 78)));
    }
    // These builders take different arguments, such as a kind and scale, two sides or a length.
    // Wrapping each in a function of builder and seed fixes the rest, so one loop can test them
    // all.
    const std::function<void(world::MeshBuilder&, std::uint32_t)> flat[] = {
        [](world::MeshBuilder& b, std::uint32_t s) { world::TreeMesh(b, TreeKind::Palm, 1, s); },
        [](world::MeshBuilder& b, std::uint32_t s) { world::TreeMesh(b, TreeKind::Broadleaf, 1, s); },
        [](world::MeshBuilder& b, std::uint32_t s) { world::TreeMesh(b, TreeKind::Shrub, 1, s); },
        [](world::MeshBuilder& b, std::uint32_t s) { world::RiceFieldMesh(b, 60, 40, s); },
        [](world::MeshBuilder& b, std::uint32_t s) { world::StallsMesh(b, 15, s); },
    };
    // Each shape is built three times in separate builders, with seeds 5, 5 and 6. The first two
    // must match and the third must differ.
    for (const auto& make : flat) {
        world::MeshBuilder a, b, c;
        make(a, 5);
        make(b, 5);
        make(c, 6);
        const auto ma = a.Finish("a"), mb = b.Finish("b"), mc = c.Finish("c");
        EXPECT_TRUE(same(*ma, *mb));
        EXPECT_FALSE(same(*ma, *mc));
    }
    // The atlas takes no seed, so two independent paintings must agree pixel for pixel.
    EXPECT_EQ(world::props::MakeFacadeAtlas()->pixels(), world::props::MakeFacadeAtlas()->pixels());
}

TEST(Props, TreesFieldsAndStallsSitOnTheGroundAtTheirSize) {
    const struct {
        const char* name;
        std::function<void(world::MeshBuilder&, std::uint32_t)> make;
        float minTop, maxTop, halfX, halfZ;   // m; half sizes 0: not checked
        std::size_t triangles;
    } cases[] = {
        {"palm", [](world::MeshBuilder& b, std::uint32_t s) { world::TreeMesh(b, TreeKind::Palm, 1, s); }, 7.5f, 13.0f, 7.5f, 7.5f, 300},
        {"broadleaf", [](world::MeshBuilder& b, std::uint32_t s) { world::TreeMesh(b, TreeKind::Broadleaf, 1, s); }, 5.5f, 9.5f, 5, 5, 300},
        {"shrub", [](world::MeshBuilder& b, std::uint32_t s) { world::TreeMesh(b, TreeKind::Shrub, 1, s); }, 0.8f, 2.0f, 2, 2, 300},
        {"big palm", [](world::MeshBuilder& b, std::uint32_t s) { world::TreeMesh(b, TreeKind::Palm, 1.5f, s); }, 11.0f, 19.5f, 11.25f, 11.25f, 300},
        {"rice field", [](world::MeshBuilder& b, std::uint32_t s) { world::RiceFieldMesh(b, 80, 50, s); }, 0.2f, 3.5f, 40, 25, 600},
        {"stalls", [](world::MeshBuilder& b, std::uint32_t s) { world::StallsMesh(b, 12, s); }, 2.5f, 3.0f, 6, 1.5f, 600},
    };
    for (const auto& c : cases) {
        for (std::uint32_t seed : kSeeds) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            world::MeshBuilder b;
            c.make(b, seed);
            const auto m = b.Finish(c.name);
            EXPECT_NEAR(m->bounds().min().y, 0.0f, 0.05f);
            EXPECT_GE(m->bounds().max().y, c.minTop);
            EXPECT_LE(m->bounds().max().y, c.maxTop);
            // Takes the farther of the two reaches from the origin, not half the total width, so a
            // mesh that is off centre fails too. One running from -1 to 6 is only 7 wide but
            // reaches 6, too far for a half size of 5.
            EXPECT_LE(std::max(-m->bounds().min().x, m->bounds().max().x), c.halfX + 0.01f);
            EXPECT_LE(std::max(-m->bounds().min().z, m->bounds().max().z), c.halfZ + 0.01f);
            EXPECT_LT(m->triangleCount(), c.triangles);
            EXPECT_TRUE(SamplesTheAtlasCleanly(*m));
        }
    }
}

TEST(Props, AtlasCellsLieInsideThePictureWithoutOverlapping) {
    using world::props::FacadeCell;
    using world::props::Layout;
    const int count = static_cast<int>(FacadeCell::Count);
    for (int a = 0; a < count; ++a) {
        const auto& p = Layout(static_cast<FacadeCell>(a));
        SCOPED_TRACE(a);
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + p.width, world::props::kAtlasSize);
        EXPECT_LE(p.y + p.height, world::props::kAtlasSize);
        EXPECT_EQ(p.width % p.columns, 0) << "grid cells of whole pixels";
        EXPECT_EQ(p.height % p.rows, 0);
        // Starting at a + 1 compares each pair of cells once and never a cell with itself.
        for (int b = a + 1; b < count; ++b) {
            const auto& q = Layout(static_cast<FacadeCell>(b));
            // Two rectangles are apart as soon as one axis separates them. Sharing an edge is
            // allowed: a cell at x 0 with width 64 and another at x 64 satisfy 64 <= 64, since the
            // right edge is not part of the cell.
            const bool apart = p.x + p.width <= q.x || q.x + q.width <= p.x || p.y + p.height <= q.y || q.y + q.height <= p.y;
            EXPECT_TRUE(apart) << "cells " << a << " and " << b << " overlap";
        }
    }
    // The white patch really is white, so plain faces show their vertex colour.
    const auto atlas = world::props::MakeFacadeAtlas();
    const auto& white = Layout(FacadeCell::White);
    // Looks at a grid of points seven pixels apart, starting in the patch's corner. The inner
    // check is an ASSERT, so a wrongly painted patch gives one failure and not one for every
    // point.
    for (int y = white.y; y < white.y + white.height; y += 7) {
        for (int x = white.x; x < white.x + white.width; x += 7) ASSERT_EQ(atlas->GetPixel(x, y), engine::Color::White());
    }
}

TEST(Props, StreetLampAndSignalHaveTheirNamedPartsAndColliders) {
    PropWorld w;
    GameObject& lamp = w.props.StreetLamp(w.root, {10, 0, 0}, 90);
    engine::Transform* light = lamp.transform().Find("Lampu");
    ASSERT_NE(light, nullptr);
    auto* l = light->gameObject().GetComponent<engine::Light>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->type, engine::LightType::Point);
    EXPECT_FLOAT_EQ(l->range, 20.0f);
    // The head leans out over the road: +z in the lamp's frame, +x once turned 90°.
    EXPECT_GT(LocalOf(lamp, light->gameObject()).z, 1.5f);
    // Follows from the turn: the lamp stands at x = 10 and its light hangs more than 1.5 along the
    // lamp's +z, which a yaw of 90° turns into world +x, so the light is beyond 11.5. A turn in
    // the wrong direction would put it below 8.5.
    EXPECT_GT(light->position().x, 11.5f);
    EXPECT_GT(light->position().y, 8.0f);
    EXPECT_NE(lamp.GetComponent<engine::BoxCollider>(), nullptr);

    GameObject& signal = w.props.TrafficLight(w.root, {0, 0, 0}, 0);
    EXPECT_NE(signal.GetComponent<engine::BoxCollider>(), nullptr) << "a collider on the pole";
    // Filled in the order red, amber, green, and addressed by index from here on. The number
    // passed to LensMaterial below uses the same order, with 0 for red.
    std::vector<engine::MeshRenderer*> lenses;
    for (const char* name : {"Merah", "Kuning", "Hijau"}) {
        SCOPED_TRACE(name);
        engine::Transform* lens = signal.transform().Find(name);
        ASSERT_NE(lens, nullptr);
        auto* r = lens->gameObject().GetComponent<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->sharedMaterial(), nullptr);
        EXPECT_GT(LocalOf(signal, lens->gameObject()).z, 0.25f) << "in front of the head, toward +z";
        lenses.push_back(r);
    }
    EXPECT_GT(lenses[0]->transform().localPosition().y, lenses[1]->transform().localPosition().y) << "red above amber";
    EXPECT_GT(lenses[1]->transform().localPosition().y, lenses[2]->transform().localPosition().y) << "amber above green";
    EXPECT_GT(lenses[0]->sharedMaterial()->GetColor("_EmissionColor").r, 0.8f);
    EXPECT_GT(lenses[2]->sharedMaterial()->GetColor("_EmissionColor").g, 0.8f);
    // The amber lens was still found by name above, so it must exist as a child and merely be
    // switched off.
    EXPECT_FALSE(lenses[1]->gameObject().activeSelf()) << "amber is not part of the cycle";
    // A lens can take its own material without touching its neighbours'.
    lenses[0]->material().setColor({0.2f, 0, 0, 1});
    // After material() was used to recolour it, the first lens draws with something other than the
    // common red material. Had the colour been set through sharedMaterial(), every signal using
    // that material would have changed.
    EXPECT_NE(lenses[0]->drawMaterial(0), w.props.LensMaterial(0));
    // The lens was set to a red of 0.2, so a shared red still above 0.9 proves that the change
    // stayed with that one renderer.
    EXPECT_GT(w.props.LensMaterial(0)->color().r, 0.9f);
    // Shared meshes are made once per build.
    GameObject& second = w.props.StreetLamp(w.root, {30, 0, 0}, 90);
    EXPECT_EQ(second.GetComponent<engine::MeshRenderer>()->mesh, lamp.GetComponent<engine::MeshRenderer>()->mesh);
}

TEST(Props, CrossingGatesLowerAndRiseAndItsSensorStopsTraffic) {
    PropWorld w;
    constexpr float kRoad = 7.0f;
    GameObject& crossing = w.props.RailwayCrossing(w.root, {0, 0, 0}, 0, kRoad);
    // The position of each child is part of the crossing's contract, not only its name: 0 the
    // rails, 1 and 2 the gates, 3 the sensor. The template test and the contact sheet below also
    // fetch children by these numbers, so a new child has to go after them.
    const auto& kids = crossing.transform().children();
    ASSERT_GE(kids.size(), 4u);
    EXPECT_EQ(kids[0]->gameObject().name(), "Rel");
    EXPECT_EQ(kids[1]->gameObject().name(), "PalangKiri");
    EXPECT_EQ(kids[2]->gameObject().name(), "PalangKanan");
    EXPECT_EQ(kids[3]->gameObject().name(), "Sensor");
    GameObject& sensor = kids[3]->gameObject();
    EXPECT_FALSE(sensor.activeSelf()) << "open while no train comes";

    // Stop markers across the approach lanes, one each side of the track.
    std::vector<float> stopZ;
    for (engine::Transform* t : sensor.transform().children()) {
        // The sensor has other children besides the stop markers, so only those carrying the tag
        // are counted. Exactly two must remain at the end.
        if (!t->gameObject().CompareTag("LampuMerah")) continue;
        auto* box = t->gameObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger());
        stopZ.push_back(t->localPosition().z);
    }
    ASSERT_EQ(stopZ.size(), 2u);
    EXPECT_LT(std::min(stopZ[0], stopZ[1]), -5.0f);
    EXPECT_GT(std::max(stopZ[0], stopZ[1]), 5.0f);

    // The bell waits on the first gate.
    auto* bell = kids[1]->gameObject().GetComponent<engine::SoundSource>();
    ASSERT_NE(bell, nullptr);
    EXPECT_TRUE(bell->loop);
    EXPECT_FALSE(bell->isPlaying());

    // The end of each boom, in the crossing's frame.
    const auto tip = [&](int child) {
        engine::Transform& pivot = *kids[static_cast<std::size_t>(child)];
        // The point lies on the boom's own x axis at 3.5 + 0.6 = 4.1 from the pivot, and goes
        // through the pivot's current rotation to the world and back into the crossing's frame.
        // Raised to the 80° the template test expects, it stands about 4.1 × sin 80° = 4.04 above
        // the pivot, which is why the checks ask for more than 4.
        return crossing.transform().InverseTransformPoint(pivot.TransformPoint({kRoad * 0.5f + 0.6f, 0, 0}));
    };
    w.world.RunFrames(2);
    for (int g : {1, 2}) EXPECT_GT(tip(g).y, 4.0f) << "raised at the start";
    for (int g : {1, 2}) kids[static_cast<std::size_t>(g)]->gameObject().GetComponent<engine::AnimationController>()->Play("KAclose");
    // The wait has to outlast the closing clip, because the checks below expect the final pose. A
    // clip made longer than 4.5 seconds would be caught halfway; the same holds for the opening
    // clip further down.
    w.world.RunSeconds(4.5);
    for (int g : {1, 2}) {
        SCOPED_TRACE(g);
        const Vec3 end = tip(g);
        EXPECT_NEAR(end.y, 1.0f, 0.1f) << "lowered across the lanes";
        EXPECT_LT(std::abs(end.x), 0.5f) << "reaching the middle of the road";
    }
    EXPECT_LT(tip(1).z, 0.0f);
    EXPECT_GT(tip(2).z, 0.0f);
    for (int g : {1, 2}) kids[static_cast<std::size_t>(g)]->gameObject().GetComponent<engine::AnimationController>()->Play("KAopen");
    w.world.RunSeconds(4.5);
    for (int g : {1, 2}) EXPECT_GT(tip(g).y, 4.0f) << "raised again";

    // A closed crossing's marker is what an AI car's ray meets on its lane.
    sensor.SetActive(true);
    // A frame is run between switching the sensor on and casting the ray, as the other ray tests
    // here do after placing their props.
    w.world.RunFrames(1);
    engine::RaycastHit hit;
    // Starts 25 before the track in the middle of one lane: half of the 7 wide road is 3.5, and
    // half of that is 1.75. The gates have been raised again by now, and the marker is a trigger,
    // so the ray has to report triggers as well as solid colliders.
    ASSERT_TRUE(engine::Physics::Raycast({-1.75f, 0.8f, -25}, {0, 0, 1}, 30, hit));
    EXPECT_TRUE(hit.collider->gameObject().CompareTag("LampuMerah"));
    EXPECT_NEAR(hit.point.z, -7.25f, 0.3f);
}

TEST(Props, RailsRunFromEndToEnd) {
    PropWorld w;
    const Vec3 from{100, 0, 50}, to{160, 3, 110};   // 84.9 m, rising 3 m
    GameObject& rails = w.props.Rails(w.root, from, to);
    const auto& pieces = rails.transform().children();
    ASSERT_EQ(pieces.size(), 4u);
    engine::Transform& last = *pieces.back();
    const auto* r = last.gameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    // Each piece starts at its own origin and runs along its local +z, so the far end of the
    // mesh's bounds is the piece's length. The last piece is measured because it takes up whatever
    // the whole pieces leave over.
    const float lastLength = r->mesh->bounds().max().z;
    // Carrying that end into the world checks length, heading and climb together: a piece laid
    // flat would miss the target's height.
    EXPECT_NEAR(glm::length(last.TransformPoint({0, 0, lastLength}) - to), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(pieces.front()->position() - from), 0.0f, 1e-3f);
    // Whole pieces share one mesh.
    EXPECT_EQ(pieces[0]->gameObject().GetComponent<engine::MeshRenderer>()->mesh,
              pieces[2]->gameObject().GetComponent<engine::MeshRenderer>()->mesh);
}

TEST(Props, VehiclesMeetTheSolidParts) {
    PropWorld w;
    // The props stand at least 100 apart along x, so a ray aimed at one cannot meet another. The
    // harbour alone is raised, to show that its deck follows the height it is given.
    w.props.Harbour(w.root, {0, 5, 0}, 0);
    w.props.Barrier(w.root, {200, 0, 0}, 0);
    w.props.PetrolStation(w.root, {400, 0, 0}, 0);
    w.props.BusStop(w.root, {600, 0, 0}, 0);
    w.props.Sign(w.root, {700, 0, 0}, 0);
    w.world.RunFrames(1);
    engine::RaycastHit hit;
    // Casts from 20 above the given point to 20 below it and returns the height of the first hit.
    // A miss returns -1e9, which fails every lower limit by itself. The result also stays in the
    // shared hit until the next cast overwrites it.
    const auto down = [&](Vec3 at) { return engine::Physics::Raycast(at + Vec3(0, 20, 0), {0, -1, 0}, 40, hit) ? hit.point.y : -1e9f; };
    // The quay's deck carries vehicles at the road's height, and the ramp slopes on into the sea.
    EXPECT_NEAR(down({10, 0, 20}), 5.0f, 0.02f);
    EXPECT_NEAR(down({0, 0, 30.5f}), 5.0f, 0.1f);
    // The ramp drops 1.45 over the 13 from z = 30.5 to here. Halfway, at 37, that makes about 0.7,
    // so the next check asks for at least half a metre and would catch a deck that stays level and
    // then falls off.
    EXPECT_NEAR(down({0, 0, 43.5f}), 5.0f - 1.45f, 0.1f);
    EXPECT_LT(down({0, 0, 37}), 5.0f - 0.5f);
    // The barrier closes the whole road width.
    for (float x : {-9.5f, 0.0f, 9.5f}) {
        SCOPED_TRACE(x);
        ASSERT_TRUE(engine::Physics::Raycast({200 + x, 0.5f, 20}, {0, 0, -1}, 40, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Barrier");
        // The ray comes from +z, so it meets the face turned that way, slightly in front of the
        // barrier's origin.
        EXPECT_NEAR(hit.point.z, 0.3f, 0.2f);
    }
    // Petrol station: the kiosk and the pumps stop a car; the lanes beside the pumps are free.
    EXPECT_GT(down({400 - 8, 0, 4}), 3.0f) << "kiosk";
    EXPECT_GT(down({400 - 3.5f, 0, 12.5f}), 2.0f) << "pump island";
    // Only the miss value of -1e9 lies below this limit. There is no ground in this world, so any
    // hit at all in the lane, however low, fails the check.
    EXPECT_LT(down({400 - 1.0f, 0, 12.5f}), -1e8f) << "the lane between the islands is open";
    EXPECT_GT(down({600, 0, -0.9f}), 2.0f) << "bus shelter";
    EXPECT_GT(down({700, 0, 0.04f}), 3.0f) << "sign";
    // Their meshes draw with the building material too: pictures only from inside the atlas.
    for (auto* r : w.root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        SCOPED_TRACE(r->gameObject().name());
        EXPECT_TRUE(SamplesTheAtlasCleanly(*r->mesh));
        // Mesh bounds are in the mesh's own frame, so the harbour's placement at height 5 does not
        // enter here. Its walls go 6 below the deck to stand in the sea, while the other props end
        // at their origin.
        EXPECT_NEAR(r->mesh->bounds().min().y, r->gameObject().name() == "Harbour" ? -6.0f : 0.0f, 0.01f);
    }
}

TEST(Props, CrossingKeepsItsLayoutThroughATemplateFile) {
    PropWorld w;
    GameObject& holder = w.world.Object("Crossing Holder");
    w.props.RailwayCrossing(holder, {0, 0, 0}, 0, 10);
    GameObject* back = w.assets.Template("Test/Crossing", holder);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(w.assets.ok());
    engine::Transform* crossing = back->transform().Find("RailwayCrossing");
    ASSERT_NE(crossing, nullptr);
    ASSERT_GE(crossing->childCount(), 4);
    EXPECT_EQ(crossing->GetChild(1)->gameObject().name(), "PalangKiri");
    EXPECT_EQ(crossing->GetChild(3)->gameObject().name(), "Sensor");
    EXPECT_FALSE(crossing->GetChild(3)->gameObject().activeSelf());
    for (int g : {1, 2}) {
        auto* anim = crossing->GetChild(g)->gameObject().GetComponent<engine::AnimationController>();
        ASSERT_NE(anim, nullptr);
        ASSERT_EQ(anim->states.size(), 2u);
        EXPECT_EQ(anim->states[0].name, "KAclose");
        EXPECT_EQ(anim->states[1].name, "KAopen");
        EXPECT_NEAR(crossing->GetChild(g)->localEulerAngles().z, 80.0f, 0.1f);
    }
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(test::ErrorLines().empty()) << test::ErrorLines().front();
}

// Every prop, several seeds of each building, rendered one by one offscreen into a contact
// sheet (<build>/props-contact-sheet.png) for people to look over; each must show up.
TEST(Props, ContactSheetShowsEveryProp) {
    constexpr int kTile = 320, kTileH = 240, kColumns = 6;
    PropWorld w;
    test::OffscreenGl gl(kTile, kTileH);
    if (!gl) GTEST_SKIP() << "no offscreen GL context: " << gl.whyNot;
    engine::RenderSettings::ambientColor = {0.42f, 0.44f, 0.48f, 1};

    const test::PictureStage stage(w.world, 400, engine::Color::Bytes(118, 132, 100), {50, -150, 0}, 1.05f);

    // A caption and a function that builds the prop under a given parent. Nothing is built until
    // the picture loop calls place, so only one prop stands on the stage at a time.
    struct Shot {
        std::string name;
        std::function<GameObject&(GameObject& parent)> place;
    };
    std::vector<Shot> shots;
    // Renderers hold plain pointers to their meshes, so the meshes are kept here until the test
    // ends. Growth of the vector moves the owning pointers, not the meshes, so earlier renderers
    // stay valid.
    std::vector<std::unique_ptr<engine::Mesh>> meshes;
    const auto meshProp = [&](std::string name, std::function<void(world::MeshBuilder&)> make) {
        // The make function is captured by copy because it is a parameter of meshProp and is gone
        // by the time the shot is taken. The world and the mesh list are captured by reference, as
        // they last until the end of the test.
        shots.push_back({std::move(name), [&, make](GameObject& parent) -> GameObject& {
                             world::MeshBuilder b;
                             make(b);
                             meshes.push_back(b.Finish("shot"));
                             GameObject& o = engine::GameObject::Create("Shot", &parent.transform());
                             auto& r = o.AddComponent<engine::MeshRenderer>();
                             r.mesh = meshes.back().get();
                             r.setSharedMaterial(w.props.BuildingMaterial());
                             return o;
                         }});
    };
    for (const Footprint& f : kFootprints) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            if (f.name[0] == 'b' || f.name[0] == 'w' || f.name[0] == 'l') {
                if (seed == 3) continue;   // the large variants: two seeds each
            }
            meshProp(std::string(f.name) + " " + std::to_string(seed),
                     [f, seed](world::MeshBuilder& b) { world::BuildingMesh(b, f.style, f.width, f.depth, seed); });
        }
    }
    for (TreeKind kind : {TreeKind::Palm, TreeKind::Broadleaf, TreeKind::Shrub}) {
        for (std::uint32_t seed : {1u, 2u}) {
            meshProp("tree " + std::to_string(static_cast<int>(kind)) + " " + std::to_string(seed), [kind, seed](world::MeshBuilder& b) {
                for (int k = 0; k < 3; ++k) {
                    // Puts three trees in one picture, at x = -6, 0 and 6, with the middle one 3
                    // nearer the front so they overlap less.
                    auto at = b.Transformed(world::Translate({(static_cast<float>(k) - 1) * 6.0f, 0, static_cast<float>(k % 2) * 3.0f}));
                    // Seed 1 gives trees 10, 11 and 12, seed 2 gives 20, 21 and 22, so no tree
                    // appears twice.
                    world::TreeMesh(b, kind, 1, seed * 10 + static_cast<std::uint32_t>(k));
                }
            });
        }
    }
    meshProp("rice field", [](world::MeshBuilder& b) { world::RiceFieldMesh(b, 60, 40, 3); });
    meshProp("stalls", [](world::MeshBuilder& b) { world::StallsMesh(b, 12, 4); });
    shots.push_back({"street lamp", [&](GameObject& p) -> GameObject& { return w.props.StreetLamp(p, {}, 0); }});
    shots.push_back({"traffic light", [&](GameObject& p) -> GameObject& { return w.props.TrafficLight(p, {}, 0); }});
    shots.push_back({"petrol station", [&](GameObject& p) -> GameObject& { return w.props.PetrolStation(p, {}, 0); }});
    shots.push_back({"bus stop", [&](GameObject& p) -> GameObject& { return w.props.BusStop(p, {}, 0); }});
    shots.push_back({"sign", [&](GameObject& p) -> GameObject& { return w.props.Sign(p, {}, 0); }});
    shots.push_back({"crossing", [&](GameObject& p) -> GameObject& {
                         // Only the crossing is returned, so the camera frames it alone while the
                         // added rails run on out of the picture. They hang under the same holder
                         // and therefore disappear with the crossing for the empty view.
                         GameObject& c = w.props.RailwayCrossing(p, {}, 0, 7);
                         w.props.Rails(p, {7.5f, 0, 0}, {40, 0, 0});
                         w.props.Rails(p, {-7.5f, 0, 0}, {-40, 0, 0});
                         c.transform().GetChild(3)->gameObject().SetActive(true);   // lamps lit
                         return c;
                     }});
    shots.push_back({"harbour", [&](GameObject& p) -> GameObject& { return w.props.Harbour(p, {}, 0); }});
    shots.push_back({"barrier", [&](GameObject& p) -> GameObject& { return w.props.Barrier(p, {}, 0); }});

    // Rounds up so that a part-filled last row still gets its space: 44 shots in six columns need
    // (44 + 5) / 6 = 8 rows.
    const int rows = static_cast<int>((shots.size() + kColumns - 1) / kColumns);
    const int sheetW = kColumns * kTile, sheetH = rows * kTileH;
    // Filled with a dark value first, which is what remains visible in the places of the last row
    // that have no shot.
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(sheetW) * static_cast<std::size_t>(sheetH) * 4, 30);
    const engine::Color clear{0.62f, 0.76f, 0.9f, 1};
    for (std::size_t n = 0; n < shots.size(); ++n) {
        SCOPED_TRACE(shots[n].name);
        GameObject& holder = w.world.Object("Holder");
        GameObject& prop = shots[n].place(holder);
        // Frame the prop's renderers from the front right, a little above.
        Vec3 lo{1e9f}, hi{-1e9f};
        for (auto* r : prop.GetComponentsInChildren<engine::MeshRenderer>(true)) {
            lo = glm::min(lo, r->worldBounds().min());
            hi = glm::max(hi, r->worldBounds().max());
        }
        // The box starts inside out, from 1e9 down to -1e9, and is turned right by the first
        // renderer. A prop without any renderer leaves it inside out and stops here, before the
        // camera is placed by meaningless numbers.
        ASSERT_LT(lo.x, hi.x) << "nothing to draw";
        const Vec3 centre = (lo + hi) * 0.5f;
        const float radius = glm::length(hi - lo) * 0.5f;
        GameObject& eye = w.world.Object("Camera");
        // Far enough that the bounding sphere fits the 40° view, from about a driver's angle.
        eye.transform().setPosition(centre + glm::normalize(Vec3(0.6f, 0.3f, 1.0f)) * (radius * 2.5f + 1.0f));
        eye.transform().LookAt(centre);
        auto& cam = eye.AddComponent<engine::Camera>();
        cam.clearMode = engine::CameraClear::Color;
        cam.backgroundColor = clear;
        cam.fieldOfView = 40;
        cam.farClip = 2000;
        // The same view without the prop, to tell what the prop itself drew.
        holder.SetActive(false);
        // A frame must run after each change of the holder, or the capture would still show the
        // previous state. Both captures share the same camera and light, so they differ only
        // through the prop.
        w.world.RunFrames(1);
        const auto empty = gl.renderer->CaptureFrame();
        holder.SetActive(true);
        w.world.RunFrames(1);
        const auto frame = gl.renderer->CaptureFrame();
        int drawn = 0, magenta = 0;
        for (int y = 0; y < kTileH; ++y) {
            for (int x = 0; x < kTile; ++x) {
                const engine::Color c = frame->GetPixel(x, y), e = empty->GetPixel(x, y);
                if (c.r > 0.9f && c.g < 0.1f && c.b > 0.9f) ++magenta;
                // Adds up the change in all three channels and ignores less than about 13 steps of
                // 255, so slight differences between two drawings of the same ground are not
                // counted.
                if (std::abs(c.r - e.r) + std::abs(c.g - e.g) + std::abs(c.b - e.b) > 0.05f) ++drawn;
                const std::size_t sx = static_cast<std::size_t>(n % kColumns) * kTile + static_cast<std::size_t>(x);
                // Pictures count rows from the bottom and the sheet from the top, so y is flipped
                // within its tile. Shot 8 goes to column 2, row 1, and its pixel (0, 0) lands at x
                // = 640, y = 240 + 239 = 479.
                const std::size_t sy = static_cast<std::size_t>(n / kColumns) * kTileH + static_cast<std::size_t>(kTileH - 1 - y);
                std::uint8_t* p = &sheet[(sy * static_cast<std::size_t>(sheetW) + sx) * 4];
                p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
                p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
                p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
                p[3] = 255;
            }
        }
        EXPECT_EQ(magenta, 0) << "a part drew with the missing-material colour";
        // One percent of the tile, 768 pixels of 320 by 240.
        EXPECT_GT(drawn, kTile * kTileH / 100) << "the prop hardly shows";
        std::string error;
        const std::string shot = "props-" + std::to_string(n) + ".png";
        EXPECT_TRUE(gl.renderer->Screenshot(std::filesystem::path(LINTAS_BINARY_DIR) / "screenshots" / shot, &error)) << error;
        // The camera and the holder with its prop must go at once, before the next round adds new
        // ones, or they would still be there in the next picture.
        engine::DestroyNow(&eye);
        engine::DestroyNow(&holder);
    }
    const std::string file = LINTAS_BINARY_DIR "/props-contact-sheet.png";
    EXPECT_TRUE(stbi_write_png(file.c_str(), sheetW, sheetH, 4, sheet.data(), sheetW * 4));
}
