// The start of the built menu scene, as the game loads it: the splash over the consent panel
// over the menu, the ads only after the player's answer, and the menu loaded again in the same
// run with no second splash and no second question. Skipped when the world is not built.
#include "ads/AppOpenShow.h"
#include "ads/EeaCheck.h"
#include "ads/GDPR.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Paths.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "menu/MenuManager.h"
#include "support/BuiltWorld.h"
#include "support/LoopbackHttp.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

TEST(MenuStart, TheBuiltMenuShowsTheSplashAndAsksOnceARun) {
    if (!std::filesystem::exists(test::kBuiltData / "scenes" / "Menu.scene.json"))
        GTEST_SKIP() << "the world is not built in " << test::kBuiltData.string();
    test::World world;
    test::LoopbackHttpServer server;
    server.Serve("/eea", test::CannedAnswer::Text(R"({"is_request_in_eea_or_unknown": true})"));
    EeaCheck::Settings eea;
    eea.address = server.Address("/eea");
    eea.allowLoopbackHttp = true;
    EeaCheck::Configure(eea);
    engine::Paths::SetDataDir(test::kBuiltData);

    ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
    world.RunFrames(2);   // the load at the end of the first, the menu's start in the second
    MenuManager* menu = engine::FindObjectOfType<MenuManager>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->gDPR, nullptr);
    engine::GameObject* panel = menu->gDPR->PanelPrivacy;
    ASSERT_NE(panel, nullptr);
    engine::GameObject* splash = AppOpenShow::instance;
    ASSERT_NE(splash, nullptr);
    AppOpenShow* show = splash->GetComponent<AppOpenShow>();
    ASSERT_NE(show->SplashScreen, nullptr);
    EXPECT_TRUE(show->SplashScreen->gameObject().activeInHierarchy());
    EXPECT_TRUE(panel->activeSelf()) << "the panel asks while the answer is unknown";
    EXPECT_EQ(menu->interstitial, nullptr) << "no ad before the consent";

    // The service says "inside": the panel stays, under the splash until the splash goes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!EeaCheck::settled() && std::chrono::steady_clock::now() < giveUp) {
        world.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(EeaCheck::settled());
    world.RunSeconds(6.0);
    EXPECT_FALSE(show->SplashScreen->gameObject().activeInHierarchy());
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt(StoreKeys::IsFirst), 1);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(menu->interstitial, nullptr);

    engine::Transform* accept = panel->transform().Find("Privasi/Card/Setuju");
    ASSERT_NE(accept, nullptr);
    accept->gameObject().GetComponent<engine::Button>()->Click();
    world.RunFrames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::SettingsStore::Instance().GetInt(StoreKeys::Policy), StoreKeys::kPolicyAccepted);
    ASSERT_NE(menu->interstitial, nullptr);
    EXPECT_FALSE(menu->interstitial->lastRequest().nonPersonalised);

    // Back from a drive: the menu anew.
    ASSERT_TRUE(engine::SceneManager::LoadScene("Menu"));
    world.RunFrames(2);
    MenuManager* again = engine::FindObjectOfType<MenuManager>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->gDPR->PanelPrivacy->activeSelf());
    EXPECT_NE(again->interstitial, nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<AppOpenShow>(true).size(), 1u) << "the menu's copy of the splash is gone";
    EXPECT_EQ(AppOpenShow::instance, splash);
    EXPECT_FALSE(show->SplashScreen->gameObject().activeInHierarchy());
    EXPECT_EQ(server.requests(), 1);
}
