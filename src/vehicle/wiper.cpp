#include "vehicle/wiper.h"

#include "engine/animation/AnimationController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/scene/GameObject.h"

namespace {

// A blade animates with either a state controller or a single clip; both hold their pose
// while disabled.
void Animate(engine::GameObject* blade, bool on) {
    if (!blade || !engine::Object::IsAlive(blade)) return;
    if (auto* animation = blade->GetComponent<engine::AnimationController>()) animation->setEnabled(on);
    if (auto* clip = blade->GetComponent<engine::ClipPlayer>()) clip->setEnabled(on);
}

}  // namespace

void wiper::Reflect(engine::Reflector<wiper>& r) {
    r.field("Wiper1", &wiper::Wiper1);
    r.field("Wiper2", &wiper::Wiper2);
    r.field("Suara", &wiper::Suara);
    r.field("isWiper", &wiper::isWiper);
    r.operation("TombolWiper", &wiper::TombolWiper);
}

void wiper::TombolWiper() {
    isWiper = !isWiper;
    Animate(Wiper1, isWiper);
    Animate(Wiper2, isWiper);
    if (Suara && engine::Object::IsAlive(Suara)) Suara->SetActive(isWiper);
}

ENGINE_REGISTER_TYPE(wiper)
