/*
 * Passes one intensity to both the light and the label, either of which may be unset.
 */
#include "sample/SampleSun.h"

#include "engine/render/Light.h"
#include "engine/ui/Text.h"

#include <algorithm>

#include <fmt/format.h>

void SampleSun::Reflect(engine::Reflector<SampleSun>& r) {
    r.field("sun", &SampleSun::sun);
    r.field("label", &SampleSun::label);
    r.operation("SetIntensity", &SampleSun::SetIntensity);
}
ENGINE_REGISTER_TYPE(SampleSun)

void SampleSun::SetIntensity(float intensity) {
    // Clamped ahead of both uses: -0.5 gives the sun 0 and the label "Sun 0.00".
    intensity = std::max(intensity, 0.0f);
    if (sun) sun->intensity = intensity;
    if (label) label->text = fmt::format("Sun {:.2f}", intensity);
}
