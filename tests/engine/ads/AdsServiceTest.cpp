// The local ads service: an ad object's life from load to close, the settings that make it
// fail, the pause of the game while an ad covers it, and when events arrive.
#include "engine/ads/Ads.h"
#include "engine/app/Automation.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvents.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using engine::AdState;

namespace {

engine::AdSettings Online() {
    engine::AdSettings s;
    s.loadDelay = 0.5f;
    s.rewardedWatchSeconds = 5;
    s.interstitialCloseSeconds = 3;
    return s;
}

engine::Button* CloseButton() {
    engine::GameObject* overlay = engine::Ads::overlay();
    if (!overlay) return nullptr;
    for (engine::Transform* c : overlay->transform().children()) {
        if (c->gameObject().name() == "AdClose") return c->gameObject().GetComponent<engine::Button>();
    }
    return nullptr;
}

// A rewarded ad counting what it hears.
struct Probe {
    std::shared_ptr<engine::RewardedAd> ad = std::make_shared<engine::RewardedAd>(engine::Ads::kRewardedPlacement);
    int rewards = 0, closes = 0, failures = 0;
    Probe() {
        ad->onRewardEarned = [this](const engine::AdReward&) { ++rewards; };
        ad->onClosed = [this] { ++closes; };
        ad->onLoadFailed = [this](const engine::AdError&) { ++failures; };
    }
};

}  // namespace

