// MenuManager: the free-money gifts: how many are left, and the countdown to their refill.
//
// Skeleton: the operations are declared and bound; their steps are still to be built.
#include "menu/MenuManager.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void MenuManager::ReflectGift(engine::Reflector<MenuManager>& r) {
    r.field("tampilJam", &MenuManager::tampilJam);
    r.field("giftButton", &MenuManager::giftButton);
    r.field("giftPanel", &MenuManager::giftPanel);
    r.field("warningPanel", &MenuManager::warningPanel);
    r.field("giftNumber", &MenuManager::giftNumber);
    r.field("counter", &MenuManager::counter);
    r.field("targetSec", &MenuManager::targetSec);
    r.field("nowSec", &MenuManager::nowSec);
    r.field("diff", &MenuManager::diff);
    r.operation("TombolGift", &MenuManager::TombolGift);
    r.operation("TombolCancelGift", &MenuManager::TombolCancelGift);
}

void MenuManager::StartGift() {}
void MenuManager::GiftFrame() {}
void MenuManager::TombolGift() {}
void MenuManager::TombolCancelGift() {}
float MenuManager::getSecondsLeft() { return diff; }
