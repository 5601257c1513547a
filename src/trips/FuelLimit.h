// The fuel-limit panel's countdown: each time the panel shows it counts five seconds down
// on its text, then asks the drive controller once for the rewarded interstitial that grants
// unlimited fuel. The panel stays until the ad's outcome or its own close button hides it.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class Text;
}

class GameManager;

class FuelLimit : public engine::Behaviour {
public:
    GameManager* gameManager = nullptr;   // the drive controller, set in the scene
    float timeLeft = kCountdown;          // seconds until the ad is asked for
    engine::Text* countdownTxt = nullptr;
    bool onetime = false;                 // the ad has been asked for while this panel shows

    static constexpr float kCountdown = 5;

    static void Reflect(engine::Reflector<FuelLimit>& r);

    // The close button: hides the panel.
    void TombolTutup();   // "tutup": close

protected:
    // A panel shown again starts a fresh countdown and may ask for the ad again.
    void OnEnable() override;
    void OnFrame() override;
};
