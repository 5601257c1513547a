#include "menu/GiftManager.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Show.h"
#include "engine/ui/Text.h"
#include "vehicle/SndPlayer.h"

#include <string>

void GiftManager::Reflect(engine::Reflector<GiftManager>& r) {
    r.field("giftButton", &GiftManager::giftButton);
    r.field("giftPanel", &GiftManager::giftPanel);
    r.field("giftNumber", &GiftManager::giftNumber);
    r.field("counter", &GiftManager::counter);
    r.operation("start", &GiftManager::start);
    r.operation("TombolGift", &GiftManager::TombolGift);
    r.operation("TombolCancelGift", &GiftManager::TombolCancelGift);
}

void GiftManager::OnStart() { start(); }

void GiftManager::start() { ShowCount(); }

void GiftManager::ShowCount() {
    if (giftNumber && engine::Object::IsAlive(giftNumber)) giftNumber->text = std::to_string(counter);
}

bool GiftManager::Holding() const {
    // A panel closed by another binding (its gift used up) holds its gift no more.
    const bool shown = !giftPanel || !engine::Object::IsAlive(giftPanel) || giftPanel->activeSelf();
    return open_ && shown;
}

void GiftManager::TombolGift() {
    // A press while the panel still holds its gift, or with no gift left (the button is
    // hidden then, but a binding elsewhere may still call), takes nothing.
    if (!Holding() && counter > 0) {
        --counter;
        open_ = true;
        engine::Show(giftPanel, true);
    }
    ShowCount();
    SndPlayer::playBeep();
    if (counter == 0) engine::Show(giftButton, false);
}

void GiftManager::TombolCancelGift() {
    if (Holding()) ++counter;
    open_ = false;
    engine::Show(giftPanel, false);
    ShowCount();
    SndPlayer::playBeep();
    if (counter > 0) engine::Show(giftButton, true);
}

ENGINE_REGISTER_TYPE(GiftManager)
