/*
 * Passes four reflected object references to engine::Show with true in OnCreate, and does no work
 * per frame because ticks() returns false.
 */
#include "ambience/ContentManager.h"

#include "engine/scene/Show.h"

void ContentManager::Reflect(engine::Reflector<ContentManager>& r) {
    r.field("Pembatas", &ContentManager::Pembatas);
    r.field("Cinematic", &ContentManager::Cinematic);
    r.field("Traffic", &ContentManager::Traffic);
    r.field("GPS", &ContentManager::GPS);
}

void ContentManager::OnCreate() {
    engine::Show(Pembatas, true);
    engine::Show(Traffic, true);
    engine::Show(Cinematic, true);
    engine::Show(GPS, true);
}

ENGINE_REGISTER_TYPE(ContentManager)
