/*
 * Takes one snapshot of the tagged objects; later arrivals are not added.
 */
#include "ambience/FindTag.h"

#include "engine/scene/World.h"

void FindTag::Reflect(engine::Reflector<FindTag>& r) { r.field("objectTag", &FindTag::objectTag); }

void FindTag::OnStart() { objectTag = engine::FindAllWithTag("People"); }

ENGINE_REGISTER_TYPE(FindTag)
