// Drives a passenger figure's animation from its path follower: "walk" while it moves,
// "idle" while it stands, and the seat paths' own actions by name (`Sit`, `Run`, `Move`,
// `Idle`, `Hilang` to vanish, `PlaySound` for its voice). A sit or run holds until the
// animator is back at "idle".
#pragma once
#include "trips/FigureAnimator.h"

class PenumpangMover : public FigureAnimator {
public:
    PenumpangMover() : FigureAnimator("idle", true) {}
    static void Reflect(engine::Reflector<PenumpangMover>& r) { r.base<FigureAnimator>(); }
};
