// MenuManager: the panels and their switching, the settings buttons (control mode, graphics
// level, traffic), the menu's fade-in, the first-run grant, the scene change with its progress
// bar, the links to the maker's pages and the wipe of every stored key.
//
// The settings buttons show what is stored: each group's buttons are drawn plain except the
// stored choice; a word the group does not know (an edited store) shows the choice the drive
// falls back to. A scene change, once started, ignores every further press of Play or a
// destination: the loading panel stays up until the drive replaces the menu. The wipe asks
// first, then loads the menu anew, so the first-run grant runs again and the showroom never
// shows a vehicle that is no longer owned. The keyboard H wipe is a developer shortcut, off
// unless the game runs in developer mode: on a desktop the key is one slip away.
#include "menu/MenuManager.h"

#include "ads/GDPR.h"
#include "core/Keuangan.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/app/NumberFormat.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/AsyncOperation.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menu/DesktopSettings.h"
#include "vehicle/SndPlayer.h"

#include <array>
#include <cctype>
#include <string>
#include <string_view>

namespace {

constexpr const char* kPlayScene = "Play";
constexpr const char* kMenuScene = "Menu";
constexpr float kFadeSpeed = 0.3f;   // the menu's fade-in: opacity per second (about 3.3 s)
constexpr int kMenuFrameRate = 60;
constexpr int kMenuQuality = 3;      // the menu runs at this level whatever "Graphic" holds
constexpr int kGrantedVehicles = 10; // the first run owns item 0 of every kit on vehicles 0..9

// Each settings group: its key, its words in the order of its buttons, and the word the drive
// uses when the key is absent or holds another word.
struct SettingGroup {
    std::string_view key;
    std::array<std::string_view, 6> words;
    std::size_t count;
    std::string_view fallback;
};
constexpr SettingGroup kSetir{StoreKeys::Setir, {"Tombol", "Tilt", "Setir"}, 3, "Setir"};
constexpr SettingGroup kGraphic{StoreKeys::Graphic, {"VeryLow", "Low", "Medium", "High", "VeryHigh", "Ultra"}, 6, "Medium"};
constexpr SettingGroup kTraffic{StoreKeys::Traffic, {"Low", "Medium", "High"}, 3, "High"};

void Highlight(const SettingGroup& group, const std::vector<engine::Image*>& buttons, engine::Color on, engine::Color off) {
    std::string stored = engine::SettingsStore::Instance().GetString(group.key);
    std::string_view chosen = group.fallback;
    for (std::size_t i = 0; i < group.count; ++i)
        if (group.words[i] == stored) chosen = group.words[i];
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        buttons[i]->color = (i < group.count && group.words[i] == chosen) ? on : off;
    }
}

bool OpenPage(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Log::Warning("MenuManager: no address set for the {} button; nothing is opened", what);
        return false;
    }
    return engine::Application::OpenURL(url);
}

}  // namespace

void MenuManager::ReflectPanels(engine::Reflector<MenuManager>& r) {
    r.field("linkLivery", &MenuManager::linkLivery);
    r.field("CanvasSettings", &MenuManager::CanvasSettings);
    r.field("CanvasGarage", &MenuManager::CanvasGarage);
    r.field("CanvasCustom", &MenuManager::CanvasCustom);
    r.field("CanvasMap", &MenuManager::CanvasMap);
    r.field("CanvasLoading", &MenuManager::CanvasLoading);
    r.field("Uang", &MenuManager::Uang);
    r.field("Judul", &MenuManager::Judul);
    r.field("screenFade", &MenuManager::screenFade);
    r.field("loadingBar", &MenuManager::loadingBar);
    r.field("Shop", &MenuManager::Shop);
    r.field("WarningConnection", &MenuManager::WarningConnection);
    r.field("urlInstagram", &MenuManager::urlInstagram);
    r.field("urlYoutube", &MenuManager::urlYoutube);
    r.field("urlMore", &MenuManager::urlMore);
    r.field("urlRate", &MenuManager::urlRate);
    r.field("setirButtons", &MenuManager::setirButtons);
    r.field("graphicButtons", &MenuManager::graphicButtons);
    r.field("trafficButtons", &MenuManager::trafficButtons);
    r.field("highlightColor", &MenuManager::highlightColor);
    r.field("normalColor", &MenuManager::normalColor);
    r.field("HapusConfirm", &MenuManager::HapusConfirm);
    r.field("gDPR", &MenuManager::gDPR);
    r.operation("TombolSettings", &MenuManager::TombolSettings);
    r.operation("TombolGarage", &MenuManager::TombolGarage);
    r.operation("TombolCustom", &MenuManager::TombolCustom);
    r.operation("TombolMap", &MenuManager::TombolMap);
    r.operation("TombolLoading", &MenuManager::TombolLoading);
    r.operation("TombolPlay", &MenuManager::TombolPlay);
    r.operation("GantiScenePlay", &MenuManager::GantiScenePlay);
    r.operation("GantiScene", &MenuManager::GantiScene);
    r.operation("LoadScene", &MenuManager::LoadScene);
    r.operation("ScreenFadeOut", &MenuManager::ScreenFadeOut);
    r.operation("KontrolTombol", &MenuManager::KontrolTombol);
    r.operation("KontrolTilt", &MenuManager::KontrolTilt);
    r.operation("KontrolSetir", &MenuManager::KontrolSetir);
    r.operation("GraphicVeryLow", &MenuManager::GraphicVeryLow);
    r.operation("GraphicLow", &MenuManager::GraphicLow);
    r.operation("GraphicMedium", &MenuManager::GraphicMedium);
    r.operation("GraphicHigh", &MenuManager::GraphicHigh);
    r.operation("GraphicVeryHigh", &MenuManager::GraphicVeryHigh);
    r.operation("GraphicUltra", &MenuManager::GraphicUltra);
    r.operation("TrafficLow", &MenuManager::TrafficLow);
    r.operation("TrafficMedium", &MenuManager::TrafficMedium);
    r.operation("TrafficHigh", &MenuManager::TrafficHigh);
    r.operation("TombolInstagram", &MenuManager::TombolInstagram);
    r.operation("TombolYoutube", &MenuManager::TombolYoutube);
    r.operation("TombolMore", &MenuManager::TombolMore);
    r.operation("TombolRate", &MenuManager::TombolRate);
    r.operation("Hapus", &MenuManager::Hapus);
    r.operation("HapusYa", &MenuManager::HapusYa);
    r.operation("HapusBatal", &MenuManager::HapusBatal);
}