TEST(AdsService, RewardedAdStates) {
    struct Case {
        const char* name;
        bool offline;
        double fillRate;
        bool load;
        double waitBeforeShow;   // seconds after the load (or after making the ad)
        bool show;
        double watch;            // seconds on screen before the close button; < 0: not closed
        AdState state;
        int rewards, closes;
        const char* error;       // part of lastError(); "" for none
        float timeScale;
    };
    const Case cases[] = {
        {"not loaded", false, 1, false, 1, true, -1, AdState::NotLoaded, 0, 0, "not loaded", 1},
        {"loading", false, 1, true, 0.2, false, -1, AdState::Loading, 0, 0, "", 1},
        {"loaded", false, 1, true, 0.6, false, -1, AdState::Loaded, 0, 0, "", 1},
        {"shown", false, 1, true, 0.6, true, -1, AdState::Shown, 0, 0, "", 0},
        {"closed early", false, 1, true, 0.6, true, 2, AdState::ClosedEarly, 0, 1, "", 1},
        {"watched to the end", false, 1, true, 0.6, true, 5.2, AdState::Watched, 1, 1, "", 1},
        {"offline", true, 1, true, 0.6, true, -1, AdState::NotLoaded, 0, 0, "offline", 1},
        {"fill-rate miss", false, 0, true, 0.6, true, -1, AdState::NotLoaded, 0, 0, "no fill", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        engine::AdSettings s = Online();
        s.offline = c.offline;
        s.fillRate = c.fillRate;
        engine::Ads::Configure(s);
        Probe p;
        if (c.load) p.ad->Load({});
        world.RunSeconds(c.waitBeforeShow);
        if (c.show) {
            const bool shown = p.ad->Show();
            EXPECT_EQ(shown, c.state == AdState::Shown || c.state == AdState::ClosedEarly || c.state == AdState::Watched);
        }
        world.RunFrames(1);
        if (c.watch >= 0) {
            world.RunSeconds(c.watch);
            ASSERT_NE(CloseButton(), nullptr);
            CloseButton()->Click();
            world.RunFrames(1);
        }
        EXPECT_EQ(engine::AdStateName(p.ad->state()), std::string(engine::AdStateName(c.state)));
        EXPECT_EQ(p.rewards, c.rewards);
        EXPECT_EQ(p.closes, c.closes);
        EXPECT_NE(p.ad->lastError().find(c.error), std::string::npos) << p.ad->lastError();
        if (!*c.error) {
            EXPECT_EQ(p.ad->lastError(), "");
        }
        EXPECT_EQ(engine::Time::timeScale(), c.timeScale);
        EXPECT_EQ(engine::Ads::showing(), c.state == AdState::Shown);
    }
}

// A load's result and a show's events come with a later frame, never inside the call, so
// a handler can start another load or show without running into itself.
TEST(AdsService, EventsComeFromTheFrameNotFromTheCall) {
    test::World world;
    engine::AdSettings s = Online();
    s.loadDelay = 0;
    engine::Ads::Configure(s);
    std::shared_ptr<engine::RewardedInterstitialAd> got;
    int answers = 0, presented = 0, failed = 0;
    engine::RewardedInterstitialAd::Load(engine::Ads::kRewardedPlacement, {},
                                         [&](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError*) {
                                             ++answers;
                                             got = std::move(ad);
                                         });
    EXPECT_EQ(answers, 0);
    world.RunFrames(1);
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(got);
    got->onPresented = [&] { ++presented; };
    got->onFailedToPresent = [&](const engine::AdError&) { ++failed; };
    got->Show([](const engine::AdReward&) {});
    EXPECT_EQ(presented, 0);
    got->Show([](const engine::AdReward&) {});   // a second show while it is up fails
    EXPECT_EQ(failed, 0);
    world.RunFrames(1);
    EXPECT_EQ(presented, 1);
    EXPECT_EQ(failed, 1);
}

// An interstitial's close button does nothing before its time; the ad takes every touch.
TEST(AdsService, InterstitialClosesAfterItsTimeAndCoversTheGame) {
    test::World world;
    engine::Ads::Configure(Online());
    auto& canvas = world.Add<engine::Canvas>("HUD");
    auto& hudButton = engine::GameObject::Create("Tombol", &canvas.transform());
    engine::EnsureUiRect(hudButton).Stretch();
    hudButton.AddComponent<engine::Image>();

    auto ad = std::make_shared<engine::InterstitialAd>(engine::Ads::kInterstitialPlacement);
    int closes = 0;
    ad->onClosed = [&] { ++closes; };
    ad->Load({});
    world.RunSeconds(1);
    ad->Show();
    world.RunFrames(1);
    // No picture in this world: the plain panel with the game's name stands in.
    EXPECT_NE(engine::Ads::overlay()->transform().Find("AdPicture/AdTitle"), nullptr);
    engine::UiGraphic* top = engine::UiEvents::Raycast({640, 360});
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(engine::Canvas::RootOf(top->gameObject()), engine::Ads::overlay()->GetComponent<engine::Canvas>());

    world.RunSeconds(2);
    CloseButton()->Click();
    world.RunFrames(1);
    EXPECT_TRUE(engine::Ads::showing());
    world.RunSeconds(1.1);
    CloseButton()->Click();
    world.RunFrames(1);
    EXPECT_FALSE(engine::Ads::showing());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(ad->state(), AdState::Watched);
    EXPECT_EQ(engine::UiEvents::Raycast({640, 360})->gameObject().name(), "Tombol");
}

// The fill draws are seeded: the same seed gives the same fills and misses.
TEST(AdsService, FillRateDrawsRepeat) {
    auto draws = [] {
        test::World world;
        engine::AdSettings s = Online();
        s.fillRate = 0.5;
        s.seed = 7;
        engine::Ads::Configure(s);
        std::vector<bool> fills;
        for (int i = 0; i < 16; ++i) {
            engine::InterstitialAd ad(engine::Ads::kInterstitialPlacement);
            ad.Load({});
            world.RunSeconds(0.6);
            fills.push_back(ad.IsLoaded());
        }
        return fills;
    };
    const std::vector<bool> first = draws();
    EXPECT_EQ(first, draws());
    EXPECT_NE(std::count(first.begin(), first.end(), true), 0);
    EXPECT_NE(std::count(first.begin(), first.end(), false), 0);
}

// A reward that replaces the scene (and drops the ad's owner) leaves the ad up until it is
// closed; the game's time comes back then.
// An ad object in class-wide state (the splash keeps its app-open ad so) is destroyed at exit,
// after the statics the service made on its first use: it must still find the service there.
// The sanitizer build sees a fault here when the program ends.
namespace {
std::shared_ptr<engine::RewardedAd> keptUntilExit;
}  // namespace

TEST(AdsService, AnAdKeptUntilTheProgramEndsLeavesTheServiceCleanly) {
    test::World world;
    keptUntilExit = std::make_shared<engine::RewardedAd>("kept-until-exit");
    world.RunFrames(1);
    EXPECT_NE(keptUntilExit, nullptr);
}

TEST(AdsService, AdOutlivesItsObjectAndTheScene) {
    test::World world;
    engine::Ads::Configure(Online());
    auto probe = std::make_unique<Probe>();
    probe->ad->Load({});
    world.RunSeconds(1);
    ASSERT_TRUE(probe->ad->Show());
    world.RunSeconds(5.2);
    EXPECT_EQ(probe->rewards, 1);
    probe.reset();
    world.RunFrames(2);
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    CloseButton()->Click();
    world.RunFrames(1);
    EXPECT_FALSE(engine::Ads::showing());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// An automation script watches a rewarded ad through its countdown and presses its close
// button by name.
TEST(AdsService, AScriptWaitsForTheRewardAndPressesClose) {
    test::World world;
    engine::Ads::Configure(Online());
    Probe p;
    p.ad->Load({});
    world.RunSeconds(1);
    ASSERT_TRUE(p.ad->Show());
    std::ostringstream out;
    const int code = engine::Automation::RunText(
        "frames 60\n"
        "expect KeptAcrossScenes:/AdOverlay GameObject.activeInHierarchy true\n"
        "frames 250\n"
        "press KeptAcrossScenes:/AdOverlay/AdClose\n"
        "frames 1\n",
        out);
    EXPECT_EQ(code, 0) << out.str();
    EXPECT_EQ(p.rewards, 1);
    EXPECT_EQ(p.closes, 1);
    EXPECT_FALSE(engine::Ads::showing());
}

// The start-up splash's app-open ad is shown only when it is loaded, fresh (under 4 hours
// old) and no other ad is up.
TEST(AdsService, AppOpenAdAvailability) {
    test::World world(1.0f);   // one-second frames: hours pass quickly
    engine::Ads::Configure(Online());
    engine::AppOpenAd appOpen;
    EXPECT_FALSE(appOpen.IsAvailable());
    appOpen.Load();
    world.RunFrames(2);
    EXPECT_TRUE(appOpen.IsAvailable());

    Probe other;
    other.ad->Load({});
    world.RunFrames(2);
    ASSERT_TRUE(other.ad->Show());
    EXPECT_FALSE(appOpen.IsAvailable());
    EXPECT_FALSE(appOpen.Show());
    world.RunFrames(6);
    engine::Ads::CloseShown();
    world.RunFrames(1);
    EXPECT_TRUE(appOpen.IsAvailable());

    world.RunSeconds(4 * 3600.0);
    EXPECT_FALSE(appOpen.IsAvailable()) << "an app-open ad loaded four hours ago is stale";
}
