/*
 * Switches a lamp from the light's own enabled state, with no flag kept here that could fall out
 * of step.
 */
#include "sample/SampleLamp.h"

#include "engine/app/Log.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"

void SampleLamp::Reflect(engine::Reflector<SampleLamp>& r) {
    r.field("light", &SampleLamp::light);
    r.field("bulb", &SampleLamp::bulb);
    r.operation("Toggle", &SampleLamp::Toggle);
}
ENGINE_REGISTER_TYPE(SampleLamp)

bool SampleLamp::isOn() const { return light && light->enabled(); }

void SampleLamp::Toggle() {
    // Taken once, before the light changes, so both parts get the same state.
    const bool on = !isOn();
    if (light) light->setEnabled(on);
    if (bulb) bulb->SetActive(on);
    engine::Log::Info("lamp {}", on ? "on" : "off");
}
