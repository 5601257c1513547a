#include "ambience/CloudScript.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

void CloudScript::Reflect(engine::Reflector<CloudScript>&) {}

void CloudScript::OnStart() { player_ = engine::FindWithTag("Player"); }

void CloudScript::OnFrame() {
    // The vehicle is made in the drive's creation, before this starts; one that is gone
    // (the scene closing) leaves the clouds where they are.
    if (!player_ || !engine::Object::IsAlive(player_)) return;
    transform().setPosition(player_->transform().position());
}

ENGINE_REGISTER_TYPE(CloudScript)
