/*
 * Runs the small scenery components on a headless world and reads back what they did to their
 * objects: city names on signs, text plates, trees set on the ground, car liveries, random
 * pictures and tag lookups. The component tests build their own world, set public fields, and then
 * let the components act, either by running a frame or by switching a sleeping object on. Fields
 * therefore have to be filled before that moment. Settings, resources, the random seed and the
 * created scene are reached through static calls, not through the world object.
 */
#include "ambience/CityManager.h"
#include "ambience/CityNames.h"
#include "ambience/ContentManager.h"
#include "ambience/DecorRandom.h"
#include "ambience/FindTag.h"
#include "ambience/MemoriManager.h"
#include "ambience/RandomImage.h"
#include "ambience/RandomTextureAI.h"
#include "ambience/SignManager.h"
#include "ambience/SnapTree.h"
#include "core/StoreKeys.h"
#include "engine/app/Application.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextPlate.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using engine::Vec3;

// The number has to be the whole last word of the name: "Terrain Terrain 3" gives 3, while
// "Terrain 3b" gives 0 rather than 3. Zero means "no tile", so callers can't use it as a tile
// number.
TEST(CityNames, TileNumberFromTheSceneName) {
    const struct {
        const char* scene;
        int tile;
    } cases[] = {{"Terrain 1", 1}, {"Terrain 8", 8}, {"Terrain 12", 12}, {"Terrain Terrain 3", 3},
                 {"Play", 0},      {"Terrain ", 0},  {"Terrain 3b", 0},  {"", 0}};
    for (const auto& c : cases) EXPECT_EQ(CityNames::TileNumberOf(c.scene), c.tile) << c.scene;
}

// A sign at each end of tile `tile`, as the world builder makes them, and the tile's name board.
struct TileSigns {
    // Plain pointers to components on the world's objects, so a TileSigns is of use only as long
    // as the world it was made in.
    engine::TextPlate *current, *next, *before, *board1, *board2;
};
TileSigns MakeTile(test::World& world, int tile) {
    // The scene's name is the only place where the tile number goes in; neither the signs nor the
    // hall is given it. A changed name pattern here would leave them without a city.
    engine::SceneManager::CreateScene("Terrain " + std::to_string(tile));
    const auto label = [&](const char* name) { return &world.Object(name).AddComponent<engine::TextPlate>(); };
    TileSigns s{label("Current"), label("Next"), label("Before"), label("Board 1"), label("Board 2")};
    // Each sign gets only the labels of its own end, so the labels left unset are exercised on
    // every tile as well.
    auto& west = world.Add<SignManager>("Sign West");
    west.textCurrent = s.current;
    west.textBefore = s.before;
    auto& east = world.Add<SignManager>("Sign East");   // the east sign's current label is missing
    east.textNext = s.next;
    auto& hall = world.Add<CityManager>("Balai Kota");
    hall.textMeshPro1 = s.board1;
    hall.textMeshPro2 = s.board2;
    return s;
}

// No name is stored here, so the built-in names must show. Tile 4 reads city 3 (Semarang) before,
// city 4 (Solo) on itself and city 5 (Surabaya) next; a number outside the list gives an empty
// label, not a leftover one.
TEST(SignManager, TileEndsNameTheCityAndItsNeighboursFallingBackToTheJourneysNames) {
    const struct {
        int tile;
        const char *before, *current, *next;
    } fresh[] = {
        {1, "", "Jakarta", "Cirebon"},       // no city 0
        {4, "Semarang", "Solo", "Surabaya"},
        {8, "Banyuwangi", "Denpasar", ""},   // no city 9
        {9, "Denpasar", "", ""},
    };
    for (const auto& c : fresh) {
        test::World world;
        TileSigns s = MakeTile(world, c.tile);
        // The labels are filled during this frame, after MakeTile has wired them up.
        world.RunFrames(1);
        EXPECT_EQ(s.before->text, c.before) << c.tile;
        EXPECT_EQ(s.current->text, c.current) << c.tile;
        EXPECT_EQ(s.next->text, c.next) << c.tile;
        EXPECT_EQ(s.board1->text, c.current) << c.tile;
        EXPECT_EQ(s.board2->text, c.current) << c.tile;
        // Equal text alone would not show that the plate was laid out again. A named city must
        // have a width above zero and an empty name exactly none.
        EXPECT_EQ(s.current->width() > 0, c.current[0] != '\0') << c.tile;
    }
}

TEST(SignManager, NamesStoredByTheMenuWin) {
    test::World world;
    auto& store = engine::SettingsStore::Instance();
    // Tile 4 looks at cities 3, 4 and 5, which covers the three cases: 3 is stored and replaces
    // Semarang, 4 has no entry, and 5 has an empty one. The last two fall back to the built-in
    // names.
    store.SetString(StoreKeys::KotaKey(3), "Kota Lama");
    store.SetString(StoreKeys::KotaKey(5), "");   // an empty name is no name
    TileSigns s = MakeTile(world, 4);
    world.RunFrames(1);
    EXPECT_EQ(s.before->text, "Kota Lama");
    EXPECT_EQ(s.current->text, "Solo");
    EXPECT_EQ(s.next->text, "Surabaya");
}

