/*
 * Blinks by a chain of delayed calls: each toggle schedules the next, and both starting and
 * stopping cancel the pending one first.
 */
#include "vehicle/Blinker.h"

#include "engine/scene/GameObject.h"

void Blinker::Reflect(engine::Reflector<Blinker>& r) {
    r.field("flashing_Label", &Blinker::flashing_Label);
    r.field("waktu", &Blinker::waktu);
    r.operation("activeBlinker", &Blinker::activeBlinker);
    r.operation("disableBlinker", &Blinker::disableBlinker);
}

void Blinker::activeBlinker() {
    // Starting again restarts the rhythm rather than running two toggles side by side.
    CancelScheduledCalls();
    blinking_ = true;
    Kedip();
}

void Blinker::disableBlinker() {
    // Without this the pending toggle would still fire, hide the label shown below and keep the
    // chain going.
    CancelScheduledCalls();
    blinking_ = false;
    if (flashing_Label) flashing_Label->SetActive(true);
}

void Blinker::Kedip() {
    if (flashing_Label) flashing_Label->SetActive(!flashing_Label->activeSelf());
    CallLater(waktu, [this] { Kedip(); });
}

ENGINE_REGISTER_TYPE(Blinker)
