#include "engine/ads/Ads.h"

namespace engine {
namespace {
bool gInitialized = false;
}

void Ads::Initialize(std::function<void()> onComplete) {
    gInitialized = true;
    if (onComplete) onComplete();
}

bool Ads::initialized() { return gInitialized; }

void Ads::Reset() { gInitialized = false; }

void InterstitialAd::Load(const AdRequest&) { ++loads_; }

void RewardedAd::Load(const AdRequest&) { ++loads_; }

void RewardedInterstitialAd::Load(const std::string&, const AdRequest&, LoadHandler done) {
    // No network here: the load fails at once, as a real one does without a fill.
    const AdError error{"no ad service in this build"};
    if (done) done(nullptr, &error);
}

void RewardedInterstitialAd::Show(std::function<void(const AdReward&)>) {}

}  // namespace engine
