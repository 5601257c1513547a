// The start-up splash and its app-open ad, once a run. The splash object is kept across scene
// changes; a copy made later (the menu loaded again) hides at once and destroys itself, so
// coming back from a drive shows no second splash.
//
// The splash stays up for 5 s while the app-open ad loads, then fades out. On the first
// launch no ad is shown ("IsFirst" becomes 1 then); on every later launch the ad is shown
// when the splash ends if one loaded in time (loaded, fresh and no other ad up), and the fade
// waits under it: the game stands still while an ad shows. The ad is loaded for its own
// app-open placement, non-personalised unless the player's stored consent allows it.
//
// A scene change before the splash ends (a tester's script going straight to the drive) takes
// the splash away at once, with no ad.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Routine.h"

#include <memory>
#include <string>

namespace engine {
class AppOpenAd;
class GameObject;
class Image;
}  // namespace engine

class AppOpenShow : public engine::Behaviour {
public:
    bool firstOpen = true;                       // this object has not run its splash yet
    engine::Image* SplashScreen = nullptr;       // the splash picture; its children fade with it
    // The one splash object of the run (the first made).
    static inline engine::GameObject* instance = nullptr;
    // The app-open ad of the run, loaded by the first splash.
    static inline std::shared_ptr<engine::AppOpenAd> appOpenAd;

    static constexpr float kSplashSeconds = 5.0f;   // up before the ad and the fade
    static constexpr float kFadeSpeed = 1.5f;       // opacity per second

    static void Reflect(engine::Reflector<AppOpenShow>& r);

    engine::Routine ScreenFadeOut(float speed);

    // Forgets the run's splash and ad (test worlds).
    static void Reset();

protected:
    void OnCreate() override;
    void OnStart() override;
};
