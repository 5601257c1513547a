// The driving HUD as the world builder writes it: the gear and handbrake warnings come up
// over no control, nothing of the HUD sits in the middle of the screen where the chase camera
// shows the vehicle (and the seat camera the cab wheel), and the parking-brake lamp is a
// "(P)" symbol that looks out under the released tint instead of a lit white disc; the
// day-night cycle holds the scene's sun and reaches the clouds, the lamps and the gauges; the
// minimap and the mirror strip cover no key and every key is a thumb wide.
#include "ambience/CloudScript.h"
#include "ambience/DayNightCycle.h"
#include "ambience/StreetLights.h"
#include "content/common/Assets.h"
#include "content/common/WorldPlan.h"
#include "content/play/PlayScene.h"
#include "content/sounds/Sounds.h"
#include "content/vehicles/Vehicles.h"
#include "core/ColorImg.h"
#include "core/GameManager.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "support/World.h"
#include "navigation/GraphwayGPS.h"
#include "vehicle/Transmisi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(int(r.min.x)) + ", " + std::to_string(int(r.min.y)) + ") .. (" +
           std::to_string(int(r.max.x)) + ", " + std::to_string(int(r.max.y)) + ")";
}

void Collect(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (engine::Transform* child : o.transform().children()) Collect(child->gameObject(), out);
}

class PlayHud : public ::testing::Test {
protected:
    PlayHud() {
        EXPECT_TRUE(WriteSounds(world.dataDir()));
        world::Assets assets(world.dataDir() / "resources");
        EXPECT_TRUE(world::WriteVehicles(assets));
        EXPECT_TRUE(world::WritePlayScene(assets, world.dataDir() / "scenes"));
        EXPECT_TRUE(engine::SceneManager::LoadScene(std::string(world::kPlayScene)));
        world.RunFrames(1);
        hud = engine::FindByName("HUD");
        if (hud) Collect(*hud, objects);
    }

    // The layout's reference pixels on this screen: the HUD canvas spans it all.
    Rect OnScreen(const Rect& reference) const {
        const Rect screen = hud->GetComponent<engine::UiRect>()->WorldRect();
        const Vec2 scale = screen.size() / Vec2(1280, 720);
        return {screen.min + reference.min * scale, screen.min + reference.max * scale};
    }

    test::World world;
    GameObject* hud = nullptr;
    std::vector<GameObject*> objects;   // the HUD and everything under it, hidden ones too
};

TEST_F(PlayHud, WarningCardsCoverNoControlAndTheMiddleStaysClear) {
    ASSERT_NE(hud, nullptr);
    std::vector<GameObject*> controls;
    for (GameObject* o : objects) {
        if (o->GetComponent<engine::Button>() || o->GetComponent<engine::EventTrigger>()) controls.push_back(o);
    }
    ASSERT_GT(controls.size(), 30u) << "the HUD's keys were not found";

    // Every control the warnings could hide, the context buttons shown at a stop included.
    for (const char* name : {"WarningGear", "WarningBrake"}) {
        SCOPED_TRACE(name);
        auto found = std::find_if(objects.begin(), objects.end(), [&](GameObject* o) { return o->name() == name; });
        ASSERT_NE(found, objects.end());
        const Rect card = (*found)->GetComponent<engine::UiRect>()->WorldRect();
        for (GameObject* c : controls) {
            const Rect key = c->GetComponent<engine::UiRect>()->WorldRect();
            EXPECT_FALSE(Overlap(card, key)) << "covers " << c->name() << " at " << Describe(key);
        }
    }

    // In the chase view (the drive starts in it) nothing shown sits in the middle.
    const Rect centre = OnScreen(world::kClearCentre);
    for (GameObject* o : objects) {
        if (!o->activeInHierarchy()) continue;
        if (!o->GetComponent<engine::Image>() && !o->GetComponent<engine::Text>()) continue;
        const Rect r = o->GetComponent<engine::UiRect>()->WorldRect();
        EXPECT_FALSE(Overlap(r, centre)) << o->name() << " at " << Describe(r);
    }
}

