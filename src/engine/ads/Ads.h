// The ads platform as the game calls it: initialise once, then per kind of ad create an ad
// object for a placement, load it with a request, ask whether it is loaded and show it.
//
//   engine::Ads::Initialize([] {});
//   auto interstitial = std::make_shared<engine::InterstitialAd>(engine::Ads::kInterstitialPlacement);
//   interstitial->Load(engine::AdRequest{});
//   if (interstitial->IsLoaded()) interstitial->Show();
//
// Behind it sits a local service of house ads: a load takes `loadDelay` seconds and then
// fills (a seeded draw against `fillRate`) or fails with an error text; offline every load
// fails. A shown ad covers the whole screen above every canvas (one of the game's promotion
// pictures "Ads/Promo-N", a countdown and a close button "AdClose") and survives scene
// changes. While it shows the game world is paused (time scale 0) and only the ad takes
// touches; both come back when it closes. An interstitial's close button works after
// `interstitialCloseSeconds`; a rewarded ad's reward fires when its countdown of
// `rewardedWatchSeconds` ends, and closing it before that grants nothing.
//
// Every timer runs on unscaled time. Every event (loaded, failed, presented, reward, closed)
// is delivered by Ads::Frame, which the main loop calls once a frame after the routines:
// never from inside Load or Show, so a handler may load or show again safely.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// What an ad is loaded with: a plain request, or one carrying keywords. A player who has not
// agreed to personalised ads gets requests with `nonPersonalised` set: the service then picks
// its ad from the placement alone, never from what it knows of the player.
struct AdRequest {
    std::vector<std::string> keywords;
    bool nonPersonalised = false;
};

struct AdError {
    std::string message;
};

// What a rewarded ad grants when watched to the end.
struct AdReward {
    double amount = 0;
    std::string type;
};

// The local service's knobs: the lintas command line sets them (--ads-offline,
// --ads-fill-rate, --ads-load-delay), tests set them from code.
struct AdSettings {
    bool offline = false;                   // no network: every load fails
    double fillRate = 1.0;                  // chance (0..1) that a load gets an ad
    float loadDelay = 0.5f;                 // seconds from Load to loaded or failed
    float interstitialCloseSeconds = 3.0f;  // an interstitial shows this long before it can close
    float rewardedWatchSeconds = 5.0f;      // a rewarded ad must be watched this long
    std::uint32_t seed = 1;                 // the fill draws; the same seed, the same fills
    // The reward every rewarded ad grants.
    double rewardAmount = 1;
    std::string rewardType = "reward";
};

// Where an ad object is in its life.
enum class AdState {
    NotLoaded,    // made, or a load failed
    Loading,      // waiting out the load delay
    Loaded,       // ready to show
    Shown,        // on screen
    ClosedEarly,  // closed before its countdown ended (a rewarded ad: no reward)
    Watched,      // closed after its countdown ended
};
const char* AdStateName(AdState state);

// The common part of every ad object: its placement, its state and the last error. The
// service keeps a list of the live ones (made and destroyed on the main thread).
class AdUnit {
public:
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;
    virtual ~AdUnit();

    const std::string& placement() const { return placement_; }
    AdState state() const { return state_; }
    bool IsLoaded() const { return state_ == AdState::Loaded; }
    // The text of the last failed load or show; empty when none failed.
    const std::string& lastError() const { return error_; }
    // Load calls made on this object.
    int loadRequests() const { return loads_; }
    // The request of the last Load call (a plain one before any).
    const AdRequest& lastRequest() const { return request_; }

protected:
    AdUnit(std::string placement, bool rewarded);
    // Starts a load (the result comes with a later frame). Ignored while shown. Each load is
    // one line of the service's log: the kind, the placement and whether it is personalised.
    void BeginLoad(const AdRequest& request, const char* kind);
    // Puts the ad on screen; false when it is not loaded or another ad shows.
    bool BeginShow();

    // The service's calls, from Ads::Frame.
    virtual void LoadFinished(const AdError* error) { (void)error; }
    virtual void Presented() {}
    virtual void RewardReached(const AdReward& reward) { (void)reward; }
    virtual void Closed(bool watched) { (void)watched; }
    virtual void ShowFailed(const AdError& error) { (void)error; }
    // A load that will never finish (the service was reset).
    virtual void LoadDropped() {}

private:
    friend class Ads;
    friend struct AdService;
    std::string placement_;
    bool rewarded_;
    AdState state_ = AdState::NotLoaded;
    std::string error_;
    AdRequest request_;
    int loads_ = 0;
    double loadDoneAt_ = 0;   // unscaled seconds
    std::uint64_t loadFrame_ = 0;   // the service's frame count when the load began
    bool loadFills_ = false;
};

