/*
 * Runs four pairs of lamps off one clock: each frame moves the timer on, looks up the phase it
 * falls in and sets the lamps to match.
 */
#include "traffic/Perempatan.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "traffic/SignalCycle.h"

namespace {

// Ends must ascend, as the lookup takes the first one beyond the clock: 22.9 s gives approach
// index 1, 23.0 s already kAllRed.
constexpr std::array<SignalPhase, 8> kPhases{{
    {10, 0}, {13, kAllRed}, {23, 1}, {26, kAllRed}, {36, 2}, {39, kAllRed}, {49, 3}, {Perempatan::kCycle, kAllRed},
}};

}  // namespace

void Perempatan::Reflect(engine::Reflector<Perempatan>& r) {
    r.field("Merah1", &Perempatan::Merah1);
    r.field("Merah2", &Perempatan::Merah2);
    r.field("Merah3", &Perempatan::Merah3);
    r.field("Merah4", &Perempatan::Merah4);
    r.field("Hijau1", &Perempatan::Hijau1);
    r.field("Hijau2", &Perempatan::Hijau2);
    r.field("Hijau3", &Perempatan::Hijau3);
    r.field("Hijau4", &Perempatan::Hijau4);
    r.field("timer", &Perempatan::timer);
}

// The leading :: is needed: a plain GreenAt would find this one-argument member and not compile.
int Perempatan::GreenAt(float seconds) { return ::GreenAt(kPhases, seconds); }

void Perempatan::OnFrame() {
    timer = AdvanceCycle(timer, engine::Time::delta(), kCycle);
    ShowApproaches<4>({Merah1, Merah2, Merah3, Merah4}, {Hijau1, Hijau2, Hijau3, Hijau4}, GreenAt(timer));
}

ENGINE_REGISTER_TYPE(Perempatan)
