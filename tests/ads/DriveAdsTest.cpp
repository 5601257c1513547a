// The drive's ads with the house-ad service switched on: which reward a rewarded ad grants
// (one pending at a time, set when its ad starts, gone when it closes), the warning when no
// ad is loaded, the fuel-limit panel's rewarded interstitial coming back after each use, and
// a tile change that meets an interstitial.
#include "core/GameManager.h"

#include "core/Keuangan.h"
#include "engine/ads/Ads.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "support/DriveScene.h"
#include "support/World.h"
#include "trips/FuelSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using nlohmann::json;

namespace {

constexpr float kWatch = 2.0f;   // seconds a rewarded ad must be watched here

struct Drive : test::DriveScene {
    using DriveScene::DriveScene;
    GameObject* bus = nullptr;
    GameObject* warning = nullptr;
    GameObject* fuelLimit = nullptr;
    GameObject* crane = nullptr;
    FuelSystem* fuel = nullptr;
};

// A drive in tile 1 with the warning panel, the fuel gauge, the fuel-limit panel and a
// rescue point 200 m away; `online` switches the ads service on before the controller's
// creation asks for its ads.
Drive MakeDrive(test::World& world, bool online = true) {
    if (online) {
        engine::AdSettings s;
        s.loadDelay = 0.25f;
        s.rewardedWatchSeconds = kWatch;
        s.interstitialCloseSeconds = 1;
        engine::Ads::Configure(s);
    }
    world.WriteScene("Menu", {{"format", 1}, {"objects", {{{"id", 1}, {"name", "MenuRoot"}}}}});
    for (int t = 1; t <= 2; ++t) world.WriteScene("Terrain " + std::to_string(t), test::EmptyTileScene("Terrain " + std::to_string(t)));
    Drive d(world);
    d.bus = &world.Object("Bus", {1500, 0, 0});
    d.bus->setTag("Player");
    d.warning = &world.Object("WarningConnection");
    d.warning->SetActive(false);
    d.fuelLimit = &world.Object("PanelFuelLimit");
    d.crane = &world.Object("CraneTeleport", {1700, 0, 40});
    d.fuel = &world.Add<FuelSystem>("Fuel");
    d.gm->WarningConnection = d.warning;
    d.gm->PanelFuelLimit = d.fuelLimit;
    d.gm->fuelSystem = d.fuel;
    d.Spawns(2, [](int city) { return Vec3(3000.0f * static_cast<float>(city) - 1500.0f, 0, 0); })
        .Player(*d.bus)
        .Panels();
    d.Start(2);
    d.gm->Crane = d.crane;
    return d;
}

void CloseTheAd(test::World& world) {
    GameObject* overlay = engine::Ads::overlay();
    ASSERT_NE(overlay, nullptr);
    engine::Transform* close = overlay->transform().Find("AdClose");
    ASSERT_NE(close, nullptr);
    close->gameObject().GetComponent<engine::Button>()->Click();
    world.RunFrames(1);
    ASSERT_FALSE(engine::Ads::showing());
}

bool Teleported(const Drive& d) { return glm::length(d.bus->transform().position() - d.crane->transform().position()) < 0.01f; }

bool Logged(const std::string& line) {
    const auto& h = engine::Log::History();
    return std::any_of(h.begin(), h.end(), [&](const engine::LogLine& l) { return l.text == line; });
}

}  // namespace