// The minimap and the mirror strip (shown from the driver's seat) lie over no key, and every
// key keeps a thumb's 88 reference pixels.
TEST_F(PlayHud, ThePicturesCoverNoKeyAndEveryKeyTakesAThumb) {
    ASSERT_NE(hud, nullptr);
    std::vector<GameObject*> controls;
    for (GameObject* o : objects) {
        if (o->GetComponent<engine::Button>() || o->GetComponent<engine::EventTrigger>()) controls.push_back(o);
    }
    const Vec2 scale = hud->GetComponent<engine::UiRect>()->WorldRect().size() / Vec2(1280, 720);
    for (GameObject* c : controls) {
        const Vec2 size = c->GetComponent<engine::UiRect>()->WorldRect().size() / scale;
        EXPECT_GE(std::min(size.x, size.y), 88.0f - 0.01f) << c->name();
    }
    for (const char* name : {"Minimap", "PanelSpion"}) {
        SCOPED_TRACE(name);
        auto found = std::find_if(objects.begin(), objects.end(), [&](GameObject* o) { return o->name() == name; });
        ASSERT_NE(found, objects.end());
        const Rect picture = (*found)->GetComponent<engine::UiRect>()->WorldRect();
        for (GameObject* c : controls) {
            const Rect key = c->GetComponent<engine::UiRect>()->WorldRect();
            EXPECT_FALSE(Overlap(picture, key)) << "covers " << c->name() << " at " << Describe(key);
        }
    }
}

// Luminance of a texel tinted by `tint`.
float Luminance(const std::uint8_t* px, engine::Color tint) {
    return (0.2126f * px[0] * tint.r + 0.7152f * px[1] * tint.g + 0.0722f * px[2] * tint.b) / 255.0f;
}

struct Look {
    float brightest = 0;   // luminance of the brightest opaque texel
    float covered = 0;     // share of the picture that is opaque
};

Look LookOf(const engine::Image& lamp, engine::Color tint) {
    Look look;
    const std::vector<std::uint8_t>& px = lamp.texture->pixels();
    int opaque = 0;
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] < 128) continue;
        ++opaque;
        look.brightest = std::max(look.brightest, Luminance(&px[i], tint));
    }
    look.covered = float(opaque) / float(px.size() / 4);
    return look;
}

TEST_F(PlayHud, TheParkingLampLooksOutUnderTheReleasedTint) {
    GameObject* gears = engine::FindByName("Transmisi");
    ASSERT_NE(gears, nullptr);
    auto* transmisi = gears->GetComponent<Transmisi>();
    ASSERT_TRUE(transmisi && transmisi->IndParkir && transmisi->IndParkir->texture);
    auto* controller = engine::FindWithTag("GameController");
    ASSERT_NE(controller, nullptr);
    const engine::Image* headlamp = controller->GetComponent<GameManager>()->IndLampu;
    ASSERT_TRUE(headlamp && headlamp->texture);

    // Released: no brighter than the headlamp lamp while it is out, in its idle colour.
    const engine::Image& parkir = *transmisi->IndParkir;
    const Look released = LookOf(parkir, engine::Color::White());
    const Look headlampOut = LookOf(*headlamp, headlamp->color);
    EXPECT_LE(released.brightest, headlampOut.brightest + 0.05f);
    EXPECT_EQ(parkir.color, engine::Color::White()) << "the scene starts released";
    // Strokes of a symbol, not a filled disc, and no label of its own reading as the gear P.
    EXPECT_LT(released.covered, 0.4f);
    for (engine::Transform* child : parkir.transform().children()) {
        EXPECT_EQ(child->gameObject().GetComponent<engine::Text>(), nullptr) << child->name();
    }
}

}  // namespace