class Ads {
public:
    // The account's placements: interstitials, everything rewarded, and the start-up ad.
    static constexpr const char* kInterstitialPlacement = "lintas-interstitial";
    static constexpr const char* kRewardedPlacement = "lintas-rewarded";
    static constexpr const char* kAppOpenPlacement = "lintas-app-open";

    // Starts the service; `onComplete` runs with the next frame.
    static void Initialize(std::function<void()> onComplete);
    static bool initialized();

    static void Configure(const AdSettings& settings);   // also restarts the fill draws
    static const AdSettings& settings();

    // True while an ad covers the screen.
    static bool showing();
    // The shown ad's overlay (null when none shows): its close button is the child "AdClose",
    // its countdown "AdCountdown".
    static GameObject* overlay();
    // Closes the shown ad as its close button does: ignored while the button cannot be used
    // yet (an interstitial before its time).
    static void CloseShown();
    // Seconds left on the shown ad's countdown (0 when it has run out or none shows).
    static float countdown();

    // The main loop's call, once a frame: timers, the overlay, events.
    static void Frame();
    // Forgets the initialisation, the shown ad and the pending events, and puts the default
    // settings back (test worlds, shutdown).
    static void Reset();

    // The picture names the house ads pick from, in turn: "Ads/Promo-1" ...
    static constexpr int kPromotionCount = 8;
};

// A full-screen ad between scenes and tiles.
class InterstitialAd : public AdUnit {
public:
    explicit InterstitialAd(std::string placement) : AdUnit(std::move(placement), false) {}
    std::function<void()> onClosed;

    void Load(const AdRequest& request);
    // Shows it if loaded; nothing otherwise.
    void Show();

protected:
    void Closed(bool watched) override;
};

// An ad the player chooses to watch for a reward.
class RewardedAd : public AdUnit {
public:
    explicit RewardedAd(std::string placement) : AdUnit(std::move(placement), true) {}
    std::function<void(const AdReward&)> onRewardEarned;
    std::function<void()> onClosed;
    std::function<void(const AdError&)> onLoadFailed;

    void Load(const AdRequest& request);
    // Shows it if loaded; false (nothing happens) otherwise.
    bool Show();

protected:
    void LoadFinished(const AdError* error) override;
    void RewardReached(const AdReward& reward) override;
    void Closed(bool watched) override;
};

// A rewarded ad offered without being asked for (the fuel-limit panel). It is loaded by a
// class-wide call that hands over the ad, or an error, when the load completes.
class RewardedInterstitialAd : public AdUnit {
public:
    using LoadHandler = std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, const AdError* error)>;
    static void Load(const std::string& placement, const AdRequest& request, LoadHandler done);

    std::function<void()> onPresented, onDismissed, onPaid, onImpression;
    std::function<void(const AdError&)> onFailedToPresent;

    // Shows it; when it cannot show, onFailedToPresent follows with the next frame.
    void Show(std::function<void(const AdReward&)> onReward);

    explicit RewardedInterstitialAd(std::string placement) : AdUnit(std::move(placement), true) {}

protected:
    void LoadFinished(const AdError* error) override;
    void Presented() override;
    void RewardReached(const AdReward& reward) override;
    void Closed(bool watched) override;
    void ShowFailed(const AdError& error) override;
    void LoadDropped() override;

private:
    LoadHandler done_;
    std::shared_ptr<RewardedInterstitialAd> self_;   // kept alive until the load is handed over
    std::function<void(const AdReward&)> onReward_;
};

// The app-open ad of the start-up splash: loaded once, shown when the splash ends if it is
// available (loaded, less than 4 hours ago, and no other ad showing).
class AppOpenAd : public AdUnit {
public:
    explicit AppOpenAd(std::string placement = Ads::kAppOpenPlacement) : AdUnit(std::move(placement), false) {}
    std::function<void()> onLoaded, onPresented, onClosed;
    std::function<void(const AdError&)> onLoadFailed;

    void Load(const AdRequest& request = {});
    bool IsAvailable() const;
    // Shows it if available; false otherwise.
    bool Show();

    static constexpr double kMaxAgeSeconds = 4 * 3600.0;

protected:
    void LoadFinished(const AdError* error) override;
    void Presented() override;
    void Closed(bool watched) override;

private:
    double loadedAt_ = 0;
};

}  // namespace engine
