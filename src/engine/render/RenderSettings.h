// Scene-wide lighting and atmosphere: ambient light, the sky material and fog. Colours are
// 0..1 and enter the shaders as written (no gamma conversion). Distances in metres from the
// camera.
#pragma once
#include "engine/math/Math.h"

namespace engine {

class Material;

enum class AmbientMode {
    Flat,   // ambientColor from every side
    Sky,    // from the sky material's colours: _SkyColor above, _HorizonColor at the side,
            // _GroundColor below (falls back to Flat without a sky material)
};

struct RenderSettings {
    static inline AmbientMode ambientMode = AmbientMode::Flat;
    static inline Color ambientColor{0.35f, 0.37f, 0.42f, 1.0f};
    static inline float ambientIntensity = 1.0f;
    // Drawn by cameras that clear to the sky; null: they clear to their background colour.
    static inline Material* skyMaterial = nullptr;
    static inline bool fog = false;
    static inline Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    static inline float fogStartDistance = 50.0f;
    static inline float fogEndDistance = 400.0f;

    static void Reset();   // the values above, as a new scene starts with
};

}  // namespace engine
