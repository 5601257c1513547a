// The controller of the menu scene "Menu": the hub where the player chooses, buys and dresses
// a vehicle and a route, and the way into the drive. One class, split by feature as the drive
// controller is: each feature file holds its fields' reflection entries, its creation and start
// steps and its frame step; MenuManager.cpp holds the reflection table and the hooks, short
// ordered lists of calls into the features.
//
//   menu_panels.cpp   the panels and their switching, the settings buttons, the fade, the
//                     first-run grant, the scene change with its progress bar, links, Hapus
//   showroom.cpp      the vehicle on show, browsing, buying, choosing, free money
//   livery.cpp        built-in liveries, the gallery picture, the reset
//   gift.cpp          the free-money gift countdown
//   ads/menu_ads.cpp  the menu's ads: requests, one pending reward, the rewards
//
// Everything chosen here reaches the drive only through the settings store.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AsyncOperation;
class Button;
class GameObject;
class Image;
class InterstitialAd;
class Material;
class RewardedAd;
class Text;
class Texture;
struct AdRequest;
struct AdReward;
}  // namespace engine

class CameraMenu;
class GDPR;

class MenuManager : public engine::Behaviour {
public:
    // ---- ads (ads/menu_ads.cpp) -------------------------------------------------------------
    std::shared_ptr<engine::InterstitialAd> interstitial;   // shown on the way to the drive
    std::shared_ptr<engine::RewardedAd> rewardedAd;         // free money, a livery
    bool RewardedMoney = false;    // the rewarded ad being shown grants money
    bool RewardedLivery = false;   // ... the previewed livery

    void RequestInterstitial();
    void RequestRewarded();
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward(const engine::AdReward& reward);
    // Starts the rewarded ad for the reward `flag` names: true when it shows; false, with
    // `warning` shown (when given) and no flag set, when none is loaded.
    bool StartRewarded(bool MenuManager::*flag, engine::GameObject* warning);

    // ---- panels, settings, scene change (menu_panels.cpp) -----------------------------------
    GDPR* gDPR = nullptr;                          // the privacy-consent check, asked on start
    engine::Text* linkLivery = nullptr;            // not written by the menu
    engine::GameObject* CanvasSettings = nullptr;  // settings panel
    engine::GameObject* CanvasGarage = nullptr;    // garage (showroom) panel
    engine::GameObject* CanvasCustom = nullptr;    // customisation panel
    engine::GameObject* CanvasMap = nullptr;       // origin and destination panel
    engine::GameObject* CanvasLoading = nullptr;   // loading panel with the progress bar
    engine::Text* Uang = nullptr;                  // the wallet ("uang": money)
    engine::Text* Judul = nullptr;                 // the title ("judul")
    engine::Image* screenFade = nullptr;           // the menu's fade-in
    engine::Image* loadingBar = nullptr;           // progress of the scene load (fill amount 0..1)
    std::shared_ptr<engine::AsyncOperation> async;   // the load of the next scene
    engine::GameObject* Shop = nullptr;              // the money offer (free money by an ad)
    engine::GameObject* WarningConnection = nullptr; // no rewarded ad
    // Addresses of the maker's pages, set in the scene (configuration, not code). urlRate is
    // the store listing's address up to the application identifier, which TombolRate appends.
    std::string urlInstagram, urlYoutube, urlMore, urlRate;
    // The settings buttons' images, one group per setting in the order of its operations
    // (Tombol, Tilt, Setir; VeryLow .. Ultra; Low, Medium, High): the stored choice is drawn
    // in highlightColor, the others in normalColor.
    std::vector<engine::Image*> setirButtons, graphicButtons, trafficButtons;
    engine::Color highlightColor{1.0f, 0.8f, 0.1f, 1.0f};
    engine::Color normalColor = engine::Color::White();
    engine::GameObject* HapusConfirm = nullptr;   // "wipe everything?" with yes and no

