// MenuManager: the reflection table and the three hooks, each an ordered list of the
// features' steps. The steps themselves live in the feature files MenuManager.h lists.
#include "menu/MenuManager.h"

void MenuManager::Reflect(engine::Reflector<MenuManager>& r) {
    ReflectAds(r);
    ReflectPanels(r);
    ReflectShowroom(r);
    ReflectLivery(r);
    ReflectGift(r);
}

void MenuManager::OnCreate() {
    // The ads wait for the privacy consent: they are set up by the start's consent step.
}

void MenuManager::OnStart() {
    StartConsent();       // menu_panels.cpp: the privacy check first, then the ads
    StartGift();          // gift.cpp: the stored gifts left
    StartMenu();          // menu_panels.cpp: fade, frame rate, quality, title, first-run grant
    StartLivery();        // livery.cpp: before the vehicle is shown
    StartShowroom();      // showroom.cpp
}

void MenuManager::OnFrame() {
    PanelsFrame();        // menu_panels.cpp: the wallet
    GiftFrame();          // gift.cpp
    LiveryFrame();        // livery.cpp: a preview left behind is put back
}

ENGINE_REGISTER_TYPE(MenuManager)
