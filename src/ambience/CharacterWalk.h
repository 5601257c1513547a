// The people walking along the pavements: the animation follows the figure's path follower,
// "walk" while it moves and "idle1" while it stands (waiting for a car, at the end of its
// way). Its path's points and animation events call the rest by name: `Sit` holds until the
// animator is back at "idle1" by itself (a figure sitting down on a bench stays seated
// until its clip stands it up again); `Run`, `Idle` and `Move` play their state until the
// next frame picks one again; `Hilang` takes the figure out of the tile for good,
// `PlaySound` says its line once.
#pragma once
#include "trips/FigureAnimator.h"

class CharacterWalk : public FigureAnimator {
public:
    CharacterWalk() : FigureAnimator("idle1", false) {}
    static void Reflect(engine::Reflector<CharacterWalk>& r) { r.base<FigureAnimator>(); }
};
