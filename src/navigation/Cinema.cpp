/*
 * Exposes the list of camera points by name and registers the component.
 */
#include "navigation/Cinema.h"

#include "engine/scene/GameObject.h"

void Cinema::Reflect(engine::Reflector<Cinema>& r) { r.field("cinematic", &Cinema::cinematic); }

ENGINE_REGISTER_TYPE(Cinema)
