// MenuManager: the free-money gifts. Two gifts are there to take; once both are used a
// 30-minute countdown runs, and when it is over there are two again. The count and the refill
// time are stored, and the refill time is a moment on the wall clock (Unix seconds), so the
// countdown goes on while the game is closed, across midnight and across days.
//
// A clock moved back cannot make the wait longer than a fresh countdown: a refill time more
// than 30 minutes ahead of now means the clock went back since the countdown started, and the
// countdown starts again from now. (Moving the clock forward does refill early; there is no
// trusted clock to check it against.)
#include "menu/MenuManager.h"

#include "core/StoreKeys.h"
#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Show.h"
#include "engine/store/SettingsStore.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "menu/WallClock.h"
#include "vehicle/SndPlayer.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <string>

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
    r.operation("getSecondsLeft", &MenuManager::getSecondsLeft);
}

namespace {

engine::Text* CountdownText(engine::GameObject* tampilJam) {
    if (!tampilJam || !engine::Object::IsAlive(tampilJam)) return nullptr;
    if (auto* t = tampilJam->GetComponent<engine::Text>()) return t;
    return tampilJam->GetComponentInChildren<engine::Text>(true);
}

}  // namespace

void MenuManager::StartGift() {
    auto& store = engine::SettingsStore::Instance();
    if (store.HasKey(StoreKeys::counter)) {
        const int stored = store.GetInt(StoreKeys::counter, counter);
        counter = std::clamp(stored, 0, kGifts);
        // Earlier versions counted a gift on every press, rewarded or not, and could store a
        // negative count: such a store gets the count it should hold.
        if (counter != stored) {
            engine::Log::Warning("MenuManager: stored gift count {} is outside 0..{}; {} kept", stored, kGifts, counter);
            store.SetInt(StoreKeys::counter, counter);
        }
    }
    ShowGifts();
    // At once, so a refill that came due while the game was closed is there on the first frame.
    getSecondsLeft();
    nextGiftTick_ = engine::Time::realTime() + 1.0;
}

void MenuManager::GiftFrame() {
    const double now = engine::Time::realTime();
    if (!engine::detail::Reached(now, nextGiftTick_)) return;
    getSecondsLeft();
    nextGiftTick_ += 1.0;
    if (engine::detail::Reached(now, nextGiftTick_)) nextGiftTick_ = now + 1.0;   // after a stall
}

void MenuManager::ShowGifts() {
    if (giftNumber && engine::Object::IsAlive(giftNumber)) giftNumber->text = std::to_string(counter);
}

void MenuManager::TombolGift() {
    engine::Show(giftPanel, true);
    SndPlayer::playBeep();
}

void MenuManager::TombolCancelGift() {
    engine::Show(giftPanel, false);
    SndPlayer::playBeep();
}

bool MenuManager::TakeGift() {
    if (counter <= 0) return false;
    --counter;
    engine::SettingsStore::Instance().SetInt(StoreKeys::counter, counter);
    ShowGifts();
    if (counter == 0) getSecondsLeft();   // the countdown runs from the last gift used
    return true;
}

float MenuManager::getSecondsLeft() {
    engine::Show(tampilJam, counter == 0);
    auto& store = engine::SettingsStore::Instance();
    if (counter != 0) {
        // A refill time left from an earlier countdown (an edited or older store) would
        // refill the next countdown early; only a running countdown keeps one.
        if (store.HasKey(StoreKeys::TargetTime)) store.DeleteKey(StoreKeys::TargetTime);
        targetSec = nowSec = 0;
        diff = 0;
        return diff;
    }

    nowSec = WallClock::Now();
    const auto kind = store.KindOf(StoreKeys::TargetTime);
    if (kind == engine::StoreKind::Int) {
        targetSec = store.GetInt(StoreKeys::TargetTime);
    } else if (kind) {
        // Earlier versions stored a time of day here, which cannot tell today from tomorrow:
        // the countdown starts again.
        store.DeleteKey(StoreKeys::TargetTime);
        targetSec = 0;
    }
    if (targetSec == 0 || targetSec - nowSec > kRefillSeconds) {
        targetSec = nowSec + kRefillSeconds;
        // The key is a 32-bit integer, which holds Unix time until January 2038; past that
        // the countdown is kept for this run only.
        if (targetSec <= std::numeric_limits<int>::max()) {
            store.SetInt(StoreKeys::TargetTime, static_cast<int>(targetSec));
        } else {
            engine::Log::Warning("MenuManager: the gift refill time does not fit the store; it lasts this run only");
        }
    }

    // Shown one second short, so the first refresh reads 29:59 and the refill comes as it
    // reads 00:00.
    const std::int64_t left = targetSec - nowSec - 1;
    if (left <= 0) {
        store.DeleteKey(StoreKeys::TargetTime);
        store.DeleteKey(StoreKeys::counter);
        counter = kGifts;
        targetSec = 0;
        diff = 0;
        ShowGifts();
        engine::Show(tampilJam, false);
        return diff;
    }
    diff = static_cast<float>(left);
    if (engine::Text* t = CountdownText(tampilJam)) t->text = fmt::format("{:02}:{:02}", left / 60, left % 60);
    return diff;
}
