// The menu controller's own steps, on a menu built in code: the panel switching, the settings
// buttons and their highlight, the first-run grant, the stored vehicle index, the fade, the
// scene change to the drive with its bar, the wipe (asked first, then the menu anew), the
// developer H key, and which reward a rewarded ad grants.
#include "menu/MenuManager.h"

#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/AsyncOperation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using nlohmann::json;

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// The menu in small: the controller (inactive until Start, as a scene sets its fields
// first), its five panels (all shown), the wallet and title texts, the fade (transparent, as
// the scene leaves it), the bar, the shop and warning panels, the wipe's question, two
// vehicle templates and the settings buttons.
struct Menu {
    explicit Menu(test::World& w) : world(&w) {
        controller = &w.Object("MenuController");
        controller->SetActive(false);
        mm = &controller->AddComponent<MenuManager>();
        for (auto [field, name] : {std::pair{&MenuManager::CanvasSettings, "CanvasSettings"},
                                   std::pair{&MenuManager::CanvasGarage, "CanvasGarage"},
                                   std::pair{&MenuManager::CanvasCustom, "CanvasCustom"},
                                   std::pair{&MenuManager::CanvasMap, "CanvasMap"},
                                   std::pair{&MenuManager::CanvasLoading, "CanvasLoading"}})
            mm->*field = &w.Object(name);
        mm->Uang = &w.Add<engine::Text>("Uang");
        mm->Judul = &w.Add<engine::Text>("Judul");
        mm->screenFade = &w.Add<engine::Image>("ScreenFade");
        mm->screenFade->color = {0, 0, 0, 0};
        mm->loadingBar = &w.Add<engine::Image>("LoadingBar");
        mm->loadingBar->fillAmount = 0;
        mm->Shop = &w.Object("Shop");
        mm->WarningConnection = &w.Object("WarningConnection");
        mm->WarningConnection->SetActive(false);
        mm->HapusConfirm = &w.Object("HapusConfirm");
        mm->HapusConfirm->SetActive(false);
        for (int i = 0; i < 2; ++i) mm->vehicles.push_back(&w.Object("Vehicle" + std::to_string(i)));
        auto buttons = [&](std::vector<engine::Image*>& group, int count, const std::string& name) {
            for (int i = 0; i < count; ++i) group.push_back(&w.Add<engine::Image>(name + std::to_string(i)));
        };
        buttons(mm->setirButtons, 3, "Setir");
        buttons(mm->graphicButtons, 6, "Graphic");
        buttons(mm->trafficButtons, 3, "Traffic");
    }
    void Start(int frames = 1) {
        controller->SetActive(true);
        world->RunFrames(frames);
    }
    // The index of the highlighted button of a group; -1 for none, -2 for more than one.
    int Lit(const std::vector<engine::Image*>& group) const {
        int lit = -1;
        for (std::size_t i = 0; i < group.size(); ++i)
            if (group[i]->color == mm->highlightColor) lit = lit == -1 ? static_cast<int>(i) : -2;
        return lit;
    }

    test::World* world;
    GameObject* controller = nullptr;
    MenuManager* mm = nullptr;
};

// A scene with one named object, for the scene changes to land in.
json OneObjectScene(const std::string& name) { return {{"format", 1}, {"objects", {{{"id", 1}, {"name", name}}}}}; }

}  // namespace

