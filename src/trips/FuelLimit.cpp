/*
 * Runs a shown panel's clock down and asks for the ad when it passes zero. OnEnable rearms both
 * the clock and the onetime latch.
 */
#include "trips/FuelLimit.h"

#include "core/GameManager.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "vehicle/SndPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

void FuelLimit::Reflect(engine::Reflector<FuelLimit>& r) {
    r.field("gameManager", &FuelLimit::gameManager);
    r.field("timeLeft", &FuelLimit::timeLeft);
    r.field("countdownTxt", &FuelLimit::countdownTxt);
    r.field("onetime", &FuelLimit::onetime);
    r.operation("TombolTutup", &FuelLimit::TombolTutup);
}

void FuelLimit::OnEnable() {
    timeLeft = kCountdown;
    onetime = false;
    if (countdownTxt) countdownTxt->text = std::to_string(std::lround(timeLeft));
}

void FuelLimit::OnFrame() {
    timeLeft -= engine::Time::delta();
    // Rounding is to the nearest second, so 4.6 reads 5 and 0.4 already reads 0.
    if (countdownTxt) countdownTxt->text = std::to_string(std::lround(std::max(timeLeft, 0.0f)));
    if (timeLeft < 0) {
        // The clock falls below zero again on the next frame, so onetime is what prevents a second
        // request.
        timeLeft = 0;
        if (!onetime) {
            if (gameManager) gameManager->ShowRewardedInterstitialAd();
            onetime = true;
        }
    }
}

void FuelLimit::TombolTutup() {
    gameObject().SetActive(false);
    SndPlayer::playClick();
}

ENGINE_REGISTER_TYPE(FuelLimit)
