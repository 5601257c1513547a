#include "engine/ads/Ads.h"

#include "engine/app/Log.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <utility>

namespace engine {

// The service's state: one per run, on the main thread.
struct AdService {
    bool initialized = false;
    std::uint64_t frames = 0;          // Ads::Frame calls so far
    std::function<void()> initDone;   // runs with the next frame
    AdSettings settings;
    std::mt19937 fills{1};
    std::vector<AdUnit*> units;        // live ad objects, in creation order
    std::vector<AdUnit*> walk;         // Frame's copy of `units` (kept: no allocation a frame)
    std::vector<std::function<void()>> events;   // delivered with the next frame

    // The shown ad. `shown` goes null when its object is dropped while on screen (the scene
    // that owned it was replaced by the reward): the ad stays up until it is closed.
    bool showing = false;
    bool shownRewarded = false;
    AdUnit* shown = nullptr;
    double shownAt = 0;
    bool rewardGiven = false;
    bool closeRequested = false;
    float savedTimeScale = 1;
    int promotion = 0;   // the next picture, 0-based
    GameObject* overlay = nullptr;
    Text* countdownText = nullptr;
    Button* closeButton = nullptr;
    Text* closeLabel = nullptr;

    bool Live(const AdUnit* unit) const { return std::find(units.begin(), units.end(), unit) != units.end(); }

    float ShowSeconds() const {
        if (!showing) return 0;
        return shownRewarded ? settings.rewardedWatchSeconds : settings.interstitialCloseSeconds;
    }
    double Elapsed() const { return Time::realTime() - shownAt; }
    bool CanClose() const { return showing && (shownRewarded || Elapsed() + 1e-6 >= ShowSeconds()); }

