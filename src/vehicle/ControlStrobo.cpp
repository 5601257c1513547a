/*
 * Compares the shader name of the worn material with `shader1` each frame and mirrors the result
 * into the lamp's enabled flag, using two components looked up once at start.
 */
#include "vehicle/ControlStrobo.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "vehicle/StroboLamp.h"

void ControlStrobo::Reflect(engine::Reflector<ControlStrobo>& r) { r.field("shader1", &ControlStrobo::shader1); }

void ControlStrobo::OnStart() {
    renderer_ = GetComponent<engine::MeshRenderer>();
    lamp_ = GetComponent<StroboLamp>();
    // Off until the lamp wears the on material.
    if (lamp_) lamp_->setEnabled(false);
}

void ControlStrobo::OnFrame() {
    if (!renderer_ || !lamp_) return;
    const engine::Material* worn = renderer_->sharedMaterial();
    // No material, a destroyed one or one without a shader counts as off.
    const bool on = worn && engine::Object::IsAlive(worn) && worn->shader() && worn->shader()->name() == shader1;
    if (lamp_->enabled() != on) lamp_->setEnabled(on);
}

ENGINE_REGISTER_TYPE(ControlStrobo)
