#include "ads/SplashScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void SplashScreen::Reflect(engine::Reflector<SplashScreen>& r) {
    r.field("targetScale", &SplashScreen::targetScale);
    r.field("transitionSpeed", &SplashScreen::transitionSpeed);
}

void SplashScreen::OnFrame() {
    engine::Transform& t = transform();
    t.setLocalScale(engine::MoveTowards(t.localScale(), targetScale, engine::Time::delta() * transitionSpeed));
}

ENGINE_REGISTER_TYPE(SplashScreen)
