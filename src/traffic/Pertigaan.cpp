/*
 * Runs three pairs of lamps off one clock, with the timer wrapped before the phase is looked up.
 */
#include "traffic/Pertigaan.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "traffic/SignalCycle.h"

namespace {

constexpr std::array<SignalPhase, 6> kPhases{{
    {15, 0}, {18, kAllRed}, {33, 1}, {36, kAllRed}, {49, 2}, {Pertigaan::kCycle, kAllRed},
}};

}  // namespace

void Pertigaan::Reflect(engine::Reflector<Pertigaan>& r) {
    r.field("Merah1", &Pertigaan::Merah1);
    r.field("Merah2", &Pertigaan::Merah2);
    r.field("Merah3", &Pertigaan::Merah3);
    r.field("Hijau1", &Pertigaan::Hijau1);
    r.field("Hijau2", &Pertigaan::Hijau2);
    r.field("Hijau3", &Pertigaan::Hijau3);
    r.field("timer", &Pertigaan::timer);
}

int Pertigaan::GreenAt(float seconds) { return ::GreenAt(kPhases, seconds); }

void Pertigaan::OnFrame() {
    // Time past the end carries over: 49.5 s plus a 1 s frame gives 0.5 s, so approach index 0 is
    // green.
    timer = AdvanceCycle(timer, engine::Time::delta(), kCycle);
    // Both lists must keep the same approach order, since red and green are paired by index.
    ShowApproaches<3>({Merah1, Merah2, Merah3}, {Hijau1, Hijau2, Hijau3}, GreenAt(timer));
}

ENGINE_REGISTER_TYPE(Pertigaan)
