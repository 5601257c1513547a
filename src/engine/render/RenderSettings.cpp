/*
 * Puts the scene-wide lighting and fog settings back to their defaults, which repeat the header's
 * initialisers and must change with them.
 */
#include "engine/render/RenderSettings.h"

namespace engine {

void RenderSettings::Reset() {
    ambientMode = AmbientMode::Flat;
    ambientColor = {0.35f, 0.37f, 0.42f, 1.0f};
    ambientIntensity = 1.0f;
    skyMaterial = nullptr;
    fog = false;
    fogColor = {0.7f, 0.75f, 0.8f, 1.0f};
    fogStartDistance = 50.0f;
    fogEndDistance = 400.0f;
}

}  // namespace engine
