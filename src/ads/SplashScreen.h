// The splash logo's growth: each frame its scale moves toward `targetScale` at a constant
// `transitionSpeed` (scale units per second), so it arrives and stops rather than easing.
// A UI rectangle is laid out without its transform's scale, so on a UI object the scale also
// sizes the rectangle: the size it was written with is its size at scale 1.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class SplashScreen : public engine::Behaviour {
public:
    engine::Vec3 targetScale{1, 1, 1};
    float transitionSpeed = 1.0f;

    static void Reflect(engine::Reflector<SplashScreen>& r);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void Apply();
    engine::Vec2 size_{0};   // the rectangle's size at scale 1 (none: not a UI object)
};