TEST(TextPlate, DrawsTheLineCentredAndShrinksItToTheWidth) {
    test::World world;
    auto& plate = world.Add<engine::TextPlate>("Plate");
    plate.text = "Probolinggo";
    plate.lineHeight = 0.5f;
    world.RunFrames(1);
    ASSERT_NE(plate.mesh(), nullptr);
    const engine::Bounds& b = plate.mesh()->bounds();
    EXPECT_NEAR(b.center.x, 0.0f, 1e-3f);
    EXPECT_NEAR(b.center.y, 0.0f, 1e-3f);
    // At a line height of 0.5 the word is naturally wider than 2, so the limit of 1.5 set further
    // down really has to shrink it.
    EXPECT_GT(plate.width(), 2.0f);
    auto* renderer = plate.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, plate.mesh());
    // The letters are in the plate's picture: some of it covered, most of its edge clear.
    const engine::Texture* picture = renderer->sharedMaterial()->mainTexture();
    ASSERT_NE(picture, nullptr);
    int covered = 0;
    for (int y = 0; y < picture->height(); ++y) {
        // Each comparison adds 0 or 1, so this counts the pixels that are more than half opaque.
        // The check below wants over a twentieth of the picture covered.
        for (int x = 0; x < picture->width(); ++x) covered += picture->GetPixel(x, y).a > 0.5f;
    }
    EXPECT_GT(covered, picture->width() * picture->height() / 20);
    EXPECT_LT(picture->GetPixel(0, 0).a, 0.01f);

    plate.maxWidth = 1.5f;
    // The text is the same as before, yet it must be fitted anew: a shortcut that skips unchanged
    // text would miss the new maxWidth.
    plate.SetText("Probolinggo");
    EXPECT_NEAR(plate.width(), 1.5f, 1e-4f);
    // With nothing to write the renderer loses its mesh, so no old letters stay on show.
    plate.SetText("");
    EXPECT_EQ(renderer->mesh, nullptr);
}

