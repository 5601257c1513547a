/*
 * Keeps one shared list of enabled lights, filled and emptied by the enable and disable hooks and
 * exposed by reference, and names the fields that reflection sees.
 */
#include "engine/render/Light.h"

#include "engine/render/EnabledList.h"

namespace engine {
namespace {
EnabledList<Light>& lights() {
    // Built on first use, so a light enabled early still finds it.
    static EnabledList<Light> l;
    return l;
}
}  // namespace

void Light::Reflect(Reflector<Light>& r) {
    r.field("type", &Light::type);
    r.field("color", &Light::color);
    r.field("intensity", &Light::intensity);
    r.field("range", &Light::range);
    r.field("spotAngle", &Light::spotAngle);
    r.field("castShadows", &Light::castShadows);
}

const std::vector<Light*>& Light::all() { return lights().items; }
void Light::OnEnable() { lights().Add(this); }
void Light::OnDisable() { lights().Remove(this); }

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Light, "Light")
