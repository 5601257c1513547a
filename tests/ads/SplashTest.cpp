// The start-up splash: up for 5 s, then the app-open ad on every launch but the first (when
// one loaded in time), then the fade; once a run, kept across scene changes, a later copy
// gone at once; and the logo's constant-speed growth.
#include "ads/AppOpenShow.h"
#include "ads/SplashScreen.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <string>

using engine::GameObject;

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

// The splash as the menu scene has it: the object with AppOpenShow, the full-screen picture
// under it and the logo on the picture. Inactive until Start, as a scene sets its fields first.
struct Splash {
    explicit Splash(test::World& w) : world(&w) {
        root = &w.Object("AppOpenShow");
        root->SetActive(false);
        show = &root->AddComponent<AppOpenShow>();
        picture = &GameObject::Create("SplashScreen", &root->transform()).AddComponent<engine::Image>();
        logo = &GameObject::Create("Logo", &picture->transform()).AddComponent<engine::Image>();
        show->SplashScreen = picture;
    }
    void Start() {
        root->SetActive(true);
        world->RunFrames(1);
    }
    bool up() const { return engine::Object::IsAlive(picture) && picture->gameObject().activeInHierarchy(); }

    test::World* world;
    GameObject* root = nullptr;
    AppOpenShow* show = nullptr;
    engine::Image* picture = nullptr;
    engine::Image* logo = nullptr;
};

engine::AdSettings Online() {
    engine::AdSettings s;
    s.loadDelay = 0.5f;
    s.interstitialCloseSeconds = 0.5f;
    return s;
}

}  // namespace

TEST(Splash, TheAppOpenAdComesFromTheSecondLaunchOnWhenOneLoadedInTime) {
    struct Case {
        const char* name;
        bool launchedBefore;   // "IsFirst" stored
        bool online;           // the ads service can fill
        bool accepted;         // "Policy" accepted
        bool adShown;
    };
    const Case cases[] = {
        {"first launch", false, true, true, false},
        {"second launch", true, true, true, true},
        {"second launch, no ad loaded", true, false, true, false},
        {"second launch, consent not given", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        if (c.online) engine::Ads::Configure(Online());
        if (c.launchedBefore) Store().SetInt(StoreKeys::IsFirst, 1);
        if (c.accepted) Store().SetInt(StoreKeys::Policy, StoreKeys::kPolicyAccepted);
        Splash s(world);
        s.Start();
        ASSERT_NE(AppOpenShow::appOpenAd, nullptr);
        EXPECT_EQ(AppOpenShow::appOpenAd->placement(), engine::Ads::kAppOpenPlacement);
        EXPECT_EQ(AppOpenShow::appOpenAd->lastRequest().nonPersonalised, !c.accepted);

        world.RunSeconds(4.8);
        EXPECT_TRUE(s.up());
        EXPECT_FALSE(engine::Ads::showing());
        EXPECT_EQ(Store().HasKey(StoreKeys::IsFirst), c.launchedBefore) << "stored before the splash ended";

        world.RunSeconds(0.3);
        EXPECT_EQ(Store().GetInt(StoreKeys::IsFirst), 1);
        EXPECT_EQ(engine::Ads::showing(), c.adShown);
        if (c.adShown) {
            // The game stands still under the ad: the splash waits for its close.
            const float underAd = s.picture->color.a;
            world.RunSeconds(2.0);
            EXPECT_TRUE(s.up());
            EXPECT_EQ(s.picture->color.a, underAd);
            EXPECT_GT(underAd, 0.9f);
            engine::Ads::CloseShown();
            world.RunFrames(1);
            ASSERT_FALSE(engine::Ads::showing());
        }
        world.RunSeconds(0.3);
        EXPECT_TRUE(s.up());
        EXPECT_LT(s.picture->color.a, 1.0f) << "fading";
        EXPECT_FLOAT_EQ(s.logo->color.a, s.picture->color.a) << "the logo fades with the picture";
        world.RunSeconds(0.5);
        EXPECT_FALSE(s.up()) << "gone after the fade, so it takes no touch";
        EXPECT_FALSE(s.show->firstOpen);
    }
}

// Back in the menu from a drive: the splash object went along with the scene changes, and the
// menu's new copy neither shows its picture for a frame nor loads another ad.
TEST(Splash, OnceARunAcrossSceneChanges) {
    test::World world;
    engine::Ads::Configure(Online());
    world.WriteScene("Next", {{"format", 1}, {"objects", {{{"id", 1}, {"name", "Something"}}}}});
    Splash first(world);
    first.Start();
    world.RunSeconds(6.0);
    ASSERT_FALSE(first.up());
    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    world.RunFrames(1);
    ASSERT_TRUE(engine::Object::IsAlive(first.root)) << "the splash object is kept across scene changes";
    EXPECT_EQ(AppOpenShow::instance, first.root);

    Splash copy(world);
    copy.root->SetActive(true);
    EXPECT_FALSE(copy.up()) << "the copy's picture is hidden at once";
    world.RunFrames(1);
    EXPECT_FALSE(engine::Object::IsAlive(copy.root));
    EXPECT_EQ(AppOpenShow::instance, first.root);
    EXPECT_EQ(AppOpenShow::appOpenAd->loadRequests(), 1);
    world.RunSeconds(6.0);
    EXPECT_FALSE(engine::Ads::showing());
}

// A tester's script that leaves the menu at once: the splash goes with the menu's scene, with
// no ad over the drive, and the launch still counts.
TEST(Splash, LeavingTheSceneEndsTheSplashAtOnce) {
    test::World world;
    engine::Ads::Configure(Online());
    Store().SetInt(StoreKeys::IsFirst, 1);
    world.WriteScene("Play", {{"format", 1}, {"objects", {{{"id", 1}, {"name", "Drive"}}}}});
    engine::SceneManager::CreateScene("Menu");
    Splash s(world);
    s.Start();
    world.RunSeconds(1.0);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Play"));
    world.RunFrames(3);
    EXPECT_FALSE(s.up());
    world.RunSeconds(6.0);
    EXPECT_FALSE(engine::Ads::showing());
    EXPECT_EQ(Store().GetInt(StoreKeys::IsFirst), 1);
}

// The logo is a UI picture: its rectangle, laid out without the transform's scale, is sized by
// the scale too, from the size it was written with.
TEST(Splash, TheLogoGrowsAtAConstantSpeedAndStops) {
    test::World world;   // 1/60 s frames
    GameObject& logo = world.Object("Logo");
    logo.SetActive(false);
    engine::EnsureUiRect(logo).sizeDelta = {200, 100};
    logo.AddComponent<engine::Image>();
    logo.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    auto& grow = logo.AddComponent<SplashScreen>();
    grow.targetScale = {1, 1, 1};
    grow.transitionSpeed = 0.1f;
    logo.SetActive(true);
    world.RunSeconds(1.0);
    // Moved 0.1 along the straight line to the target: the same step each frame, not a blend.
    const engine::Vec3 scale = logo.transform().localScale();
    EXPECT_NEAR(glm::length(scale - engine::Vec3(0.8f)), 0.1f, 0.01f);
    EXPECT_NEAR(logo.GetComponent<engine::UiRect>()->sizeDelta.x, 200 * scale.x, 0.01f);
    world.RunSeconds(10.0);
    EXPECT_EQ(logo.transform().localScale(), engine::Vec3(1.0f));
    EXPECT_EQ(logo.GetComponent<engine::UiRect>()->sizeDelta, engine::Vec2(200, 100));
}
