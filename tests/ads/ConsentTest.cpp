// The privacy consent at the menu's start, on a small menu built in code with the consent
// component and a loopback configuration service: when the panel shows, what the player's
// answer stores, and that the menu's ads are set up only once the consent is settled, with
// non-personalised requests after a decline. Also the drive's requests after a decline.
#include "ads/EeaCheck.h"
#include "ads/GDPR.h"
#include "core/GameManager.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/store/SettingsStore.h"
#include "menu/MenuManager.h"
#include "support/DriveScene.h"
#include "support/LoopbackHttp.h"
#include "support/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using engine::GameObject;

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Instance(); }

constexpr const char* kInside = R"({"is_request_in_eea_or_unknown": true})";
constexpr const char* kOutside = R"({"is_request_in_eea_or_unknown": false})";

// The service answers at `path` of `server`; the check may use plain http to it.
void AskAt(const std::string& address) {
    EeaCheck::Settings s;
    s.address = address;
    s.allowLoopbackHttp = true;
    EeaCheck::Configure(s);
}

// Frames a few real milliseconds apart until `done` holds (10 real seconds at most).
bool RunUntilReal(test::World& world, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        world.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The menu's controller with its consent component and the consent panel (hidden, as the
// scene writes it); inactive until Start, as a scene sets its fields first.
struct ConsentMenu {
    explicit ConsentMenu(test::World& w) : world(&w) {
        controller = &w.Object("MenuController");
        controller->SetActive(false);
        mm = &controller->AddComponent<MenuManager>();
        gdpr = &controller->AddComponent<GDPR>();
        mm->gDPR = gdpr;
        panel = &w.Object("PanelPrivacy");
        panel->SetActive(false);
        gdpr->PanelPrivacy = panel;
        mm->WarningConnection = &w.Object("WarningConnection");
        mm->vehicles.push_back(&w.Object("Vehicle0"));
    }
    void Start() {
        controller->SetActive(true);
        world->RunFrames(1);
    }
    bool adsSetUp() const { return mm->interstitial && mm->rewardedAd; }

    test::World* world;
    GameObject* controller = nullptr;
    MenuManager* mm = nullptr;
    GDPR* gdpr = nullptr;
    GameObject* panel = nullptr;
};

}  // namespace

