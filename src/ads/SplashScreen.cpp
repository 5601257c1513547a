/*
 * Grows the object frame by frame, copying the transform's scale onto the rectangle after each
 * step.
 */
#include "ads/SplashScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UiRect.h"

void SplashScreen::Reflect(engine::Reflector<SplashScreen>& r) {
    r.field("targetScale", &SplashScreen::targetScale);
    r.field("transitionSpeed", &SplashScreen::transitionSpeed);
}

void SplashScreen::OnStart() {
    // Must be read before the first Apply, which overwrites sizeDelta.
    if (auto* rect = GetComponent<engine::UiRect>()) size_ = rect->sizeDelta;
    Apply();
}

void SplashScreen::OnFrame() {
    engine::Transform& t = transform();
    t.setLocalScale(engine::MoveTowards(t.localScale(), targetScale, engine::Time::delta() * transitionSpeed));
    Apply();
}

// Multiplies the stored size, not the current one, so frames don't compound: width 200 at scale
// 0.5 gives 100.
void SplashScreen::Apply() {
    auto* rect = GetComponent<engine::UiRect>();
    if (!rect) return;
    const engine::Vec3& s = transform().localScale();
    rect->sizeDelta = {size_.x * s.x, size_.y * s.y};
}

ENGINE_REGISTER_TYPE(SplashScreen)
