// MenuManager: the menu's ads. Creation starts the ads platform and asks for an interstitial
// (shown on the way to the drive) and a rewarded ad (free money, a livery).
//
// Skeleton: the requests are made; the rewards are still to be built.
#include "menu/MenuManager.h"

#include "engine/ads/Ads.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"

void MenuManager::ReflectAds(engine::Reflector<MenuManager>& r) {
    r.field("RewardedMoney", &MenuManager::RewardedMoney);
    r.field("RewardedLivery", &MenuManager::RewardedLivery);
}

void MenuManager::CreateAds() {
    engine::Ads::Initialize([] {});
    RequestInterstitial();
    RequestRewarded();
}

void MenuManager::RequestInterstitial() {
    interstitial = std::make_shared<engine::InterstitialAd>(engine::Ads::kInterstitialPlacement);
    interstitial->Load(engine::AdRequest{});
}

void MenuManager::RequestRewarded() {
    rewardedAd = std::make_shared<engine::RewardedAd>(engine::Ads::kRewardedPlacement);
    rewardedAd->Load(engine::AdRequest{});
}

void MenuManager::HandleRewardedAdClosed() { RequestRewarded(); }

void MenuManager::HandleUserEarnedReward(const engine::AdReward&) {}

bool MenuManager::StartRewarded(bool MenuManager::*flag, engine::GameObject* warning) {
    (void)flag;
    engine::Show(warning, true);
    return false;
}
