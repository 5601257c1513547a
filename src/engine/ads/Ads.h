// The ads platform as the game calls it: initialise once, then per kind of ad create an ad
// object for a placement, load it with a request, ask whether it is loaded and show it.
//
//   engine::Ads::Initialize([] {});
//   auto interstitial = std::make_shared<engine::InterstitialAd>(engine::Ads::kInterstitialPlacement);
//   interstitial->Load(engine::AdRequest{});
//   if (interstitial->IsLoaded()) interstitial->Show();
//
// This build has no ad network behind it: nothing ever loads, so IsLoaded answers false,
// Show does nothing, and a rewarded interstitial's load completes at once with an error.
// Every event the game subscribes to stays silent. The calls and their order are the ones
// the game makes, so a real service can sit behind the same interface.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// What an ad is loaded with: a plain request, or one carrying keywords.
struct AdRequest {
    std::vector<std::string> keywords;
};

struct AdError {
    std::string message;
};

// What a rewarded ad grants when watched to the end.
struct AdReward {
    double amount = 0;
    std::string type;
};

class Ads {
public:
    // The account's two placements: interstitials, and everything rewarded.
    static constexpr const char* kInterstitialPlacement = "lintas-interstitial";
    static constexpr const char* kRewardedPlacement = "lintas-rewarded";

    // Starts the service; `onComplete` runs once it is ready (here: at once).
    static void Initialize(std::function<void()> onComplete);
    static bool initialized();
    // Forgets the initialisation (tests).
    static void Reset();
};

// A full-screen ad between scenes and tiles.
class InterstitialAd {
public:
    explicit InterstitialAd(std::string placement) : placement_(std::move(placement)) {}
    void Load(const AdRequest& request);
    bool IsLoaded() const { return false; }
    void Show() {}
    const std::string& placement() const { return placement_; }
    // Load calls made on this object (so callers can be checked without a network).
    int loadRequests() const { return loads_; }

private:
    std::string placement_;
    int loads_ = 0;
};

// An ad the player chooses to watch for a reward.
class RewardedAd {
public:
    explicit RewardedAd(std::string placement) : placement_(std::move(placement)) {}
    std::function<void(const AdReward&)> onRewardEarned;
    std::function<void()> onClosed;

    void Load(const AdRequest& request);
    bool IsLoaded() const { return false; }
    void Show() {}
    const std::string& placement() const { return placement_; }
    int loadRequests() const { return loads_; }

private:
    std::string placement_;
    int loads_ = 0;
};

// A rewarded ad offered without being asked for (the fuel-limit panel). It is loaded by a
// class-wide call that hands over the ad, or an error, when the load completes.
class RewardedInterstitialAd {
public:
    using LoadHandler = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
    static void Load(const std::string& placement, const AdRequest& request, LoadHandler done);

    std::function<void()> onPresented, onDismissed, onPaid, onImpression;
    std::function<void(const AdError&)> onFailedToPresent;

    void Show(std::function<void(const AdReward&)> onReward);
    const std::string& placement() const { return placement_; }

private:
    explicit RewardedInterstitialAd(std::string placement) : placement_(std::move(placement)) {}
    std::string placement_;
};

}  // namespace engine
