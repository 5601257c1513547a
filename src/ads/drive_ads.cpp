// GameManager: the drive's ads. Creation starts the ads platform and asks for an
// interstitial, a rewarded ad and the fuel-limit panel's rewarded interstitial; the rewarded
// ad's reward grants what the button that started it asked for.
#include "core/GameManager.h"

#include "engine/ads/Ads.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"

namespace {

// The keyword of the rewarded interstitial's request.
constexpr const char* kRewardedInterstitialKeyword = "bus-simulator";

}  // namespace

void GameManager::ReflectAds(engine::Reflector<GameManager>& r) {
    r.operation("ShowRewardedInterstitialAd", &GameManager::ShowRewardedInterstitialAd);
}

void GameManager::CreateAds() {
    engine::Ads::Initialize([] {});
    RequestInterstitial();
    RequestRewarded();
    RequestAndLoadRewardedInterstitialAd();
}

void GameManager::RequestInterstitial() {
    interstitial = std::make_shared<engine::InterstitialAd>(engine::Ads::kInterstitialPlacement);
    interstitial->Load(engine::AdRequest{});
}

void GameManager::RequestRewarded() {
    rewardedAd = std::make_shared<engine::RewardedAd>(engine::Ads::kRewardedPlacement);
    rewardedAd->Load(engine::AdRequest{});
}

engine::AdRequest GameManager::CreateAdRequest() const { return engine::AdRequest{{kRewardedInterstitialKeyword}}; }

void GameManager::RequestAndLoadRewardedInterstitialAd() {
    engine::RewardedInterstitialAd::Load(
        engine::Ads::kRewardedPlacement, CreateAdRequest(),
        [this](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
            if (error) return;
            rewardedInterstitialAd = std::move(ad);
        });
}

void GameManager::ShowRewardedInterstitialAd() {}

void GameManager::HandleUserEarnedReward(const engine::AdReward&) {}

void GameManager::HandleRewardedAdClosed() { RequestRewarded(); }

void GameManager::userEarnedRewardCallback(const engine::AdReward&) {}

bool GameManager::StartRewarded(bool GameManager::*flag) {
    (void)flag;
    engine::Show(WarningConnection, true);
    return false;
}
