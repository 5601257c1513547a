// MenuManager: the menu's ads. Once the privacy consent is settled (the menu's start, or the
// player's answer on the consent panel) the menu starts the ads platform and asks for an
// interstitial (shown on the way to the drive) and a rewarded ad (free money, a livery); the
// rewarded ad's reward grants what the button that started it asked for. No ad is asked for
// before the consent: a player who declines gets only non-personalised requests.
//
// One reward is pending at a time: the button that starts the rewarded ad sets its own flag
// and clears the other, and every close of the ad clears both, so a money ad closed early
// cannot turn the next livery ad into money. A button pressed with no ad loaded shows its
// warning (when it has one) and sets nothing.
#include "menu/MenuManager.h"

#include "ads/GDPR.h"
#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <string>

namespace {

// A reward amount as plain decimal text, as short as it reads back: 1 -> "1", 2.5 -> "2.5".
std::string AmountText(double amount) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, amount);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

void MenuManager::ReflectAds(engine::Reflector<MenuManager>& r) {
    r.field("RewardedMoney", &MenuManager::RewardedMoney);
    r.field("RewardedLivery", &MenuManager::RewardedLivery);
}

void MenuManager::CreateAds() {
    if (adsCreated_) return;
    adsCreated_ = true;
    engine::Ads::Initialize([] {});
    RequestInterstitial();
    RequestRewarded();
}

void MenuManager::RequestInterstitial() {
    interstitial = std::make_shared<engine::InterstitialAd>(engine::Ads::kInterstitialPlacement);
    interstitial->Load(GDPR::Request());
}

void MenuManager::RequestRewarded() {
    rewardedAd = std::make_shared<engine::RewardedAd>(engine::Ads::kRewardedPlacement);
    rewardedAd->onRewardEarned = [this](const engine::AdReward& reward) { HandleUserEarnedReward(reward); };
    rewardedAd->onClosed = [this] { HandleRewardedAdClosed(); };
    rewardedAd->Load(GDPR::Request());
}

void MenuManager::HandleRewardedAdClosed() {
    // Closed early or watched: whatever was pending goes with this ad.
    RewardedMoney = false;
    RewardedLivery = false;
    RequestRewarded();
}

void MenuManager::HandleUserEarnedReward(const engine::AdReward& reward) {
    engine::Log::Info("HandleUserEarnedReward " + AmountText(reward.amount) + " " + reward.type);
    engine::Show(Shop, false);
    if (RewardedMoney) {
        RewardedMoney = false;
        // A gift is used up only when its money is granted; none left, none granted.
        if (TakeGift()) {
            Keuangan::AddCurrency(kFreeMoney);
        } else {
            engine::Log::Warning("MenuManager: a money reward with no gift left; nothing is granted");
        }
    } else if (RewardedLivery) {
        RewardedLivery = false;
        GrantLivery();   // livery.cpp: stored, on the body, the offer closed
    }
}

bool MenuManager::StartRewarded(bool MenuManager::*flag, engine::GameObject* warning) {
    if (!rewardedAd || !rewardedAd->IsLoaded() || engine::Ads::showing()) {
        engine::Show(warning, true);
        return false;
    }
    RewardedMoney = false;
    RewardedLivery = false;
    this->*flag = true;
    if (!rewardedAd->Show()) {
        this->*flag = false;
        engine::Show(warning, true);
        return false;
    }
    return true;
}
