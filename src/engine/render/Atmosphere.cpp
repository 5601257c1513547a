/*
 * Carries one set of ambient, sky and fog values from a component into the global RenderSettings.
 * The reflection table lets a scene file fill the fields, and Apply copies them across, so a new
 * setting needs a line in both.
 */
#include "engine/render/Atmosphere.h"

#include "engine/render/Material.h"

namespace engine {

void Atmosphere::Reflect(Reflector<Atmosphere>& r) {
    r.field("ambientMode", &Atmosphere::ambientMode);
    r.field("ambientColor", &Atmosphere::ambientColor);
    r.field("ambientIntensity", &Atmosphere::ambientIntensity);
    r.field("skyMaterial", &Atmosphere::skyMaterial);
    r.field("fog", &Atmosphere::fog);
    r.field("fogColor", &Atmosphere::fogColor);
    r.field("fogStartDistance", &Atmosphere::fogStartDistance);
    r.field("fogEndDistance", &Atmosphere::fogEndDistance);
}

// Overwrites the settings without saving the old ones, so the last component applied wins.
void Atmosphere::Apply() const {
    RenderSettings::ambientMode = ambientMode;
    RenderSettings::ambientColor = ambientColor;
    RenderSettings::ambientIntensity = ambientIntensity;
    RenderSettings::skyMaterial = skyMaterial;
    RenderSettings::fog = fog;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = fogStartDistance;
    RenderSettings::fogEndDistance = fogEndDistance;
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Atmosphere, "Atmosphere")
