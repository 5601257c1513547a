#include "vehicle/wiper.h"

#include "engine/scene/GameObject.h"
#include "vehicle/WiperPark.h"

namespace {

// A blade animates with either a state controller or a single clip. Switched off it sweeps
// on to its rest pose and stops there.
void Animate(engine::GameObject* blade, bool on) {
    if (!blade || !engine::Object::IsAlive(blade)) return;
    if (on) {
        WiperPark::Run(*blade);
    } else {
        WiperPark::Stop(*blade);
    }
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
