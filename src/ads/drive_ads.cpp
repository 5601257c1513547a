// GameManager: the drive's ads. Creation starts the ads platform and asks for an
// interstitial, a rewarded ad and the fuel-limit panel's rewarded interstitial; the rewarded
// ad's reward grants what the button that started it asked for.
//
// One reward is pending at a time: the button that starts the rewarded ad sets its own flag
// and clears the others, and every close of the ad clears them all, so an ad closed early
// leaves nothing behind for the next one to grant. A button pressed with no ad loaded shows
// WarningConnection and sets nothing.
#include "core/GameManager.h"

#include "ads/GDPR.h"
#include "engine/ads/Ads.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "trips/FuelSystem.h"

#include <charconv>
#include <string>

namespace {

// The keyword of the rewarded interstitial's request.
constexpr const char* kRewardedInterstitialKeyword = "bus-simulator";

// A reward amount as plain decimal text, as short as it reads back: 1 -> "1", 2.5 -> "2.5".
std::string AmountText(double amount) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, amount);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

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
    interstitial->Load(GDPR::Request());
}

void GameManager::RequestRewarded() {
    rewardedAd = std::make_shared<engine::RewardedAd>(engine::Ads::kRewardedPlacement);
    rewardedAd->onRewardEarned = [this](const engine::AdReward& reward) { HandleUserEarnedReward(reward); };
    rewardedAd->onClosed = [this] { HandleRewardedAdClosed(); };
    rewardedAd->Load(GDPR::Request());
}

// Every request of the drive follows the player's stored consent (a decline: non-personalised).
engine::AdRequest GameManager::CreateAdRequest() const { return GDPR::Request({kRewardedInterstitialKeyword}); }

void GameManager::RequestAndLoadRewardedInterstitialAd() {
    engine::Log::Info("Requesting Rewarded Interstitial ad.");
    engine::RewardedInterstitialAd::Load(
        engine::Ads::kRewardedPlacement, CreateAdRequest(),
        [this](std::shared_ptr<engine::RewardedInterstitialAd> ad, const engine::AdError* error) {
            if (error || !ad) {
                engine::Log::Info("Rewarded Interstitial ad load failed with error: " +
                                  (error ? error->message : std::string()));
                return;
            }
            rewardedInterstitialAd = std::move(ad);
            engine::Log::Info("Rewarded Interstitial ad loaded.");
            rewardedInterstitialAd->onPresented = [] { engine::Log::Info("Rewarded Interstitial ad presented."); };
            rewardedInterstitialAd->onDismissed = [this] {
                engine::Log::Info("Rewarded Interstitial ad dismissed.");
                engine::Show(PanelFuelLimit, false);
                rewardedInterstitialAd = nullptr;
                // A fresh one, so the fuel-limit panel's next offer has an ad too.
                RequestAndLoadRewardedInterstitialAd();
            };
            rewardedInterstitialAd->onFailedToPresent = [this](const engine::AdError&) {
                engine::Log::Info("Rewarded Interstitial ad failed to present with error: ");
                rewardedInterstitialAd = nullptr;
                RequestAndLoadRewardedInterstitialAd();
            };
            rewardedInterstitialAd->onPaid = [] {
                engine::Log::Info("Rewarded interstitial ad has received a paid event.");
            };
            rewardedInterstitialAd->onImpression = [] {
                engine::Log::Info("Rewarded Interstitial ad recorded an impression.");
            };
        });
}

void GameManager::ShowRewardedInterstitialAd() {
    if (!rewardedInterstitialAd) return;
    rewardedInterstitialAd->Show([this](const engine::AdReward& reward) { userEarnedRewardCallback(reward); });
}

void GameManager::HandleUserEarnedReward(const engine::AdReward& reward) {
    engine::Log::Info("HandleUserEarnedReward " + AmountText(reward.amount) + " " + reward.type);
    // Each flag is cleared as it is granted, so the reward of one ad is granted once.
    if (rewardedTeleport) {
        rewardedTeleport = false;
        Teleport();
    }
    if (rewardedfuelunlimited) {
        rewardedfuelunlimited = false;
        if (fuelSystem) fuelSystem->freeUnlimitedFuel();
    }
    if (rewardedFinish) {
        rewardedFinish = false;
        GrantTriplePay();
    }
}

void GameManager::HandleRewardedAdClosed() {
    // Closed early or watched: whatever was pending goes with this ad.
    rewardedTeleport = false;
    rewardedfuelunlimited = false;
    rewardedFinish = false;
    RequestRewarded();
}

void GameManager::userEarnedRewardCallback(const engine::AdReward&) {
    if (fuelSystem) fuelSystem->freeUnlimitedFuel();
    engine::Show(PanelKontrol, true);
    engine::Show(PanelFuelLimit, false);
}

bool GameManager::StartRewarded(bool GameManager::*flag) {
    if (!rewardedAd || !rewardedAd->IsLoaded() || engine::Ads::showing()) {
        engine::Show(WarningConnection, true);
        return false;
    }
    rewardedTeleport = false;
    rewardedfuelunlimited = false;
    rewardedFinish = false;
    this->*flag = true;
    if (!rewardedAd->Show()) {
        this->*flag = false;
        engine::Show(WarningConnection, true);
        return false;
    }
    return true;
}