// Each step starts a rewarded ad for a reward (or lets one arrive with none pending) and
// watches it or closes it early; what the drive ends up with shows which rewards came.
TEST(DriveAds, OneRewardIsPendingAtATime) {
    enum Step { TeleportEarly, TeleportWatched, FuelWatched, FuelAndTeleportInOneFrame, StrayReward };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool teleported, unlimited;
    };
    const Case cases[] = {
        {"a reward for a flag that was not set grants nothing", {StrayReward}, false, false},
        {"the teleport ad watched", {TeleportWatched}, true, false},
        {"the teleport ad closed early, then the fuel ad watched", {TeleportEarly, FuelWatched}, false, true},
        {"the teleport ad closed early, then a stray reward", {TeleportEarly, StrayReward}, false, false},
        {"two buttons in one frame: the second finds the ad up", {FuelAndTeleportInOneFrame}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        Drive d = MakeDrive(world);
        world.RunSeconds(0.5);   // the rewarded ad loads
        for (Step step : c.steps) {
            ASSERT_TRUE(world.RunUntil([&] { return d.gm->rewardedAd && d.gm->rewardedAd->IsLoaded(); }, 2.0));
            switch (step) {
                case StrayReward:
                    d.gm->HandleUserEarnedReward({1, "reward"});
                    break;
                case TeleportEarly:
                    ASSERT_TRUE(d.gm->StartRewarded(&GameManager::rewardedTeleport));
                    EXPECT_TRUE(d.gm->rewardedTeleport);
                    world.RunSeconds(kWatch / 2);
                    CloseTheAd(world);
                    break;
                case TeleportWatched:
                case FuelWatched:
                    ASSERT_TRUE(d.gm->StartRewarded(step == FuelWatched ? &GameManager::rewardedfuelunlimited
                                                                        : &GameManager::rewardedTeleport));
                    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
                    world.RunSeconds(kWatch + 0.1);
                    CloseTheAd(world);
                    break;
                case FuelAndTeleportInOneFrame:
                    ASSERT_TRUE(d.gm->StartRewarded(&GameManager::rewardedfuelunlimited));
                    EXPECT_FALSE(d.gm->StartRewarded(&GameManager::rewardedTeleport));
                    EXPECT_TRUE(d.warning->activeSelf());
                    EXPECT_TRUE(d.gm->rewardedfuelunlimited);
                    EXPECT_FALSE(d.gm->rewardedTeleport);
                    world.RunSeconds(kWatch + 0.1);
                    CloseTheAd(world);
                    break;
            }
        }
        EXPECT_EQ(Teleported(d), c.teleported);
        EXPECT_EQ(d.fuel->unlimited, c.unlimited);
        EXPECT_FALSE(d.gm->rewardedTeleport || d.gm->rewardedfuelunlimited || d.gm->rewardedFinish);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

// Offline, every reward button answers with the warning and the drive goes on.
TEST(DriveAds, OfflineEveryRewardButtonWarns) {
    test::World world;   // the test worlds run offline
    Drive d = MakeDrive(world, false);
    world.RunSeconds(1);
    for (bool GameManager::*flag : {&GameManager::rewardedTeleport, &GameManager::rewardedfuelunlimited,
                                    &GameManager::rewardedFinish}) {
        d.warning->SetActive(false);
        EXPECT_FALSE(d.gm->StartRewarded(flag));
        EXPECT_TRUE(d.warning->activeSelf());
        EXPECT_FALSE(d.gm->*flag);
    }
    world.RunFrames(1);
    EXPECT_FALSE(engine::Ads::showing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(Logged("Requesting Rewarded Interstitial ad."));
    EXPECT_TRUE(Logged("Rewarded Interstitial ad load failed with error: the ads service is offline (no network)"));
}

// The triple-pay ad watched with a trip pay of 1500: 4500 credited and "Menu" loaded at
// once, while the ad stays up over the menu until it is closed.
TEST(DriveAds, TriplePayCreditsThreeTimesThePayAndGoesToTheMenu) {
    test::World world;
    Drive d = MakeDrive(world);
    d.gm->TotalGaji = 1500;
    const int before = Keuangan::currency;
    ASSERT_TRUE(world.RunUntil([&] { return d.gm->rewardedAd->IsLoaded(); }, 2.0));
    ASSERT_TRUE(d.gm->StartRewarded(&GameManager::rewardedFinish));
    world.RunSeconds(kWatch + 0.1);
    EXPECT_EQ(Keuangan::currency, before + 4500);
    world.RunFrames(2);
    EXPECT_TRUE(engine::SceneManager::IsLoaded("Menu"));
    EXPECT_TRUE(engine::Ads::showing());
    CloseTheAd(world);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The fuel-limit panel's ad: its reward, its log lines, and a fresh one after it is gone.
TEST(DriveAds, RewardedInterstitialGrantsFuelAndIsRequestedAgain) {
    test::World world;
    Drive d = MakeDrive(world);
    ASSERT_TRUE(world.RunUntil([&] { return d.gm->rewardedInterstitialAd != nullptr; }, 2.0));
    EXPECT_TRUE(Logged("Rewarded Interstitial ad loaded."));
    d.kontrol->SetActive(false);
    d.gm->ShowRewardedInterstitialAd();
    world.RunSeconds(kWatch + 0.1);
    EXPECT_TRUE(d.fuel->unlimited);
    EXPECT_TRUE(d.kontrol->activeSelf());
    EXPECT_FALSE(d.fuelLimit->activeSelf());
    CloseTheAd(world);
    for (const char* line : {"Rewarded Interstitial ad presented.", "Rewarded Interstitial ad recorded an impression.",
                             "Rewarded interstitial ad has received a paid event.", "Rewarded Interstitial ad dismissed."}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
    ASSERT_TRUE(world.RunUntil([&] { return d.gm->rewardedInterstitialAd != nullptr; }, 2.0))
        << "no second rewarded interstitial for the panel's next offer";

    // One that cannot show (another ad is up) is forgotten and asked for again.
    ASSERT_TRUE(world.RunUntil([&] { return d.gm->rewardedAd->IsLoaded(); }, 2.0));
    ASSERT_TRUE(d.gm->StartRewarded(&GameManager::rewardedTeleport));
    d.gm->ShowRewardedInterstitialAd();
    world.RunFrames(1);
    EXPECT_TRUE(Logged("Rewarded Interstitial ad failed to present with error: "));
    world.RunSeconds(kWatch + 0.1);
    EXPECT_TRUE(Logged("HandleUserEarnedReward 1 reward"));
    CloseTheAd(world);
    ASSERT_TRUE(world.RunUntil([&] { return d.gm->rewardedInterstitialAd != nullptr; }, 2.0));
}

// A tile change meets a loaded interstitial: the next tile loads while the ad shows or after
// it closes, and the drive comes out of the change with a fresh interstitial asked for.
TEST(DriveAds, TileChangeWithAnInterstitialCompletes) {
    test::World world;
    Drive d = MakeDrive(world);
    ASSERT_TRUE(world.RunUntil([&] { return d.gm->interstitial->IsLoaded(); }, 2.0));
    const engine::InterstitialAd* first = d.gm->interstitial.get();
    d.gm->StartRoutine(d.gm->LoadNewMap());
    ASSERT_TRUE(world.RunUntil([&] { return d.gm->TileChangeRunning(); }, 1.0));
    world.RunSeconds(1.5);
    d.gm->currentScene = "Terrain 1";
    d.gm->nextScene = "Terrain 2";
    d.gm->sensorID = 0;
    d.gm->TombolNextMap();
    world.RunFrames(1);
    ASSERT_TRUE(engine::Ads::showing());
    world.RunSeconds(1.1);
    CloseTheAd(world);
    ASSERT_TRUE(world.RunUntil([&] { return !d.gm->TileChangeRunning(); }, 5.0)) << "the tile change never ended";
    EXPECT_TRUE(engine::SceneManager::IsLoaded("Terrain 2"));
    EXPECT_NE(d.gm->interstitial.get(), first);
}