    void TombolSettings();
    void TombolGarage();
    void TombolCustom();
    void TombolMap();
    void TombolLoading();
    void TombolPlay();
    void GantiScenePlay(std::string sapi);
    void GantiScene(std::string sceneName);
    engine::Routine LoadScene(std::string sceneName);
    engine::Routine ScreenFadeOut(float speed);
    void KontrolTombol();
    void KontrolTilt();
    void KontrolSetir();
    void GraphicVeryLow();
    void GraphicLow();
    void GraphicMedium();
    void GraphicHigh();
    void GraphicVeryHigh();
    void GraphicUltra();
    void TrafficLow();
    void TrafficMedium();
    void TrafficHigh();
    void TombolInstagram();
    void TombolYoutube();
    void TombolMore();
    void TombolRate();
    void Hapus();        // "hapus": delete every stored key; asks first (HapusConfirm)
    void HapusYa();      // "ya": yes, wipe, then the menu anew (the first-run grant runs)
    void HapusBatal();   // "batal": cancel, nothing is deleted
    // Redraws the three settings groups from the stored words.
    void ShowSettings();

    // ---- showroom and purchase (showroom.cpp) -----------------------------------------------
    engine::GameObject* Play = nullptr;           // shown when the vehicle on show is owned
    engine::GameObject* Buy = nullptr;            // shown when it is not
    engine::Text* vehicleNameText = nullptr;
    engine::Text* vehiclePriceText = nullptr;
    engine::GameObject* RespawnPoint = nullptr;   // where the vehicle on show stands
    int ID = 0;                                   // the vehicle on show (0-based)
    std::vector<std::string> vehicleNames;        // display name per vehicle
    std::vector<int> Values;                      // price per vehicle
    std::vector<engine::GameObject*> vehicles;    // template per vehicle (tag "Player")
    // The orbit camera of the showroom: each vehicle shown is framed to fit (its target moved
    // to the vehicle's middle, the distance and its limits to its size). Optional.
    CameraMenu* showroomCamera = nullptr;
    engine::GameObject* lockMark = nullptr;       // shown while the vehicle on show is not owned
    std::string ownedCaption = "Dimiliki";        // the price text of a vehicle owned ("owned")
    // The browsing arrows, greyed out at the ends of the list (which does not wrap). Optional.
    engine::Button* prevCarButton = nullptr;
    engine::Button* nextCarButton = nullptr;

    void NextCar();
    void PrevCar();
    void SelectCar();
    void BuyCar();
    void TotalBayar(int amount);   // "total bayar": the sum to pay
    void FreeMoney();
    // The "Tutup" (close) keys of the money-short offer, the no-ad warning and the no-gift
    // warning.
    void TombolTutupShop();
    void TombolTutupWarning();
    void TombolTutupWarningPanel();

    // Money a free-money reward adds.
    static constexpr int kFreeMoney = 1000;

    // ---- livery (livery.cpp) ----------------------------------------------------------------
    std::vector<engine::Material*> vehicleMaterial;   // body material per vehicle
    std::vector<engine::Material*> vehicleRims;       // rim material per vehicle; not written by the menu
    std::vector<engine::Texture*> vehicleLivery;      // factory body picture per vehicle
    engine::GameObject* LiveryShop = nullptr;         // the offer to buy the previewed livery
    int LiveryNumber = 0;                             // the built-in livery previewed last
    engine::Text* LiveryText = nullptr;               // the vehicle's stored built-in livery
    // The livery section: a previewed, unpaid livery is put back once it is out of view.
    engine::GameObject* LiverySection = nullptr;
    engine::Text* LiveryShopText = nullptr;           // the offer's line: the price, or "owned"
    // The offer's buy key caption ("Beli 2000", or "Pakai" for a livery owned under a gallery
    // picture, put back on for free) and its ad key (not offered then).
    engine::Text* LiveryBuyText = nullptr;
    engine::GameObject* LiveryAdKey = nullptr;
    engine::Text* LiveryMessage = nullptr;            // what the last livery action did (or why not)

    void CariGambarBody();        // "cari gambar": look for a picture (the gallery)
    void ManagemenLivery();       // the owned livery back on the vehicle on show (previews put back)
    void PasangLivery(int nomor); // "pasang": put on (preview) built-in livery `nomor`
    void BeliLivery();            // "beli": buy the previewed livery
    void ResetLivery();           // back to the factory picture
    void AdsLivery();             // the previewed livery for a rewarded ad
    void TombolTutupLivery();     // "tutup": close the offer (the preview stays while in view)

