// GameManager: the services the drive's features share: the full-screen fades around tile
// changes and scene changes. (The ads are ads/drive_ads.cpp.)
#include "core/GameManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "vehicle/SndPlayer.h"

// Steps the alpha of one shared image frame by frame to fade it, and closes two panels with a
// click. Both fades write screenFade and neither stops the other, so one must finish before the
// next starts.
void GameManager::ReflectServices(engine::Reflector<GameManager>& r) {
    r.field("screenFade", &GameManager::screenFade);
    r.field("Shop", &GameManager::Shop);
    r.field("WarningConnection", &GameManager::WarningConnection);
    r.field("rewardedfuelunlimited", &GameManager::rewardedfuelunlimited);
    r.field("rewardedTeleport", &GameManager::rewardedTeleport);
    r.field("rewardedFinish", &GameManager::rewardedFinish);
    r.operation("TombolTutupShop", &GameManager::TombolTutupShop);
    r.operation("TombolTutupWarning", &GameManager::TombolTutupWarning);
    r.operation("ScreenFadeIn", &GameManager::ScreenFadeIn);
    r.operation("ScreenFadeOut", &GameManager::ScreenFadeOut);
}

// Speed is alpha per second and must be positive, or the loop never ends: 2 takes about half a
// second.
engine::Routine GameManager::ScreenFadeIn(float speed) {
    if (!screenFade) co_return;
    engine::Color color = screenFade->color;
    float alpha = 0;
    color.a = alpha;
    screenFade->color = color;
    while (alpha < 1) {
        alpha += engine::Time::delta() * speed;
        color.a = alpha;
        // Tested again because the image may have gone during a wait; the routine still runs its
        // full time.
        if (screenFade) screenFade->color = color;
        co_await engine::Wait::NextFrame();
    }
}

engine::Routine GameManager::ScreenFadeOut(float speed) {
    if (!screenFade) co_return;
    engine::Color color = screenFade->color;
    float alpha = 1;
    color.a = alpha;
    screenFade->color = color;
    while (alpha > 0) {
        // Alpha is not clamped, so the last step can land below zero: 0.01 minus 0.03 writes
        // -0.02.
        alpha -= engine::Time::delta() * speed;
        color.a = alpha;
        if (screenFade) screenFade->color = color;
        co_await engine::Wait::NextFrame();
    }
}

void GameManager::TombolTutupShop() {
    engine::Show(Shop, false);
    SndPlayer::playClick();
}

void GameManager::TombolTutupWarning() {
    engine::Show(WarningConnection, false);
    SndPlayer::playClick();
}
