/*
 * Looks up the renderer's scale factors and light count in tables of six entries, one per quality
 * level.
 */
#include "engine/render/QualitySettings.h"

#include "engine/app/Application.h"

#include <algorithm>

namespace engine {

// The clamp keeps the index inside those tables: a level of 7 reads entry 5, and -1 reads entry 0.
int QualitySettings::level() { return std::clamp(Application::qualityLevel(), 0, 5); }

float QualitySettings::drawDistanceScale() {
    static constexpr float kScale[6] = {0.4f, 0.55f, 0.7f, 0.85f, 1.0f, 1.0f};
    return kScale[level()];
}

int QualitySettings::pixelLightCount() {
    static constexpr int kLights[6] = {2, 4, 8, 8, 8, 8};
    return kLights[level()];
}

float QualitySettings::terrainLodScale() {
    static constexpr float kScale[6] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
    return kScale[level()];
}

float QualitySettings::terrainDrawDistanceScale() {
    static constexpr float kScale[6] = {0.5f, 0.65f, 0.8f, 0.9f, 1.0f, 1.0f};
    return kScale[level()];
}

}  // namespace engine
