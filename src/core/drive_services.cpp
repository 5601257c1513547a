// GameManager: the services the drive's features share: the full-screen fades around tile
// changes and scene changes, and the ad requests.
#include "core/GameManager.h"

#include "engine/ads/Ads.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"

namespace {

// The keyword of the rewarded interstitial's request.
constexpr const char* kRewardedInterstitialKeyword = "bus-simulator";

}  // namespace

void GameManager::ReflectServices(engine::Reflector<GameManager>& r) {
    r.field("screenFade", &GameManager::screenFade);
    r.field("Shop", &GameManager::Shop);
    r.field("WarningConnection", &GameManager::WarningConnection);
    r.field("rewardedfuelunlimited", &GameManager::rewardedfuelunlimited);
    r.field("rewardedTeleport", &GameManager::rewardedTeleport);
    r.field("rewardedFinish", &GameManager::rewardedFinish);
    r.operation("ScreenFadeIn", &GameManager::ScreenFadeIn);
    r.operation("ScreenFadeOut", &GameManager::ScreenFadeOut);
}

void GameManager::CreateAds() {
    engine::Ads::Initialize([] {});
    RequestInterstitial();
    RequestRewarded();
    RequestAndLoadRewardedInterstitialAd();
}

engine::Routine GameManager::ScreenFadeIn(float speed) {
    if (!screenFade) co_return;
    engine::Color color = screenFade->color;
    float alpha = 0;
    color.a = alpha;
    screenFade->color = color;
    while (alpha < 1) {
        alpha += engine::Time::delta() * speed;
        color.a = alpha;
        if (screenFade) screenFade->color = color;
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine GameManager::ScreenFadeOut(float speed) {
    if (!screenFade) co_return;
    engine::Color color = screenFade->color;
    float alpha = 1;
    color.a = alpha;
    screenFade->color = color;
    while (alpha > 0) {
        alpha -= engine::Time::delta() * speed;
        color.a = alpha;
        if (screenFade) screenFade->color = color;
        co_await engine::Wait::NextFrame();
    }
}

// TODO: the ad placements (rewards, closed handlers, the rewarded interstitial's events and
// log lines) grow these into their full form beside the reward handlers.
void GameManager::RequestInterstitial() {
    interstitial = std::make_shared<engine::InterstitialAd>(engine::Ads::kInterstitialPlacement);
    interstitial->Load(engine::AdRequest{});
}

void GameManager::RequestRewarded() {
    rewardedAd = std::make_shared<engine::RewardedAd>(engine::Ads::kRewardedPlacement);
    rewardedAd->Load(engine::AdRequest{});
}

void GameManager::RequestAndLoadRewardedInterstitialAd() {
    engine::RewardedInterstitialAd::Load(
        engine::Ads::kRewardedPlacement, engine::AdRequest{{kRewardedInterstitialKeyword}},
        [this](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
            if (error) return;
            rewardedInterstitialAd = std::move(ad);
        });
}
