// The music player as the world builder writes it into "Play": a source in the music group
// that plays as is, the "Musik" key in the top bar clear of its neighbours, and the panel it
// opens covering none of the HUD's other keys nor the middle of the screen.
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/play/PlayScene.h"
#include "content/sounds/Sounds.h"
#include "content/vehicles/Vehicles.h"
#include "engine/audio/SoundSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "media/BrowserMP3.h"
#include "media/MP3Manager.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Rect;

namespace {

// The comparisons are strict, so rectangles that merely share an edge do not overlap: x ranges 0
// to 10 and 10 to 20 fail on 10 < 10.
bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Walks depth first, each parent ahead of its children, and appends to `out` without clearing it.
// It does not look at active state, so the caller has to filter hidden objects.
void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (engine::Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

// The climb starts at `o` itself, so an object counts as under itself.
bool Under(GameObject* o, const GameObject* parent) {
    for (engine::Transform* t = &o->transform(); t; t = t->parent())
        if (&t->gameObject() == parent) return true;
    return false;
}

}  // namespace

TEST(PlayMusic, TheKeyOpensAPanelThatCoversNoOtherKey) {
    test::World world;
    // The sounds, vehicles and scene are written into the test world's own data folder before
    // LoadScene reads the scene by name.
    ASSERT_TRUE(WriteSounds(world.dataDir()));
    world::Assets assets(world.dataDir() / "resources");
    ASSERT_TRUE(world::WriteVehicles(assets));
    ASSERT_TRUE(world::WritePlayScene(assets, world.dataDir() / "scenes"));
    ASSERT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
    world.RunFrames(1);

    auto* player = engine::FindObjectOfType<MP3Manager>();
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->audioSource, nullptr);
    EXPECT_EQ(player->audioSource->group, engine::SoundGroup::Music);
    EXPECT_FALSE(player->audioSource->spatial);
    EXPECT_EQ(player->gameObject().GetComponent<BrowserMP3>()->player, player);
    ASSERT_NE(player->PanelMusik, nullptr);
    EXPECT_FALSE(player->PanelMusik->activeSelf()) << "the panel waits for its key";
    EXPECT_EQ(player->PlayLabel->text, "Putar");

    GameObject* hud = engine::FindByName("HUD");
    ASSERT_NE(hud, nullptr);
    // Opened before the keys are gathered: the active check below would otherwise drop the panel's
    // own keys, and their width would go untested.
    player->TombolMusik();
    world.RunFrames(1);
    ASSERT_TRUE(player->PanelMusik->activeInHierarchy());

    std::vector<GameObject*> objects;
    Collect(*hud, objects);
    std::vector<GameObject*> keys;
    for (GameObject* o : objects) {
        // Event triggers count as keys along with buttons, so the panel may not cover either kind.
        if (o->activeInHierarchy() && (o->GetComponent<engine::Button>() || o->GetComponent<engine::EventTrigger>()))
            keys.push_back(o);
    }
    const Rect panel = player->PanelMusik->GetComponent<engine::UiRect>()->WorldRect();
    const Rect screen = hud->GetComponent<engine::UiRect>()->WorldRect();
    // Layout numbers are in units of a 1280 x 720 screen. On a 1920 x 1080 HUD the scale is 1.5,
    // so the 88-unit minimum width below becomes 132, less half a unit of tolerance.
    const engine::Vec2 scale = screen.size() / engine::Vec2(1280, 720);
    const Rect centre{screen.min + world::kClearCentre.min * scale, screen.min + world::kClearCentre.max * scale};
    EXPECT_FALSE(Overlap(panel, centre));
    const GameObject* top = engine::FindByName("PanelTopMenu");
    for (GameObject* k : keys) {
        const Rect r = k->GetComponent<engine::UiRect>()->WorldRect();
        // The panel's own keys lie on it by design, so they are checked for width and skip the
        // overlap tests.
        if (Under(k, player->PanelMusik)) {
            EXPECT_GE(r.size().x, 88 * scale.x - 0.5f) << k->name();
            continue;
        }
        EXPECT_FALSE(Overlap(panel, r)) << "the panel covers " << k->name();
        // The music key is left out because it would overlap itself.
        if (!Under(k, top) || k->name() == "TombolMusik") continue;
        const Rect music = engine::FindByName("TombolMusik")->GetComponent<engine::UiRect>()->WorldRect();
        EXPECT_FALSE(Overlap(music, r)) << "the music key overlaps " << k->name();
    }

    // The same call that opened the panel must also close it.
    player->TombolMusik();
    world.RunFrames(1);
    EXPECT_FALSE(player->PanelMusik->activeSelf());
}
