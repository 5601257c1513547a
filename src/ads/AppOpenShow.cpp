#include "ads/AppOpenShow.h"

#include "ads/GDPR.h"
#include "core/StoreKeys.h"
#include "engine/ads/Ads.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiGraphic.h"

#include <algorithm>
#include <string>
#include <vector>

void AppOpenShow::Reflect(engine::Reflector<AppOpenShow>& r) {
    r.field("firstOpen", &AppOpenShow::firstOpen);
    r.field("SplashScreen", &AppOpenShow::SplashScreen);
    r.operation("ScreenFadeOut", &AppOpenShow::ScreenFadeOut);
}

void AppOpenShow::Reset() {
    instance = nullptr;
    appOpenAd.reset();
}

void AppOpenShow::OnCreate() {
    if (instance && engine::Object::IsAlive(instance) && instance != &gameObject()) {
        // The run's splash has been shown: this copy neither shows nor loads anything.
        firstOpen = false;
        if (SplashScreen) SplashScreen->gameObject().SetActive(false);
        engine::Destroy(&gameObject());
        return;
    }
    if (firstOpen) {
        appOpenAd = std::make_shared<engine::AppOpenAd>(engine::Ads::kAppOpenPlacement);
        appOpenAd->Load(GDPR::Request());
    }
    engine::KeepAcrossScenes(gameObject());
    instance = &gameObject();
}

void AppOpenShow::OnStart() { StartRoutine(ScreenFadeOut(kFadeSpeed)); }

engine::Routine AppOpenShow::ScreenFadeOut(float speed) {
    if (!firstOpen || !SplashScreen) co_return;
    engine::Image* splash = SplashScreen;

    // Up for its time, unless the scene it opened over goes first.
    const std::string home = engine::SceneManager::ActiveScene().name();
    bool left = false;
    for (float shown = 0; shown < kSplashSeconds; shown += engine::Time::delta()) {
        co_await engine::Wait::NextFrame();
        if (!engine::SceneManager::IsLoaded(home)) {
            left = true;
            break;
        }
    }

    auto& store = engine::SettingsStore::Instance();
    if (store.GetInt(StoreKeys::IsFirst) == 0) {
        store.SetInt(StoreKeys::IsFirst, 1);   // the first launch shows no ad
    } else if (!left) {
        if (appOpenAd && appOpenAd->Show()) {
            engine::Log::Info("AppOpenShow: the app-open ad is shown");
        } else {
            engine::Log::Info("AppOpenShow: no app-open ad is ready; the splash fades");
        }
    }

    // The picture and everything on it fade together, from their own opacities.
    std::vector<engine::UiGraphic*> graphics = splash->gameObject().GetComponentsInChildren<engine::UiGraphic>(true);
    std::vector<float> opacity;
    for (engine::UiGraphic* g : graphics) opacity.push_back(g->color.a);
    const float start = splash->color.a;
    float alpha = left ? 0.0f : start;
    while (alpha > 0) {
        alpha -= engine::Time::delta() * speed;   // stands still while an ad pauses the game
        const float share = start > 0 ? std::max(alpha, 0.0f) / start : 0.0f;
        for (std::size_t i = 0; i < graphics.size(); ++i)
            if (engine::Object::IsAlive(graphics[i])) graphics[i]->color.a = opacity[i] * share;
        co_await engine::Wait::NextFrame();
    }
    // Gone, so it never takes a touch meant for the menu.
    if (engine::Object::IsAlive(splash)) splash->gameObject().SetActive(false);
    firstOpen = false;
}

ENGINE_REGISTER_TYPE(AppOpenShow)
