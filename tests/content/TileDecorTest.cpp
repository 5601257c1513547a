// The decorations as the world builder writes them, on the two tiles at the world's ends (where
// a sign has no neighbour to name) and the ferry tile (its harbours' flags).
#include "ambience/CityManager.h"
#include "ambience/FlagAnimatedMesh.h"
#include "ambience/SignManager.h"
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/tiles/Tiles.h"
#include "engine/app/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextPlate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// Writes three tile scenes once for the suite and checks the signs, city boards and flags found in
// them after loading. The set-up leaves the files under root_ and its outcome in built_, which the
// tests share; each test then gets its own world_ pointed at the same folder. Load runs that world
// until a scene is in, Find picks a decoration out of it by name, and Text turns a label into a
// string, so that an absent label can be compared like a present one.
class TileDecor : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root_ = test::MakeTempDir("lintas-decor");
        test::World builder;
        engine::Paths::SetDataDir(root_ / "data");
        fs::create_directories(root_ / "data" / "scenes");
        world::Assets assets(root_ / "data" / "resources");
        // The && stops at the first failure: once a tile is not written, WriteTile is not called
        // for the tiles after it and SetUp fails the tests.
        for (int tile : {1, 7, 8}) built_ = built_ && world::WriteTile(assets, tile, root_ / "data" / "scenes", {});
        built_ = built_ && assets.ok();
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    void SetUp() override {
        ASSERT_TRUE(built_) << "the tiles were not written";
        // The world has to exist before the data folder is set, as in the suite set-up, and both
        // must be in place before a test calls Load.
        world_.emplace();
        engine::Paths::SetDataDir(root_ / "data");
    }
    void TearDown() override { world_.reset(); }

    // Returns a reference, so it cannot use ASSERT_TRUE, which needs a void function; a load that
    // does not finish is recorded by EXPECT_TRUE instead.
    engine::Scene& Load(int tile) {
        auto op = engine::SceneManager::LoadSceneAsync("Terrain " + std::to_string(tile));
        EXPECT_TRUE(op && world_->RunUntil([&] { return op->isDone(); }, 60.0));
        world_->RunFrames(2);
        return *engine::SceneManager::GetScene("Terrain " + std::to_string(tile));
    }
    // Looks just one level below the roots named "Hiasan" and returns the first match. A
    // decoration nested deeper is not found and gives null.
    static GameObject* Find(const engine::Scene& scene, const std::string& name) {
        for (GameObject* r : scene.roots()) {
            if (r->name() != "Hiasan") continue;
            for (engine::Transform* t : r->transform().children()) {
                if (t->gameObject().name() == name) return &t->gameObject();
            }
        }
        return nullptr;
    }
    static std::string Text(const engine::TextPlate* label) { return label ? label->text : "(no label)"; }

    static inline fs::path root_;
    static inline bool built_ = true;
    std::optional<test::World> world_;
};

TEST_F(TileDecor, SignsAtTheTileEndsNameTheCitiesOnAFreshStore) {
    // Both signs show the tile's own city; the west one adds the city before, the east one the
    // city after. For tile 8 that is "Banyuwangi" before "Denpasar" and "(no label)", the text of
    // a null label, after it.
    const struct {
        int tile;
        const char *west, *before, *east, *next;
    } cases[] = {
        {1, "Jakarta", "(no label)", "Jakarta", "Cirebon"},   // the world's west end names nothing behind it
        {8, "Denpasar", "Banyuwangi", "Denpasar", "(no label)"},
    };
    for (const auto& c : cases) {
        engine::Scene& scene = Load(c.tile);
        GameObject* west = Find(scene, "Papan Kota Barat");
        GameObject* east = Find(scene, "Papan Kota Timur");
        ASSERT_TRUE(west && east) << c.tile;
        const SignManager* w = west->GetComponent<SignManager>();
        const SignManager* e = east->GetComponent<SignManager>();
        ASSERT_TRUE(w && e) << c.tile;
        EXPECT_EQ(w->currentSceneID, c.tile);
        EXPECT_EQ(Text(w->textCurrent), c.west) << c.tile;
        EXPECT_EQ(Text(w->textBefore), c.before) << c.tile;
        EXPECT_EQ(Text(e->textCurrent), c.east) << c.tile;
        EXPECT_EQ(Text(e->textNext), c.next) << c.tile;
        // West of the east sign, each on its own side of the road, inside the tile.
        const float westX = world::TileWestX(c.tile);
        EXPECT_GT(west->transform().position().x, westX);
        EXPECT_LT(east->transform().position().x, westX + world::kTileSize);
        EXPECT_GT(west->transform().position().z, world::MainRoadZ());
        EXPECT_LT(east->transform().position().z, world::MainRoadZ());

        GameObject* hall = Find(scene, "Balai Kota");
        ASSERT_TRUE(hall) << c.tile;
        const CityManager* board = hall->GetComponentInChildren<CityManager>();
        ASSERT_TRUE(board) << c.tile;
        EXPECT_EQ(Text(board->textMeshPro1), c.west);
        EXPECT_EQ(Text(board->textMeshPro2), c.west);
        auto op = engine::SceneManager::UnloadSceneAsync("Terrain " + std::to_string(c.tile));
        ASSERT_TRUE(op && world_->RunUntil([&] { return op->isDone(); }, 60.0));
    }
}

TEST_F(TileDecor, FlagsWaveThroughTheirOwnFramesAtTheStationHarboursAndHall) {
    engine::NullRenderer renderer;
    renderer.Install();
    engine::Scene& scene = Load(7);
    int flags = 0, harbour = 0;
    std::vector<FlagAnimatedMesh*> all;
    // A lambda cannot call itself by an auto name, hence the std::function. It goes through the
    // whole scene because the flags hang under their poles at different depths.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (auto* f = o.GetComponent<FlagAnimatedMesh>()) all.push_back(f);
        for (engine::Transform* c : o.transform().children()) walk(c->gameObject());
    };
    for (GameObject* r : scene.roots()) walk(*r);
    for (FlagAnimatedMesh* f : all) {
        ++flags;
        const std::string pole = f->transform().parent()->gameObject().name();
        // rfind with position 0 matches only a prefix, and the resulting bool adds 0 or 1 to the
        // count.
        harbour += pole.rfind("Bendera Pelabuhan", 0) == 0;
        EXPECT_EQ(f->meshCacheCount, 12) << pole;
        // The frames' store never draws itself.
        ASSERT_TRUE(f->meshContainerFBX);
        EXPECT_FALSE(f->meshContainerFBX->gameObject().activeInHierarchy()) << pole;
    }
    EXPECT_EQ(harbour, 4);
    EXPECT_GE(flags, 6);   // station, hall, four on the harbours

    // Seen by a camera, a flag moves through its frames.
    FlagAnimatedMesh* f = all.front();
    auto& cam = world_->Object("Camera", f->transform().position() + engine::Vec3{0, 0, -15}).AddComponent<engine::Camera>();
    (void)cam;
    world_->RunSeconds(0.6);
    // Compares mesh pointers 0.2 s apart, so the flag must change frame in that time without
    // coming round to the same one of its 12 frames.
    const engine::Mesh* before = f->rendererComponent->mesh;
    world_->RunSeconds(0.2);
    EXPECT_NE(f->rendererComponent->mesh, before);
}

}  // namespace