    void BuildOverlay();
    void DropOverlay();
    void UpdateOverlay();
    // Takes the shown ad off the screen; the game's time and touches come back.
    void EndShow();
};

namespace {

// Never destroyed: ad objects kept in the game's class-wide state (the splash's app-open ad)
// go at exit after every static of this file, and each leaves the service's list as it goes.
AdService& S() {
    static AdService* service = new AdService;
    return *service;
}

// Reference-pixel rectangle under `parent`, anchored at `anchor` and centred there.
GameObject& Box(const char* name, GameObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    GameObject& o = GameObject::Create(name, &parent.transform());
    UiRect& r = EnsureUiRect(o);
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = {0.5f, 0.5f};
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

Text& Label(GameObject& o, std::string text, float size, TextAlignment alignment) {
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = alignment;
    t.bold = true;
    t.color = Color::White();
    return t;
}

// The draw per load: a number in [0, 1) from the seeded generator.
double Draw() { return static_cast<double>(S().fills() >> 8) / 16777216.0; }

}  // namespace

const char* AdStateName(AdState state) {
    switch (state) {
        case AdState::NotLoaded: return "not loaded";
        case AdState::Loading: return "loading";
        case AdState::Loaded: return "loaded";
        case AdState::Shown: return "shown";
        case AdState::ClosedEarly: return "closed early";
        case AdState::Watched: return "watched";
    }
    return "?";
}

// ---- the overlay ----------------------------------------------------------------------

void AdService::BuildOverlay() {
    GameObject& root = GameObject::Create("AdOverlay");
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortOrder = 1 << 20;   // above every canvas of every scene, and hit first
    KeepAcrossScenes(root);
    overlay = &root;

    // The backdrop takes every touch: nothing below the ad can be pressed.
    GameObject& back = Box("AdBackdrop", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back.AddComponent<Image>().color = Color{0.02f, 0.02f, 0.04f, 1.0f};

    const std::string picture = "Ads/Promo-" + std::to_string(promotion % Ads::kPromotionCount + 1);
    ++promotion;
    GameObject& frame = Box("AdPicture", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 10}, {1120, 630});
    auto& image = frame.AddComponent<Image>();
    image.raycastTarget = false;
    Texture* texture = Resources::Exists(picture) ? Resources::Load<Texture>(picture) : nullptr;
    if (texture) {
        image.texture = texture;
    } else {
        // No picture in this build: a plain panel with the game's name still makes an ad.
        image.color = Color::Bytes(0, 96, 170);
        Label(Box("AdTitle", frame, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "LINTAS\nJelajahi jalan Indonesia", 56,
              TextAlignment::MiddleCenter);
    }

    GameObject& tag = Box("AdTag", root, {0, 1}, {0, 1}, {70, -30}, {110, 40});
    tag.AddComponent<Image>().color = Color{0, 0, 0, 0.6f};
    Label(Box("AdTagText", tag, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Iklan", 24, TextAlignment::MiddleCenter);

    GameObject& count = Box("AdCountdown", root, {0.5f, 0}, {0.5f, 0}, {0, 30}, {700, 44});
    countdownText = &Label(count, "", 28, TextAlignment::MiddleCenter);

    GameObject& close = Box("AdClose", root, {1, 1}, {1, 1}, {-95, -40}, {150, 56});
    auto& face = close.AddComponent<Image>();
    face.color = Color{0, 0, 0, 0.75f};
    closeButton = &close.AddComponent<Button>();
    closeButton->onClick.push_back([] { Ads::CloseShown(); });
    closeLabel = &Label(Box("AdCloseText", close, {0, 0}, {1, 1}, {0, 0}, {0, 0}), "Tutup X", 26,
                        TextAlignment::MiddleCenter);
    UpdateOverlay();
}

void AdService::UpdateOverlay() {
    if (!overlay || !Object::IsAlive(overlay) || !showing) return;
    const double left = std::max(0.0, ShowSeconds() - Elapsed());
    const int seconds = static_cast<int>(std::ceil(left - 1e-6));
    if (shownRewarded) {
        countdownText->text = seconds > 0 ? "Tonton sampai habis untuk hadiah: " + std::to_string(seconds) + " dtk"
                                          : "Hadiah didapat! Tutup iklan untuk lanjut";
    } else {
        countdownText->text = seconds > 0 ? "Iklan dapat ditutup dalam " + std::to_string(seconds) + " dtk" : "";
    }
    closeButton->interactable = CanClose();
}

void AdService::DropOverlay() {
    if (overlay && Object::IsAlive(overlay)) Destroy(overlay);
    overlay = nullptr;
    countdownText = nullptr;
    closeButton = nullptr;
    closeLabel = nullptr;
}

void AdService::EndShow() {
    DropOverlay();
    Time::setTimeScale(savedTimeScale);
    showing = false;
    shown = nullptr;
    closeRequested = false;
}

// ---- ad objects -----------------------------------------------------------------------

AdUnit::AdUnit(std::string placement, bool rewarded) : placement_(std::move(placement)), rewarded_(rewarded) {
    S().units.push_back(this);
}

AdUnit::~AdUnit() {
    AdService& s = S();
    std::erase(s.units, this);
    if (s.shown == this) s.shown = nullptr;   // stays on screen until closed, with no events
}

void AdUnit::BeginLoad(const AdRequest& request, const char* kind) {
    AdService& s = S();
    ++loads_;
    request_ = request;
    Log::Info("Ads: {} load for {}, {} request", kind, placement_,
              request.nonPersonalised ? "non-personalised" : "personalised");
    if (state_ == AdState::Shown) return;
    state_ = AdState::Loading;
    error_.clear();
    loadFrame_ = s.frames;   // done with a later frame at the earliest
    if (s.settings.offline) {
        loadFills_ = false;
        loadDoneAt_ = Time::realTime();   // fails with the next frame, not inside this call
        return;
    }
    loadFills_ = Draw() < s.settings.fillRate;
    loadDoneAt_ = Time::realTime() + std::max(0.0f, s.settings.loadDelay);
}

bool AdUnit::BeginShow() {
    AdService& s = S();
    if (state_ != AdState::Loaded || s.showing) {
        const AdError error{s.showing ? "another ad is showing" : "the ad is not loaded"};
        if (error_.empty()) error_ = error.message;   // a failed load's text stays the one to read
        AdUnit* self = this;
        s.events.push_back([self, error] {
            if (S().Live(self)) self->ShowFailed(error);
        });
        return false;
    }
    state_ = AdState::Shown;
    s.showing = true;
    s.shownRewarded = rewarded_;
    s.shown = this;
    s.shownAt = Time::realTime();
    s.rewardGiven = false;
    s.closeRequested = false;
    s.savedTimeScale = Time::timeScale();
    Time::setTimeScale(0);
    s.BuildOverlay();
    AdUnit* self = this;
    s.events.push_back([self] {
        if (S().Live(self)) self->Presented();
    });
    return true;
}

void InterstitialAd::Load(const AdRequest& request) { BeginLoad(request, "interstitial"); }
void InterstitialAd::Show() { BeginShow(); }
void InterstitialAd::Closed(bool) {
    auto handler = onClosed;   // the handler may drop this ad
    if (handler) handler();
}

void RewardedAd::Load(const AdRequest& request) { BeginLoad(request, "rewarded"); }
bool RewardedAd::Show() { return BeginShow(); }
void RewardedAd::LoadFinished(const AdError* error) {
    auto handler = onLoadFailed;
    if (error && handler) handler(*error);
}
void RewardedAd::RewardReached(const AdReward& reward) {
    auto handler = onRewardEarned;
    if (handler) handler(reward);
}
void RewardedAd::Closed(bool) {
    auto handler = onClosed;
    if (handler) handler();
}

void RewardedInterstitialAd::Load(const std::string& placement, const AdRequest& request, LoadHandler done) {
    auto ad = std::make_shared<RewardedInterstitialAd>(placement);
    ad->done_ = std::move(done);
    ad->self_ = ad;
    ad->BeginLoad(request, "rewarded interstitial");
}
void RewardedInterstitialAd::Show(std::function<void(const AdReward&)> onReward) {
    onReward_ = std::move(onReward);
    BeginShow();
}
void RewardedInterstitialAd::LoadFinished(const AdError* error) {
    // Handed over (or let go, on an error) once: the ad lives on only if the game keeps it.
    auto done = std::move(done_);
    std::shared_ptr<RewardedInterstitialAd> self = std::move(self_);
    done_ = nullptr;
    if (done) done(error ? nullptr : self, error);
}
void RewardedInterstitialAd::LoadDropped() {
    done_ = nullptr;
    auto self = std::move(self_);   // freed here when nobody else holds it
}
void RewardedInterstitialAd::Presented() {
    auto presented = onPresented, impression = onImpression, paid = onPaid;
    if (presented) presented();
    if (impression) impression();
    if (paid) paid();
}
void RewardedInterstitialAd::RewardReached(const AdReward& reward) {
    auto handler = onReward_;
    if (handler) handler(reward);
}
void RewardedInterstitialAd::Closed(bool) {
    auto handler = onDismissed;
    if (handler) handler();
}
void RewardedInterstitialAd::ShowFailed(const AdError& error) {
    auto handler = onFailedToPresent;
    if (handler) handler(error);
}

void AppOpenAd::Load(const AdRequest& request) { BeginLoad(request, "app-open"); }
bool AppOpenAd::IsAvailable() const {
    return IsLoaded() && !S().showing && Time::realTime() - loadedAt_ < kMaxAgeSeconds;
}
bool AppOpenAd::Show() { return IsAvailable() && BeginShow(); }
void AppOpenAd::LoadFinished(const AdError* error) {
    if (!error) loadedAt_ = Time::realTime();
    auto loaded = onLoaded;
    auto failed = onLoadFailed;
    if (error) {
        if (failed) failed(*error);
    } else if (loaded) {
        loaded();
    }
}
void AppOpenAd::Presented() {
    auto handler = onPresented;
    if (handler) handler();
}
void AppOpenAd::Closed(bool) {
    auto handler = onClosed;
    if (handler) handler();
}

// ---- the service ----------------------------------------------------------------------

void Ads::Initialize(std::function<void()> onComplete) {
    AdService& s = S();
    s.initialized = true;
    s.initDone = std::move(onComplete);
}

bool Ads::initialized() { return S().initialized; }

void Ads::Configure(const AdSettings& settings) {
    AdService& s = S();
    s.settings = settings;
    s.settings.fillRate = std::clamp(settings.fillRate, 0.0, 1.0);
    s.fills.seed(settings.seed);
}

const AdSettings& Ads::settings() { return S().settings; }

bool Ads::showing() { return S().showing; }

GameObject* Ads::overlay() {
    AdService& s = S();
    return s.showing && s.overlay && Object::IsAlive(s.overlay) ? s.overlay : nullptr;
}

void Ads::CloseShown() {
    AdService& s = S();
    if (s.CanClose()) s.closeRequested = true;
}

float Ads::countdown() {
    AdService& s = S();
    return s.showing ? static_cast<float>(std::max(0.0, s.ShowSeconds() - s.Elapsed())) : 0.0f;
}

void Ads::Frame() {
    AdService& s = S();
    ++s.frames;
    if (s.initDone) {
        auto done = std::move(s.initDone);
        s.initDone = nullptr;
        done();
    }

    // Events of last frame's calls (presented, failed to show).
    std::vector<std::function<void()>> events;
    events.swap(s.events);
    for (auto& e : events) e();

    // Loads whose delay has passed. A handler may make, load or drop ad objects: walk a copy
    // and ask each time whether the unit still lives.
    const double now = Time::realTime();
    s.walk.assign(s.units.begin(), s.units.end());
    for (std::size_t i = 0; i < s.walk.size(); ++i) {
        AdUnit* u = s.walk[i];
        if (!s.Live(u) || u->state_ != AdState::Loading || u->loadFrame_ >= s.frames ||
            !detail::Reached(now, u->loadDoneAt_)) {
            continue;
        }
        if (u->loadFills_) {
            u->state_ = AdState::Loaded;
            u->LoadFinished(nullptr);
        } else {
            u->state_ = AdState::NotLoaded;
            u->error_ = s.settings.offline ? "the ads service is offline (no network)"
                                           : "no fill: no ad is available for this request";
            const AdError error{u->error_};
            u->LoadFinished(&error);
        }
    }

    // The shown ad: its overlay may have gone with a reset of the scenes.
    if (!s.showing) return;
    if (!s.overlay || !Object::IsAlive(s.overlay)) s.BuildOverlay();
    if (s.shownRewarded && !s.rewardGiven && s.Elapsed() + 1e-6 >= s.ShowSeconds()) {
        s.rewardGiven = true;
        const AdReward reward{s.settings.rewardAmount, s.settings.rewardType};
        if (s.shown) s.shown->RewardReached(reward);   // may load another scene, drop the ad
        if (!s.showing) return;
    }
    s.UpdateOverlay();
    if (s.closeRequested) {
        const bool watched = !s.shownRewarded || s.rewardGiven;
        AdUnit* u = s.shown;
        s.EndShow();
        if (u) {
            u->state_ = watched ? AdState::Watched : AdState::ClosedEarly;
            u->Closed(watched);   // last: the handler may drop the ad
        }
    }
}

void Ads::Reset() {
    AdService& s = S();
    s.initialized = false;
    s.initDone = nullptr;
    s.events.clear();
    s.DropOverlay();
    if (s.showing) Time::setTimeScale(s.savedTimeScale);
    s.showing = false;
    s.shown = nullptr;
    s.closeRequested = false;
    s.promotion = 0;
    std::vector<AdUnit*> dropped;
    for (AdUnit* u : s.units) {
        if (u->state_ == AdState::Loading) dropped.push_back(u);
        if (u->state_ == AdState::Shown || u->state_ == AdState::Loading) u->state_ = AdState::NotLoaded;
    }
    for (AdUnit* u : dropped) {
        if (s.Live(u)) u->LoadDropped();   // may free the ad
    }
    Configure(AdSettings{});
}

}  // namespace engine
