// The menu's frame as the world builder writes it: the top bar's keys are reachable whichever
// panel is open, the canvases stack as the layout says (cards over the panels, the fade over
// them, the loading screen over all), the fade is clear and takes no touch, every card closes
// with its own key, and the map's keys reach the route choice with their own numbers.
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/play/MenuScene.h"
#include "content/sounds/Sounds.h"
#include "content/vehicles/Vehicles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "menu/MapManager.h"
#include "menu/MenuManager.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Rect;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (engine::Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

GameObject* Child(GameObject* o, const std::string& name) {
    if (!o) return nullptr;
    for (engine::Transform* child : o->transform().children())
        if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
}

class MenuFrame : public ::testing::Test {
protected:
    MenuFrame() {
        EXPECT_TRUE(WriteSounds(world.dataDir()));
        world::Assets assets(world.dataDir() / "resources");
        EXPECT_TRUE(world::WriteVehicles(assets));
        EXPECT_TRUE(world::WriteMenuScene(assets, world.dataDir() / "scenes"));
        EXPECT_TRUE(engine::SceneManager::LoadScene(std::string(world::kMenuScene)));
        world.RunFrames(1);
        if (GameObject* controller = engine::FindWithTag("MenuManager")) mm = controller->GetComponent<MenuManager>();
    }

    test::World world;
    MenuManager* mm = nullptr;
};

TEST_F(MenuFrame, TopBarKeysStayClearOfEveryPanelAndTheCanvasesStackInOrder) {
    ASSERT_NE(mm, nullptr);
    GameObject* bar = engine::FindByName("TopBar");
    ASSERT_NE(bar, nullptr);
    const struct {
        const char* key;
        const char* operation;
    } keys[] = {{"TombolGarasi", "MenuManager.TombolGarage"},
                {"TombolModifikasi", "MenuManager.TombolCustom"},
                {"TombolPeta", "MenuManager.TombolMap"},
                {"TombolPengaturan", "MenuManager.TombolSettings"}};
    std::vector<GameObject*> panels;
    for (GameObject* panel : {mm->CanvasGarage, mm->CanvasCustom, mm->CanvasMap, mm->CanvasSettings}) {
        if (panel) Collect(*panel, panels);
    }
    ASSERT_GT(panels.size(), 40u);
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        GameObject* key = Child(bar, k.key);
        ASSERT_NE(key, nullptr);
        auto* button = key->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->operation, k.operation);
        EXPECT_EQ(button->target, &mm->gameObject());
        const Rect r = key->GetComponent<engine::UiRect>()->WorldRect();
        for (GameObject* o : panels) {
            if (!o->GetComponent<engine::Image>() && !o->GetComponent<engine::Button>()) continue;
            EXPECT_FALSE(Overlap(r, o->GetComponent<engine::UiRect>()->WorldRect())) << o->name() << " covers it";
        }
    }

    // Menu 0, the money cards 20 (over the livery and kit cards, 10), fade 70, loading 80.
    auto order = [](const GameObject* o) {
        for (const engine::Transform* t = &o->transform(); t; t = t->parent())
            if (auto* c = t->gameObject().GetComponent<engine::Canvas>()) return c->sortOrder;
        return -1;
    };
    EXPECT_EQ(order(mm->CanvasGarage), 0);
    EXPECT_EQ(order(mm->Shop), 20);
    EXPECT_EQ(order(&mm->screenFade->gameObject()), 70);
    EXPECT_EQ(order(mm->CanvasLoading), 80);
    EXPECT_FALSE(mm->CanvasLoading->activeSelf());
    ASSERT_NE(mm->loadingBar, nullptr);
    EXPECT_EQ(mm->loadingBar->fillMethod, engine::FillMethod::Horizontal);
    // The fade never takes a touch, and the garage is the panel at the start.
    EXPECT_FALSE(mm->screenFade->raycastTarget);
    EXPECT_TRUE(mm->CanvasGarage->activeSelf());
    EXPECT_FALSE(mm->CanvasMap->activeSelf());
}

