// The splash logo's growth: each frame its scale moves toward `targetScale` at a constant
// `transitionSpeed` (scale units per second), so it arrives and stops rather than easing.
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
    void OnFrame() override;
};