TEST(SnapTree, SetsTheObjectOnTheGroundBelowIgnoringItsOwnCollider) {
    test::World world;
    auto& ground = world.Object("Ground", {0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().setSize({20, 1, 20});
    auto& zone = world.Object("Zone", {5, 3, 0});   // a trigger zone is no ground
    auto& trigger = zone.AddComponent<engine::BoxCollider>();
    trigger.setSize({4, 1, 4});
    trigger.setIsTrigger(true);

    // The ground's top is at y = 0 and it ends 10 m from the origin, so the tree at x = 40 has
    // nothing below and keeps its height. The sunk tree starts at -0.3, under the surface, so a
    // search that began at its pivot could not bring it up to 0.
    const struct {
        const char* name;
        Vec3 at;
        Vec3 want;
    } cases[] = {
        {"above", {0, 4, 0}, {0, 0, 0}},
        {"sunk a little", {2, -0.3f, 0}, {2, 0, 0}},
        {"under a trigger zone", {5, 6, 0}, {5, 0, 0}},
        {"over nothing", {40, 4, 0}, {40, 4, 0}},
    };
    std::vector<engine::GameObject*> trees;
    for (const auto& c : cases) {
        auto& tree = world.Object(c.name, c.at);
        // The trunk reaches 3 m below the pivot, for the first tree from y = 7 down to 1. A
        // downward search that counted it would stop there instead of on the ground.
        tree.AddComponent<engine::BoxCollider>().setSize({1, 6, 1});   // the trunk, round its pivot
        tree.AddComponent<SnapTree>();
        trees.push_back(&tree);
    }
    world.RunFrames(1);
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const Vec3 p = trees[i]->transform().position();
        EXPECT_NEAR(p.x, cases[i].want.x, 1e-3f) << cases[i].name;
        EXPECT_NEAR(p.y, cases[i].want.y, 1e-3f) << cases[i].name;
    }
}

// The body's renderer sits on a child object while the livery component is on the car itself, so
// the component has to look below its own object.
struct TrafficCar {
    engine::GameObject* car;
    engine::MeshRenderer* body;
    RandomTextureAI* livery;
};

TEST(RandomTextureAI, EachCarPaintsItsOwnCopyAndTheSharedMaterialStaysAsItWas) {
    test::World world;
    std::vector<engine::Object*> pictures;
    // Registered under the names the component looks up, and kept in number order so that
    // liveryNumber() can index this list.
    for (int n = 0; n < RandomTextureAI::kLiveryCount; ++n) {
        pictures.push_back(&engine::Resources::Register("Livery/Livery-" + std::to_string(n),
                                                        engine::Texture::Solid(engine::Color::White(), "Livery-" + std::to_string(n))));
    }
    engine::Material paint;   // shared by the model's cars and the player's vehicle
    paint.setColor({0.8f, 0.1f, 0.1f, 1});
    engine::Material glass;
    const auto make = [&](const std::string& name, const char* tag) {
        auto& car = world.Object(name);
        car.setTag(tag);
        auto& body = world.Object("Body", {}, &car.transform()).AddComponent<engine::MeshRenderer>();
        body.sharedMaterials = {&paint, &glass};
        auto& livery = car.AddComponent<RandomTextureAI>();
        // Names the material to be replaced. Slot 0 holds it and must change; slot 1 holds the
        // glass and must not.
        livery.vehicleMaterial = &paint;
        return TrafficCar{&car, &body, &livery};
    };
    // The fixed seed makes the draws repeatable. Without it, eight cars could now and then all
    // draw the same livery and fail the check for variety.
    DecorRandom::Seed(3);
    std::vector<TrafficCar> cars;
    for (int i = 0; i < 8; ++i) cars.push_back(make("Car" + std::to_string(i), "Traffic"));
    TrafficCar player = make("Player vehicle", "Player");
    world.RunFrames(1);

    std::set<const engine::Material*> materials;
    std::set<int> liveries;
    for (const TrafficCar& c : cars) {
        ASSERT_NE(c.livery->liveryMaterial(), nullptr);
        EXPECT_EQ(c.body->sharedMaterials[0], c.livery->liveryMaterial());
        EXPECT_EQ(c.body->sharedMaterials[1], &glass);
        const int n = c.livery->liveryNumber();
        EXPECT_EQ(c.body->sharedMaterials[0]->mainTexture(), pictures[static_cast<std::size_t>(n)]);
        materials.insert(c.body->sharedMaterials[0]);
        liveries.insert(n);
    }
    // Each car has a material of its own even where two cars drew the same picture.
    EXPECT_EQ(materials.size(), cars.size());
    EXPECT_GT(liveries.size(), 1u);
    EXPECT_EQ(paint.mainTexture(), nullptr);
    // This car was built just like the others apart from its name and its "Player" tag, yet it
    // keeps the shared paint and makes no copy.
    EXPECT_EQ(player.body->sharedMaterials[0], &paint);
    EXPECT_EQ(player.livery->liveryMaterial(), nullptr);

    // A car gone gives its renderers back the shared material before its copy goes.
    engine::DestroyNow(cars[0].livery);
    // The livery pointer is dead from here on; only the body is still read.
    EXPECT_EQ(cars[0].body->sharedMaterials[0], &paint);
}

TEST(Decorations, OneShotHelpers) {
    test::World world;
    // The tile's parts kept off while it is edited come on with it; a missing one is skipped.
    auto& barriers = world.Object("Pembatas");
    auto& traffic = world.Object("Traffic");
    auto& gps = world.Object("GPS");
    for (auto* o : {&barriers, &traffic, &gps}) o->SetActive(false);
    auto& content = world.Object("Content");
    content.SetActive(false);
    auto& cm = content.AddComponent<ContentManager>();
    cm.Pembatas = &barriers;
    cm.Traffic = &traffic;
    cm.GPS = &gps;
    // The component was added while its object slept, so its fields were set before it woke. The
    // checks follow with no frame between, so the parts must come on within this call.
    content.SetActive(true);
    EXPECT_TRUE(barriers.activeSelf());
    EXPECT_TRUE(traffic.activeSelf());
    EXPECT_TRUE(gps.activeSelf());

    // The memory readout.
    auto& readout = world.Object("Memori");
    readout.SetActive(false);
    auto& text = readout.AddComponent<engine::Text>();
    auto& memori = readout.AddComponent<MemoriManager>();
    memori.memoriText = &text;
    readout.SetActive(true);
    EXPECT_GT(memori.deviceMem, 0);
    // The readout is the bare number, with no unit or other text round it.
    EXPECT_EQ(text.text, std::to_string(engine::Application::systemMemorySize()));

    // A random picture from the list; none with an empty list.
    auto a = engine::Texture::Solid(engine::Color::White(), "a");
    auto b = engine::Texture::Solid(engine::Color::White(), "b");
    auto& poster = world.Object("Poster");
    auto& image = poster.AddComponent<engine::Image>();
    poster.AddComponent<RandomImage>().sprites = {a.get(), b.get()};
    auto& blank = world.Object("Blank");
    auto& blankImage = blank.AddComponent<engine::Image>();
    blank.AddComponent<RandomImage>();

    // Everyone tagged "People".
    for (int i = 0; i < 3; ++i) world.Object("Walker " + std::to_string(i)).setTag("People");
    world.Object("Cow").setTag("Animal");
    auto& finder = world.Add<FindTag>("FindTag");
    // One frame serves the poster, the blank image and the finder. The tagged objects must exist
    // by now, since the finder collects them during it.
    world.RunFrames(1);
    EXPECT_TRUE(image.texture == a.get() || image.texture == b.get());
    EXPECT_EQ(blankImage.texture, nullptr);
    EXPECT_EQ(finder.objectTag.size(), 3u);
}

}  // namespace