TEST_F(MenuFrame, TheFadeCoversTheStartThenGoes) {
    // The file leaves it clear; the menu's start makes it opaque and fades it out over about
    // 3.3 s, and then hides it, so it sits over nothing.
    ASSERT_NE(mm, nullptr);
    ASSERT_NE(mm->screenFade, nullptr);
    world.RunFrames(1);   // the menu's start
    EXPECT_GT(mm->screenFade->color.a, 0.9f);
    world.RunSeconds(4.0);
    EXPECT_FALSE(mm->screenFade->gameObject().activeInHierarchy());
}

TEST_F(MenuFrame, EveryCardClosesWithItsOwnKey) {
    ASSERT_NE(mm, nullptr);
    const struct {
        const char* name;
        GameObject* MenuManager::*card;
    } cards[] = {{"Shop", &MenuManager::Shop},
                 {"WarningConnection", &MenuManager::WarningConnection},
                 {"warningPanel", &MenuManager::warningPanel},
                 {"giftPanel", &MenuManager::giftPanel}};
    for (const auto& c : cards) {
        SCOPED_TRACE(c.name);
        GameObject* dim = mm->*c.card;
        ASSERT_NE(dim, nullptr);
        EXPECT_FALSE(dim->activeSelf()) << "shown at the start";
        dim->SetActive(true);
        auto* close = Child(Child(dim, "Card"), "TombolTutup");
        ASSERT_NE(close, nullptr);
        close->GetComponent<engine::Button>()->Click();
        world.RunFrames(1);
        EXPECT_FALSE(dim->activeSelf());
    }
}

TEST_F(MenuFrame, MapKeysChooseTheirOwnCityAndTheDestinationPanelGoesBack) {
    ASSERT_NE(mm, nullptr);
    mm->TombolMap();
    world.RunFrames(1);
    auto* map = mm->CanvasMap->GetComponent<MapManager>();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->PanelOrigin->activeSelf());
    EXPECT_FALSE(map->PanelDestination->activeSelf());
    for (int city = 1; city <= 8; ++city) {
        GameObject* key = Child(map->PanelOrigin, "Kota" + std::to_string(city));
        ASSERT_NE(key, nullptr) << city;
        EXPECT_EQ(key->GetComponentInChildren<engine::Text>()->text, map->CityName(city));
    }
    Child(map->PanelOrigin, "Kota3")->GetComponent<engine::Button>()->Click();
    world.RunFrames(1);
    EXPECT_TRUE(map->PanelDestination->activeSelf());
    for (int city = 1; city <= 8; ++city) {
        GameObject* key = Child(map->PanelDestination, "Destination" + std::to_string(city));
        ASSERT_NE(key, nullptr) << city;
        EXPECT_EQ(key->GetComponent<engine::Button>()->interactable, city != 3) << city;
    }
    Child(map->PanelDestination, "TombolKembali")->GetComponent<engine::Button>()->Click();
    world.RunFrames(1);
    EXPECT_TRUE(map->PanelOrigin->activeSelf());
    EXPECT_FALSE(map->PanelDestination->activeSelf());

    // Left on the destination panel, the map opens on the origin panel again, and names the
    // vehicle the drive takes: the one chosen, not the one on show.
    EXPECT_EQ(map->Kendaraan->text, "Angkot");
    Child(map->PanelOrigin, "Kota5")->GetComponent<engine::Button>()->Click();
    mm->TombolGarage();
    mm->NextCar();
    mm->TombolMap();
    world.RunFrames(1);
    EXPECT_TRUE(map->PanelOrigin->activeSelf());
    EXPECT_FALSE(map->PanelDestination->activeSelf());
    EXPECT_EQ(map->Kendaraan->text, "Angkot");
}

}  // namespace