TEST(MenuPanels, EachPanelButtonShowsItsPanel) {
    using Op = void (MenuManager::*)();
    struct Case {
        const char* name;
        Op op;
        bool settings, garage, custom, map, loading;   // all start shown
    };
    const Case cases[] = {
        {"settings", &MenuManager::TombolSettings, true, false, false, false, true},
        {"garage", &MenuManager::TombolGarage, false, true, false, false, true},
        {"custom", &MenuManager::TombolCustom, false, false, true, false, true},
        {"map", &MenuManager::TombolMap, false, false, false, true, true},
        {"loading leaves garage and custom", &MenuManager::TombolLoading, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Menu m(world);
        m.Start();
        (m.mm->*c.op)();
        EXPECT_EQ(m.mm->CanvasSettings->activeSelf(), c.settings);
        EXPECT_EQ(m.mm->CanvasGarage->activeSelf(), c.garage);
        EXPECT_EQ(m.mm->CanvasCustom->activeSelf(), c.custom);
        EXPECT_EQ(m.mm->CanvasMap->activeSelf(), c.map);
        EXPECT_EQ(m.mm->CanvasLoading->activeSelf(), c.loading);
    }
}

// The stored word lights its button when the menu starts; a press stores its word and moves
// the light; a word the group does not know lights the drive's fallback.
TEST(MenuPanels, SettingsButtonsStoreTheirWordAndShowTheChoice) {
    using Op = void (MenuManager::*)();
    using Group = std::vector<engine::Image*> MenuManager::*;
    struct Case {
        const char* name;
        std::string_view key;
        const char* stored;   // before the start; null: absent
        Op press;             // null: none
        const char* word;     // stored after
        Group group;
        int lit;
    };
    const Case cases[] = {
        {"no control word: the wheel", StoreKeys::Setir, nullptr, nullptr, "", &MenuManager::setirButtons, 2},
        {"tilt stored", StoreKeys::Setir, "Tilt", nullptr, "Tilt", &MenuManager::setirButtons, 1},
        {"an unknown control word", StoreKeys::Setir, "Joystick", nullptr, "Joystick", &MenuManager::setirButtons, 2},
        {"buttons pressed", StoreKeys::Setir, "Tilt", &MenuManager::KontrolTombol, "Tombol", &MenuManager::setirButtons, 0},
        {"no graphics word: medium", StoreKeys::Graphic, nullptr, nullptr, "", &MenuManager::graphicButtons, 2},
        {"ultra pressed", StoreKeys::Graphic, "Low", &MenuManager::GraphicUltra, "Ultra", &MenuManager::graphicButtons, 5},
        {"very low pressed", StoreKeys::Graphic, nullptr, &MenuManager::GraphicVeryLow, "VeryLow", &MenuManager::graphicButtons, 0},
        {"a graphics word in the wrong case", StoreKeys::Graphic, "high", nullptr, "high", &MenuManager::graphicButtons, 2},
        {"no traffic word: all the cars", StoreKeys::Traffic, nullptr, nullptr, "", &MenuManager::trafficButtons, 2},
        {"low traffic pressed", StoreKeys::Traffic, "High", &MenuManager::TrafficLow, "Low", &MenuManager::trafficButtons, 0},
        {"medium traffic pressed", StoreKeys::Traffic, nullptr, &MenuManager::TrafficMedium, "Medium", &MenuManager::trafficButtons, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        if (c.stored) Store().SetString(c.key, c.stored);
        Menu m(world);
        m.Start();
        if (c.press) (m.mm->*c.press)();
        EXPECT_EQ(Store().GetString(c.key), c.word);
        EXPECT_EQ(m.Lit(m.mm->*c.group), c.lit);
    }
}

TEST(MenuPanels, FirstRunGrantIsMadeOnce) {
    test::World world;
    {
        Menu m(world);
        m.Start();
        EXPECT_EQ(Store().GetInt(StoreKeys::FirstRun), StoreKeys::kOwned);
        EXPECT_EQ(Store().GetInt(StoreKeys::CarKey(0)), StoreKeys::kOwned);
        for (int id : {0, 9})
            for (auto part : {StoreKeys::KitPart::FrontBumper, StoreKeys::KitPart::Spoiler})
                EXPECT_EQ(Store().GetInt(StoreKeys::KitOwnedKey(id, part, 0)), StoreKeys::kOwned);
        EXPECT_FALSE(Store().HasKey(StoreKeys::KitOwnedKey(10, StoreKeys::KitPart::Rims, 0)));
        EXPECT_EQ(m.mm->Judul->text, "LINTAS");
        EXPECT_EQ(m.mm->Uang->text, "5,000");
        EXPECT_EQ(engine::Application::targetFrameRate(), 60);
        EXPECT_EQ(engine::Application::qualityLevel(), 3);
        m.controller->SetActive(false);
    }
    // The grant is not made twice, even with vehicle 0's key gone.
    Store().DeleteKey(StoreKeys::CarKey(0));
    Menu again(world);
    again.Start();
    EXPECT_FALSE(Store().HasKey(StoreKeys::CarKey(0)));
}

TEST(MenuPanels, StoredVehicleOutsideTheListBecomesVehicleZero) {
    struct Case {
        int stored, id;
    };
    for (Case c : {Case{1, 1}, Case{2, 0}, Case{99, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.stored);
        test::World world;
        Store().SetInt(StoreKeys::CarID, c.stored);
        Menu m(world);   // two vehicles
        m.Start();
        EXPECT_EQ(m.mm->ID, c.id);
        EXPECT_EQ(Store().GetInt(StoreKeys::CarID), c.id);
    }
}

TEST(MenuPanels, FadeCoversTheMenuThenClearsAndGoes) {
    test::World world;
    Menu m(world);
    engine::Image* fade = m.mm->screenFade;
    m.Start(1);
    EXPECT_GT(fade->color.a, 0.99f);
    EXPECT_FALSE(fade->raycastTarget);
    world.RunSeconds(1.0);
    EXPECT_NEAR(fade->color.a, 0.7f, 0.02f);   // 0.3 a second
    EXPECT_TRUE(fade->gameObject().activeSelf());
    world.RunSeconds(2.5);
    EXPECT_LE(fade->color.a, 0.0f);
    EXPECT_FALSE(fade->gameObject().activeSelf());

    // A fade the scene left showing stays as it is.
    test::World other;
    Menu shown(other);
    shown.mm->screenFade->color = {0, 0, 0, 0.5f};
    shown.Start(30);
    EXPECT_EQ(shown.mm->screenFade->color.a, 0.5f);
    EXPECT_TRUE(shown.mm->screenFade->gameObject().activeSelf());
}

TEST(MenuPanels, PlayLoadsTheDriveBehindTheBarAndIgnoresASecondPress) {
    test::World world;
    world.WriteScene("Play", OneObjectScene("DriveRoot"));
    world.WriteScene("Elsewhere", OneObjectScene("ElsewhereRoot"));
    Menu m(world);
    m.Start();
    m.mm->CanvasLoading->SetActive(false);
    m.mm->TombolPlay();
    EXPECT_TRUE(m.mm->CanvasLoading->activeSelf());
    std::shared_ptr<engine::AsyncOperation> load = m.mm->async;
    ASSERT_NE(load, nullptr);
    m.mm->TombolPlay();
    m.mm->GantiScenePlay("Elsewhere");
    m.mm->GantiScene("Elsewhere");
    EXPECT_EQ(m.mm->async, load);
    EXPECT_TRUE(test::ErrorLines().empty());
    // Frame by frame until the drive replaces the menu: the bar follows the load.
    engine::Image* bar = m.mm->loadingBar;
    for (int frame = 0; frame < 600 && !load->isDone(); ++frame) {
        float before = load->progress();
        world.RunFrames(1);
        if (!load->isDone()) {
            EXPECT_GE(bar->fillAmount, before);
        }
    }
    ASSERT_TRUE(load->isDone());
    world.RunFrames(1);
    EXPECT_TRUE(engine::SceneManager::IsLoaded("Play"));
    EXPECT_FALSE(engine::SceneManager::IsLoaded("Elsewhere"));
    EXPECT_NE(engine::FindByName("DriveRoot"), nullptr);
    EXPECT_EQ(engine::FindByName("MenuController"), nullptr);
}

// A destination bound to a scene that does not exist leaves the menu usable: the loading
// panel goes and the next press loads.
TEST(MenuPanels, AFailedSceneChangeLeavesTheMenuUsable) {
    test::World world;
    world.WriteScene("Play", OneObjectScene("DriveRoot"));
    Menu m(world);
    m.Start();
    m.mm->CanvasLoading->SetActive(false);
    m.mm->GantiScenePlay("Nowhere");
    world.RunFrames(1);
    EXPECT_FALSE(m.mm->CanvasLoading->activeSelf());
    EXPECT_FALSE(test::ErrorLines().empty());
    m.mm->TombolPlay();
    ASSERT_TRUE(world.RunUntil([] { return engine::FindByName("DriveRoot") != nullptr; }, 5.0));
}

// The wipe asks first; "no" keeps everything; "yes" wipes and loads the menu anew, whose
// start makes the first-run grant again.
TEST(MenuPanels, HapusAsksThenWipesAndReloadsTheMenu) {
    test::World world;
    world.WriteScene("Menu", {{"format", 1},
                              {"objects", {{{"id", 1}, {"name", "NewMenu"}, {"components", {{{"type", "MenuManager"}, {"id", 2}}}}}}}});
    Menu m(world);
    m.Start();
    Store().SetInt(StoreKeys::CarKey(1), StoreKeys::kOwned);
    Store().SetInt(StoreKeys::Currency, 123);

    m.mm->Hapus();
    EXPECT_TRUE(m.mm->HapusConfirm->activeSelf());
    EXPECT_EQ(Store().GetInt(StoreKeys::CarKey(1)), StoreKeys::kOwned);
    m.mm->HapusBatal();
    EXPECT_FALSE(m.mm->HapusConfirm->activeSelf());
    world.RunFrames(1);
    EXPECT_EQ(Store().GetInt(StoreKeys::CarKey(1)), StoreKeys::kOwned);

    m.mm->Hapus();
    m.mm->HapusYa();
    EXPECT_FALSE(Store().HasKey(StoreKeys::CarKey(1)));
    EXPECT_FALSE(Store().HasKey(StoreKeys::FirstRun));
    EXPECT_EQ(Store().GetInt(StoreKeys::Currency), 5000);
    world.RunFrames(3);
    EXPECT_EQ(engine::FindByName("MenuController"), nullptr);
    EXPECT_NE(engine::FindByName("NewMenu"), nullptr);
    EXPECT_EQ(Store().GetInt(StoreKeys::FirstRun), StoreKeys::kOwned);
    EXPECT_EQ(Store().GetInt(StoreKeys::CarKey(0)), StoreKeys::kOwned);
    EXPECT_FALSE(Store().HasKey(StoreKeys::CarKey(1)));
}

TEST(MenuPanels, KeyHWipesOnlyInDeveloperMode) {
    for (bool developer : {false, true}) {
        SCOPED_TRACE(developer ? "developer" : "player");
        test::World world;
        engine::Application::setDeveloperMode(developer);
        Menu m(world);
        m.Start();
        Store().SetInt(StoreKeys::CarKey(1), StoreKeys::kOwned);
        Store().SetInt(StoreKeys::Currency, 700);
        engine::Input::SetKey("h", true);
        world.RunFrames(1);
        engine::Input::SetKey("h", false);
        EXPECT_EQ(Store().HasKey(StoreKeys::CarKey(1)), !developer);
        EXPECT_EQ(m.mm->Uang->text, developer ? "5,000" : "700");
        engine::Application::setDeveloperMode(false);
    }
}

TEST(MenuPanels, RateOpensTheStoreListingOfThisGame) {
    test::World world;
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Menu m(world);
    m.mm->urlRate = "https://store.example.org/apps/details?id=";
    m.Start();
    m.mm->TombolRate();
    m.mm->TombolMore();   // no address set: nothing opened
    engine::Application::SetUrlOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.org/apps/details?id=id.lintas.game"});
}

namespace {

constexpr float kWatch = 2.0f;

void CloseTheAd(test::World& world) {
    GameObject* overlay = engine::Ads::overlay();
    ASSERT_NE(overlay, nullptr);
    engine::Transform* close = overlay->transform().Find("AdClose");
    ASSERT_NE(close, nullptr);
    close->gameObject().GetComponent<engine::Button>()->Click();
    world.RunFrames(1);
    ASSERT_FALSE(engine::Ads::showing());
}

}  // namespace

// Each step starts a rewarded ad for money or for the previewed livery and watches it or
// closes it early; the wallet and the livery keys show which rewards came.
TEST(MenuAds, OneRewardIsPendingAtATime) {
    enum Step { MoneyEarly, MoneyWatched, LiveryWatched };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int money;
        bool livery;
        int gifts;   // free-money gifts left: one is used only when its money is granted
        int giftsAtStart = 2;
    };
    const Case cases[] = {
        {"money watched", {MoneyWatched}, 6000, false, 1},
        {"livery watched", {LiveryWatched}, 5000, true, 2},
        {"money closed early, then the livery watched", {MoneyEarly, LiveryWatched}, 5000, true, 2},
        {"money closed early, then money watched", {MoneyEarly, MoneyWatched}, 6000, false, 1},
        {"money watched with no gift left", {MoneyWatched}, 5000, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        engine::AdSettings s;
        s.loadDelay = 0.25f;
        s.rewardedWatchSeconds = kWatch;
        engine::Ads::Configure(s);
        Store().SetInt(StoreKeys::CarID, 1);
        Store().SetString(StoreKeys::GambarKey(1), "/pictures/bus.png");
        Store().SetInt(StoreKeys::counter, c.giftsAtStart);
        Menu m(world);
        m.Start();
        m.mm->LiveryNumber = 7;
        for (Step step : c.steps) {
            ASSERT_TRUE(world.RunUntil([&] { return m.mm->rewardedAd && m.mm->rewardedAd->IsLoaded(); }, 2.0));
            bool MenuManager::*flag = step == LiveryWatched ? &MenuManager::RewardedLivery : &MenuManager::RewardedMoney;
            ASSERT_TRUE(m.mm->StartRewarded(flag, m.mm->WarningConnection));
            world.RunSeconds(step == MoneyEarly ? kWatch / 2 : kWatch + 0.1);
            CloseTheAd(world);
            EXPECT_FALSE(m.mm->RewardedMoney);
            EXPECT_FALSE(m.mm->RewardedLivery);
        }
        world.RunFrames(1);
        EXPECT_EQ(Keuangan::currency, c.money);
        EXPECT_EQ(Store().GetInt(StoreKeys::LiveryKey(1)), c.livery ? 7 : 0);
        EXPECT_EQ(Store().HasKey(StoreKeys::GambarKey(1)), !c.livery);
        EXPECT_EQ(m.mm->counter, c.gifts);
        EXPECT_FALSE(m.mm->WarningConnection->activeSelf());
    }
}

TEST(MenuAds, NoAdShowsTheWarningAndSetsNothing) {
    test::World world;
    engine::AdSettings s;
    s.offline = true;
    engine::Ads::Configure(s);
    Menu m(world);
    m.Start();
    world.RunSeconds(1.0);
    EXPECT_FALSE(m.mm->StartRewarded(&MenuManager::RewardedMoney, m.mm->WarningConnection));
    EXPECT_FALSE(m.mm->RewardedMoney);
    EXPECT_TRUE(m.mm->WarningConnection->activeSelf());
}