// What the panel and the ads do from the start, when the service has answered (or failed), and
// after the player's answer.
TEST(Consent, PanelAndAdsFollowTheAnswerAndTheStoredDecision) {
    test::LoopbackHttpServer server;
    server.Serve("/inside", test::CannedAnswer::Text(kInside));
    server.Serve("/outside", test::CannedAnswer::Text(kOutside));
    server.Serve("/broken", test::CannedAnswer::Text("{\"is_request_in_eea_or_unknown\": "));
    test::ClosedPort closed;
    const std::string noServer = "http://127.0.0.1:" + std::to_string(closed.port()) + "/";

    enum class Press { None, Accept, Decline };
    struct Case {
        const char* name;
        std::string address;
        std::optional<int> stored;    // "Policy" before the start
        Press press;                  // the player's answer once the service has answered
        bool panelAfterAnswer;        // the panel once the service has answered (before any press)
        bool adsBeforePress;          // the ads set up before any press
        std::optional<int> policy;    // "Policy" at the end
        bool personalised;            // the menu's ad requests
    };
    const Case cases[] = {
        {"outside: hidden, ads set up", server.Address("/outside"), {}, Press::None, false, true, {}, true},
        {"inside, accepted before", server.Address("/inside"), StoreKeys::kPolicyAccepted, Press::None, false, true,
         StoreKeys::kPolicyAccepted, true},
        {"inside, declined before", server.Address("/inside"), StoreKeys::kPolicyDeclined, Press::None, false, true,
         StoreKeys::kPolicyDeclined, false},
        {"outside, declined before: still non-personalised", server.Address("/outside"), StoreKeys::kPolicyDeclined,
         Press::None, false, true, StoreKeys::kPolicyDeclined, false},
        {"inside, accept", server.Address("/inside"), {}, Press::Accept, true, false, StoreKeys::kPolicyAccepted, true},
        {"inside, decline", server.Address("/inside"), {}, Press::Decline, true, false, StoreKeys::kPolicyDeclined, false},
        {"malformed answer counts as inside", server.Address("/broken"), {}, Press::Decline, true, false,
         StoreKeys::kPolicyDeclined, false},
        {"no server counts as inside", noServer, {}, Press::Accept, true, false, StoreKeys::kPolicyAccepted, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::World world;
        AskAt(c.address);
        if (c.stored) Store().SetInt(StoreKeys::Policy, *c.stored);
        ConsentMenu m(world);
        m.Start();
        // A stored answer settles the consent at once; otherwise the panel asks from the
        // first frame, whatever the service will say.
        EXPECT_EQ(m.panel->activeSelf(), !c.stored) << "at the first frame";
        EXPECT_EQ(m.adsSetUp(), c.stored.has_value()) << "at the first frame";

        ASSERT_TRUE(RunUntilReal(world, [] { return EeaCheck::settled(); }));
        world.RunFrames(1);
        EXPECT_EQ(m.panel->activeSelf(), c.panelAfterAnswer);
        EXPECT_EQ(m.adsSetUp(), c.adsBeforePress);
        if (c.press == Press::Accept) m.gdpr->AcceptPrivacyPolicy();
        if (c.press == Press::Decline) m.gdpr->DeclinePrivacyPolicy();
        EXPECT_FALSE(m.panel->activeSelf());
        ASSERT_TRUE(m.adsSetUp());
        EXPECT_EQ(Store().HasKey(StoreKeys::Policy), c.policy.has_value());
        if (c.policy) {
            EXPECT_EQ(Store().GetInt(StoreKeys::Policy), *c.policy);
        }
        EXPECT_EQ(m.mm->interstitial->lastRequest().nonPersonalised, !c.personalised);
        EXPECT_EQ(m.mm->rewardedAd->lastRequest().nonPersonalised, !c.personalised);
        EXPECT_EQ(m.mm->interstitial->loadRequests(), 1) << "the ads are set up once";
    }
}

// The service takes 3 s: the menu's frames run on meanwhile with the panel up and no ad asked
// for; the answer "outside" then takes the panel away and sets the ads up.
TEST(Consent, TheMenuRunsWhileTheServiceIsSlow) {
    test::World world;
    test::LoopbackHttpServer server;
    server.Serve("/eea", test::CannedAnswer::Text(kOutside).After(3));
    AskAt(server.Address("/eea"));
    ConsentMenu m(world);
    m.Start();
    int framesWaiting = 0;
    ASSERT_TRUE(RunUntilReal(world, [&] {
        if (server.answered() == 0) {
            ++framesWaiting;
            EXPECT_TRUE(m.panel->activeSelf());
            EXPECT_FALSE(m.adsSetUp());
        }
        return EeaCheck::settled();
    }));
    EXPECT_GT(framesWaiting, 60) << "the menu's frames stopped while the service took 3 s";
    world.RunFrames(1);
    EXPECT_FALSE(m.panel->activeSelf());
    EXPECT_TRUE(m.adsSetUp());
}

// A menu made again in the same run (back from a drive) settles from the kept answer at its
// start: no second request, no panel, the ads at once.
TEST(Consent, AMenuLoadedAgainAsksNothingAgain) {
    test::World world;
    test::LoopbackHttpServer server;
    server.Serve("/eea", test::CannedAnswer::Text(kOutside));
    AskAt(server.Address("/eea"));
    {
        ConsentMenu first(world);
        first.Start();
        ASSERT_TRUE(RunUntilReal(world, [&] { return first.adsSetUp(); }));
        engine::DestroyNow(first.controller);
        engine::DestroyNow(first.panel);
    }
    ConsentMenu again(world);
    again.Start();
    EXPECT_FALSE(again.panel->activeSelf());
    EXPECT_TRUE(again.adsSetUp());
    EXPECT_FALSE(again.mm->interstitial->lastRequest().nonPersonalised);
    world.RunFrames(30);
    EXPECT_EQ(server.requests(), 1);
}

TEST(Consent, ThePolicyKeyOpensThePolicyPage) {
    test::World world;
    std::vector<std::string> opened;
    engine::Application::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    ConsentMenu m(world);
    m.gdpr->policyUrl = "https://lintas.example/kebijakan-privasi";
    m.Start();
    m.gdpr->TombolPrivacyPolicy();
    engine::Application::SetUrlOpener({});
    EXPECT_EQ(opened, std::vector<std::string>{"https://lintas.example/kebijakan-privasi"});
    EXPECT_TRUE(m.panel->activeSelf()) << "reading the policy answers nothing";
    EXPECT_FALSE(Store().HasKey(StoreKeys::Policy));
}

// The drive asks for its ads with the stored decision too: after a decline every request of
// the drive is non-personalised, after an accept none is.
TEST(Consent, TheDrivesRequestsFollowTheStoredDecision) {
    for (int policy : {StoreKeys::kPolicyDeclined, StoreKeys::kPolicyAccepted}) {
        SCOPED_TRACE(policy);
        test::World world;
        Store().SetInt(StoreKeys::Policy, policy);
        test::DriveScene drive(world);
        drive.Start();
        ASSERT_NE(drive.gm->interstitial, nullptr);
        ASSERT_NE(drive.gm->rewardedAd, nullptr);
        const bool non = policy == StoreKeys::kPolicyDeclined;
        EXPECT_EQ(drive.gm->interstitial->lastRequest().nonPersonalised, non);
        EXPECT_EQ(drive.gm->rewardedAd->lastRequest().nonPersonalised, non);
        EXPECT_EQ(drive.gm->CreateAdRequest().nonPersonalised, non);
        EXPECT_FALSE(drive.gm->CreateAdRequest().keywords.empty()) << "the keyword stays on the request";
    }
}