namespace {

// The route line of the drive: one object with the GPS and its line, laid flat, which the
// GPS takes on its start.
TEST_F(PlayHud, EveryCardHasAKeyAndTheAnswerCardsCloseWithTheirs) {
    // A card without a key would leave the player in front of a dimmed screen for good.
    std::vector<GameObject*> everything;
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->roots()) Collect(*root, everything);
    }
    int cards = 0;
    for (GameObject* o : everything) {
        if (o->name() != "Card" || !o->transform().parent()) continue;
        ++cards;
        std::vector<GameObject*> inside;
        Collect(*o, inside);
        const bool hasKey = std::any_of(inside.begin(), inside.end(), [](GameObject* g) { return g->GetComponent<engine::Button>(); });
        EXPECT_TRUE(hasKey) << o->transform().parent()->gameObject().name() << " has no key";
    }
    EXPECT_GE(cards, 6);

    auto* gm = engine::FindWithTag("GameController")->GetComponent<GameManager>();
    for (const auto& [panel, key] : {std::pair{gm->Shop, "TombolTutupShop"}, std::pair{gm->WarningConnection, "TombolTutupWarning"}}) {
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        world.RunFrames(1);
        GameObject* close = nullptr;
        std::vector<GameObject*> inside;
        Collect(*panel, inside);
        for (GameObject* g : inside) {
            if (g->name() == key) close = g;
        }
        ASSERT_NE(close, nullptr) << key;
        close->GetComponent<engine::Button>()->Press();
        close->GetComponent<engine::Button>()->Release();
        world.RunFrames(1);
        EXPECT_FALSE(panel->activeSelf()) << key << " left its card up";
    }
}

TEST_F(PlayHud, TheRouteLineCarriesTheGpsAndItsFlatLine) {
    GameObject* route = engine::FindByName("GPS Route");
    ASSERT_NE(route, nullptr);
    auto* gps = route->GetComponent<GraphwayGPS>();
    auto* line = route->GetComponent<engine::LineRenderer>();
    ASSERT_NE(gps, nullptr);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->flat);
    EXPECT_GT(line->width, 0.5f);
    EXPECT_EQ(gps->lineRenderer, line);
    EXPECT_GT(gps->lineHeight, 0.0f);
}

// The scene's one sun is the cycle's first child (moved there, not a second one), the clouds
// and both gauge faces are wired to it, and the lamp lights wait switched off for the dark.
TEST_F(PlayHud, TheDayNightCycleHoldsTheOneSunTheCloudsAndTheGaugeFaces) {
    GameObject* cycleObject = engine::FindByName("DayNight");
    ASSERT_NE(cycleObject, nullptr);
    auto* cycle = cycleObject->GetComponent<DayNightCycle>();
    ASSERT_NE(cycle, nullptr);
    world.RunFrames(1);   // the scene's first frame: the cycle starts
    EXPECT_EQ(DayNightCycle::instance, cycle);
    ASSERT_FALSE(cycleObject->transform().children().empty());
    auto* sun = cycleObject->transform().children().front()->gameObject().GetComponent<engine::Light>();
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->type, engine::LightType::Directional);
    int directional = 0;
    for (engine::Light* l : engine::FindObjectsOfType<engine::Light>(true)) {
        if (l->type == engine::LightType::Directional) ++directional;
    }
    EXPECT_EQ(directional, 1);
    ASSERT_NE(cycle->Cloud, nullptr);
    EXPECT_NE(cycle->Cloud->GetComponent<CloudScript>(), nullptr);
    ASSERT_EQ(cycle->gaugeFaces.size(), 2u);
    for (GameObject* face : cycle->gaugeFaces) {
        ASSERT_NE(face, nullptr);
        EXPECT_NE(face->GetComponent<ColorImg>(), nullptr) << face->name();
    }
    GameObject* lamps = engine::FindByName("LampuJalan");
    ASSERT_NE(lamps, nullptr);
    auto* street = lamps->GetComponent<StreetLights>();
    ASSERT_NE(street, nullptr);
    EXPECT_FALSE(street->lights.empty());
    for (engine::Light* l : street->lights) EXPECT_FALSE(l->enabled()) << "lit at 16:01";
}

}  // namespace