void MenuManager::StartConsent() {
    // The ads come after the consent: at once when a stored answer or a known "outside the
    // EEA" settles it, else when the service answers "outside" or the player answers the
    // panel. A menu without the consent component (a small test menu) sets them up at once;
    // their requests still follow the stored decision.
    if (!gDPR) {
        CreateAds();
        return;
    }
    gDPR->onSettled = [this] { CreateAds(); };
    gDPR->PrivacyPolicy();
}

void MenuManager::StartMenu() {
    if (screenFade) StartRoutine(ScreenFadeOut(kFadeSpeed));
    engine::Application::setTargetFrameRate(kMenuFrameRate);
    engine::Application::setQualityLevel(kMenuQuality);
    if (Judul) {
        std::string title(engine::Application::kProductName);
        for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        Judul->text = title;
    }

    auto& store = engine::SettingsStore::Instance();
    if (store.GetInt(StoreKeys::FirstRun) != StoreKeys::kOwned) {
        store.SetInt(StoreKeys::FirstRun, StoreKeys::kOwned);
        store.SetInt(StoreKeys::CarKey(0), StoreKeys::kOwned);
        for (int i = 0; i < kGrantedVehicles; ++i)
            for (auto part : {StoreKeys::KitPart::FrontBumper, StoreKeys::KitPart::RearBumper, StoreKeys::KitPart::SideSkirt,
                              StoreKeys::KitPart::Rims, StoreKeys::KitPart::Spoiler})
                store.SetInt(StoreKeys::KitOwnedKey(i, part, 0), StoreKeys::kOwned);
    }
    ID = ReadCarID();
    ShowSettings();
}

int MenuManager::ReadCarID() {
    auto& store = engine::SettingsStore::Instance();
    int id = store.GetInt(StoreKeys::CarID);
    if (id != 0 && (id < 0 || static_cast<std::size_t>(id) >= vehicles.size())) {
        engine::Log::Warning("MenuManager: stored vehicle {} is not in the list of {}; vehicle 0 instead", id, vehicles.size());
        id = 0;
        store.SetInt(StoreKeys::CarID, 0);
    }
    return id;
}

void MenuManager::PanelsFrame() {
    if (engine::Application::developerMode() && engine::Input::GetKeyDown("h")) {
        engine::SettingsStore::Instance().DeleteAll();
        engine::Log::Info("MenuManager: every stored preference was deleted (developer key H)");
    }
    Keuangan::LoadCurrency();
    if (Uang) Uang->text = engine::NumberFormat::N0(Keuangan::currency);
}

// ---- panels ------------------------------------------------------------------------------

namespace {
void Panels(engine::GameObject* settings, engine::GameObject* garage, engine::GameObject* custom, engine::GameObject* map,
            int shown) {
    engine::Show(settings, shown == 0);
    engine::Show(garage, shown == 1);
    engine::Show(custom, shown == 2);
    engine::Show(map, shown == 3);
    SndPlayer::playClick();
}
}  // namespace

void MenuManager::TombolSettings() {
    ShowSettings();
    Panels(CanvasSettings, CanvasGarage, CanvasCustom, CanvasMap, 0);
}
void MenuManager::TombolGarage() { Panels(CanvasSettings, CanvasGarage, CanvasCustom, CanvasMap, 1); }
void MenuManager::TombolCustom() { Panels(CanvasSettings, CanvasGarage, CanvasCustom, CanvasMap, 2); }
void MenuManager::TombolMap() { Panels(CanvasSettings, CanvasGarage, CanvasCustom, CanvasMap, 3); }

void MenuManager::TombolLoading() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    // Garage and customisation stay as they are; the loading panel draws above them.
    engine::Show(CanvasSettings, false);
    engine::Show(CanvasMap, false);
    engine::Show(CanvasLoading, true);
    SndPlayer::playClick();
}