    // ---- gift timer (gift.cpp) --------------------------------------------------------------
    engine::GameObject* tampilJam = nullptr;     // the countdown ("tampil jam": show the clock)
    engine::GameObject* giftButton = nullptr;    // not switched by the menu
    engine::GameObject* giftPanel = nullptr;
    engine::GameObject* warningPanel = nullptr;  // money short and no gift left
    engine::Text* giftNumber = nullptr;          // gifts left
    int counter = 2;                             // gifts left, 0..kGifts
    // The countdown to the refill, on the wall clock: the refill time and the time now in
    // Unix seconds (both 0 while gifts are left), the seconds left.
    std::int64_t targetSec = 0, nowSec = 0;
    float diff = 0;

    void TombolGift();
    void TombolCancelGift();
    // Refreshes the countdown and its text and refills the gifts once it has run out; the
    // seconds left (0 while gifts are left). The menu calls it every second.
    float getSecondsLeft();
    // One gift used, when its free money has been granted: false, and nothing counted, when
    // none is left. The last one starts the countdown.
    bool TakeGift();

    static constexpr int kGifts = 2;               // gifts at a refill
    static constexpr int kRefillSeconds = 30 * 60; // from the last gift used to the refill

    static void Reflect(engine::Reflector<MenuManager>& r);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    static void ReflectAds(engine::Reflector<MenuManager>& r);
    static void ReflectPanels(engine::Reflector<MenuManager>& r);
    static void ReflectShowroom(engine::Reflector<MenuManager>& r);
    static void ReflectLivery(engine::Reflector<MenuManager>& r);
    static void ReflectGift(engine::Reflector<MenuManager>& r);

    // ---- ads ----
    // The ads platform, an interstitial and a rewarded ad, once the consent is settled; their
    // requests follow the player's stored decision. Runs once a menu.
    void CreateAds();
    bool adsCreated_ = false;

    // ---- panels ----
    void StartConsent();       // start 1: the privacy check; the ads once it is settled
    void StartMenu();          // start: the fade, frame rate and quality, title, first-run grant
    void PanelsFrame();        // frame: the developer wipe (H), the wallet
    // Start 7: the stored vehicle index; one outside `vehicles` becomes 0 and is stored.
    int ReadCarID();
    void Settings(std::string_view key, std::string_view word);   // a settings button
    bool leaving_ = false;     // a scene change has started (a second press is ignored)

    // ---- showroom ----
    void StartShowroom();      // start: the stored vehicle on show, its name, price, buttons
    void ShowVehicle();        // the vehicle `ID` on show, its texts and buttons
    // A copy of template `ID` on RespawnPoint, tagged "Player"; null when `ID` has none.
    engine::GameObject* SpawnShown();
    void ShowTexts();          // name, price, and Play or Buy for vehicle `ID`
    void FrameShown(const engine::GameObject& vehicle);   // the orbit camera fitted to it

    // ---- livery ----
    void StartLivery();        // start: the stored livery number, the owned livery on the body
    void LiveryFrame();        // frame: a preview out of view is put back
    // The owned livery of vehicle `ID` on its body (reread: the picture file read again).
    void ApplyOwnedLivery(bool reread);
    void PutBackPreview();     // the unpaid preview, if any, replaced by the owned livery
    void GrantLivery();        // the previewed livery becomes vehicle `ID`'s (bought or won)
    void PictureChosen(int id, const std::string& path);   // the file dialog's answer
    bool RefuseOwnedLivery();  // true, and the offer says so, when the preview is owned already
    // True when the preview is the vehicle's bought livery under its gallery picture.
    bool OwnedUnderPicture() const;
    void Offer(const std::string& line, bool forSale);   // the offer shown
    void SayLivery(const std::string& message);
    engine::Material* BodyOf(int id) const;
    engine::Texture* FactoryOf(int id) const;
    int previewOn_ = -1;       // the vehicle whose body shows an unpaid preview, or -1

    // ---- gift ----
    void StartGift();          // start: the stored gifts left
    void GiftFrame();          // frame: the countdown, once a second
    void ShowGifts();          // `counter` into `giftNumber`
    double nextGiftTick_ = 0;  // real time of the next countdown refresh, seconds
};
