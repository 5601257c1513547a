// A scene's lighting and atmosphere as a component, so a scene file can carry them: when it
// is enabled it puts its values into RenderSettings (ambient, sky material, fog). Colours
// 0..1, distances in metres from the camera.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Material;

class Atmosphere : public Behaviour {
public:
    AmbientMode ambientMode = AmbientMode::Flat;
    Color ambientColor{0.35f, 0.37f, 0.42f, 1.0f};
    float ambientIntensity = 1.0f;
    Material* skyMaterial = nullptr;   // a "Sky" material; null: cameras clear to their colour
    bool fog = false;
    Color fogColor{0.7f, 0.75f, 0.8f, 1.0f};
    float fogStartDistance = 50.0f;
    float fogEndDistance = 400.0f;

    static void Reflect(Reflector<Atmosphere>& r);

    // Puts the values into RenderSettings (again after changing them in code).
    void Apply() const;

protected:
    void OnEnable() override { Apply(); }
    bool ticks() const override { return false; }
};

}  // namespace engine