// ---- scene change ------------------------------------------------------------------------

void MenuManager::TombolPlay() {
    if (leaving_) return;
    leaving_ = true;
    TombolLoading();
    StartRoutine(LoadScene(kPlayScene));
    ManagemenLivery();
}

void MenuManager::GantiScenePlay(std::string sapi) {
    if (leaving_) return;
    leaving_ = true;
    TombolLoading();
    StartRoutine(LoadScene(std::move(sapi)));
}

void MenuManager::GantiScene(std::string sceneName) {
    if (leaving_) return;
    if (engine::SceneManager::LoadScene(sceneName)) leaving_ = true;
}

engine::Routine MenuManager::LoadScene(std::string sceneName) {
    async = engine::SceneManager::LoadSceneReplacingAsync(sceneName);
    if (!async) {
        // No such scene, or a load already under way: the menu stays usable.
        leaving_ = false;
        engine::Show(CanvasLoading, false);
        co_return;
    }
    while (!async->isDone()) {
        if (loadingBar) loadingBar->fillAmount = async->progress();
        co_await engine::Wait::NextFrame();
    }
    if (loadingBar) loadingBar->fillAmount = 1.0f;
}

engine::Routine MenuManager::ScreenFadeOut(float speed) {
    if (!screenFade) co_return;
    engine::Image* fade = screenFade;
    engine::Color color = fade->color;
    if (color.a > 0) co_return;   // the scene left it showing: leave it so
    fade->raycastTarget = false;  // the fade never takes a touch meant for the menu
    color.a = 1;
    fade->color = color;
    while (color.a > 0) {
        color.a -= engine::Time::delta() * speed;
        fade->color = color;
        co_await engine::Wait::NextFrame();
    }
    // Gone once clear, so it never sits above the panels.
    fade->gameObject().SetActive(false);
}

// ---- settings ----------------------------------------------------------------------------

void MenuManager::Settings(std::string_view key, std::string_view word) {
    engine::SettingsStore::Instance().SetString(key, word);
    ShowSettings();
    SndPlayer::playClick();
}

void MenuManager::ShowSettings() {
    Highlight(kSetir, setirButtons, highlightColor, normalColor);
    Highlight(kGraphic, graphicButtons, highlightColor, normalColor);
    Highlight(kTraffic, trafficButtons, highlightColor, normalColor);
}

void MenuManager::KontrolTombol() { Settings(StoreKeys::Setir, "Tombol"); }
void MenuManager::KontrolTilt() { Settings(StoreKeys::Setir, "Tilt"); }
void MenuManager::KontrolSetir() { Settings(StoreKeys::Setir, "Setir"); }
void MenuManager::GraphicVeryLow() { Settings(StoreKeys::Graphic, "VeryLow"); }
void MenuManager::GraphicLow() { Settings(StoreKeys::Graphic, "Low"); }
void MenuManager::GraphicMedium() { Settings(StoreKeys::Graphic, "Medium"); }
void MenuManager::GraphicHigh() { Settings(StoreKeys::Graphic, "High"); }
void MenuManager::GraphicVeryHigh() { Settings(StoreKeys::Graphic, "VeryHigh"); }
void MenuManager::GraphicUltra() { Settings(StoreKeys::Graphic, "Ultra"); }
void MenuManager::TrafficLow() { Settings(StoreKeys::Traffic, "Low"); }
void MenuManager::TrafficMedium() { Settings(StoreKeys::Traffic, "Medium"); }
void MenuManager::TrafficHigh() { Settings(StoreKeys::Traffic, "High"); }

// ---- links -------------------------------------------------------------------------------

void MenuManager::TombolInstagram() {
    OpenPage(urlInstagram, "Instagram");
    SndPlayer::playClick();
}
void MenuManager::TombolYoutube() {
    OpenPage(urlYoutube, "YouTube");
    SndPlayer::playClick();
}
void MenuManager::TombolMore() {
    OpenPage(urlMore, "More");
    SndPlayer::playClick();
}
void MenuManager::TombolRate() {
    OpenPage(urlRate.empty() ? urlRate : urlRate + std::string(engine::Application::kIdentifier), "Rate");
    SndPlayer::playClick();
}

// ---- the wipe ----------------------------------------------------------------------------

void MenuManager::Hapus() {
    if (HapusConfirm) {
        engine::Show(HapusConfirm, true);
        SndPlayer::playClick();
        return;
    }
    // With no question to ask in the scene, nothing is wiped on one tap.
    engine::Log::Warning("MenuManager: no confirm panel for Hapus; nothing is deleted");
}

void MenuManager::HapusYa() {
    engine::Show(HapusConfirm, false);
    if (leaving_) return;
    Keuangan::ClearData();
    DesktopSettings::ApplyStored();   // the UI size, window and volumes back to their defaults
    if (Uang) Uang->text = engine::NumberFormat::N0(Keuangan::currency);
    GantiScene(kMenuScene);
}

void MenuManager::HapusBatal() {
    engine::Show(HapusConfirm, false);
    SndPlayer::playClick();
}
