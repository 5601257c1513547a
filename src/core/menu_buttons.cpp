// GameManager: the buttons that leave the drive: back to the menu (the top bar's menu and
// home buttons) and the two links to the maker's pages.
#include "core/GameManager.h"

#include "engine/ads/Ads.h"
#include "engine/app/Application.h"
#include "engine/app/Log.h"
#include "engine/scene/SceneManager.h"

#include <string>

namespace {

// The scene that KeSceneAwal returns to.
constexpr const char* kMenuScene = "Menu";
// The fade to the menu takes 1 s (alpha per second); the menu loads after it, seconds.
constexpr float kMenuFadeSpeed = 1.0f;
constexpr float kMenuDelay = 1.0f;

bool OpenPage(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Log::Warning("GameManager: no address set for the {} button; nothing is opened", what);
        return false;
    }
    return engine::Application::OpenURL(url);
}

}  // namespace

void GameManager::ReflectMenuButtons(engine::Reflector<GameManager>& r) {
    r.field("urlInstagram", &GameManager::urlInstagram);
    r.field("urlYoutube", &GameManager::urlYoutube);
    r.operation("KembaliKemenu", &GameManager::KembaliKemenu);
    r.operation("TombolHome", &GameManager::TombolHome);
    r.operation("KeSceneAwal", &GameManager::KeSceneAwal);
    r.operation("TombolInstagram", &GameManager::TombolInstagram);
    r.operation("TombolYoutube", &GameManager::TombolYoutube);
}

void GameManager::KembaliKemenu() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    StartRoutine(KeSceneAwal());
}

void GameManager::TombolHome() { KembaliKemenu(); }

engine::Routine GameManager::KeSceneAwal() {
    StartRoutine(ScreenFadeIn(kMenuFadeSpeed));
    co_await engine::Wait::Seconds(kMenuDelay);
    engine::SceneManager::LoadScene(kMenuScene);
}

void GameManager::TombolInstagram() { OpenPage(urlInstagram, "Instagram"); }

void GameManager::TombolYoutube() { OpenPage(urlYoutube, "YouTube"); }
