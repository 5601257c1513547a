/*
 * Looks up what a quality level means for draw distance, light count and terrain detail in fixed
 * six-entry tables. The overloads without an argument fetch the application's current level and
 * forward to those that take one, so both forms share the same tables and clamping.
 */
#include "engine/render/QualitySettings.h"

#include "engine/app/Application.h"

#include <algorithm>

namespace engine {
namespace {
// Keeps table indexes in range: -1 uses entry 0 and 9 uses entry 5.
int Clamped(int level) { return std::clamp(level, 0, 5); }
}  // namespace

int QualitySettings::level() { return Clamped(Application::qualityLevel()); }

float QualitySettings::drawDistanceScale(int level) {
    static constexpr float kScale[6] = {0.4f, 0.55f, 0.7f, 0.85f, 1.0f, 1.0f};
    return kScale[Clamped(level)];
}

int QualitySettings::pixelLightCount(int level) {
    static constexpr int kLights[6] = {2, 4, 8, 8, 8, 8};
    return kLights[Clamped(level)];
}

float QualitySettings::terrainLodScale(int level) {
    static constexpr float kScale[6] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
    return kScale[Clamped(level)];
}

float QualitySettings::terrainDrawDistanceScale(int level) {
    static constexpr float kScale[6] = {0.5f, 0.65f, 0.8f, 0.9f, 1.0f, 1.0f};
    return kScale[Clamped(level)];
}

float QualitySettings::drawDistanceScale() { return drawDistanceScale(level()); }
int QualitySettings::pixelLightCount() { return pixelLightCount(level()); }
float QualitySettings::terrainLodScale() { return terrainLodScale(level()); }
float QualitySettings::terrainDrawDistanceScale() { return terrainDrawDistanceScale(level()); }

}  // namespace engine
