#include "engine/render/QualitySettings.h"

#include "engine/app/Application.h"

#include <algorithm>

namespace engine {

int QualitySettings::level() { return std::clamp(Application::qualityLevel(), 0, 5); }

float QualitySettings::drawDistanceScale() {
    static constexpr float kScale[6] = {0.4f, 0.55f, 0.7f, 0.85f, 1.0f, 1.0f};
    return kScale[level()];
}

int QualitySettings::pixelLightCount() {
    static constexpr int kLights[6] = {2, 4, 8, 8, 8, 8};
    return kLights[level()];
}

}  // namespace engine
