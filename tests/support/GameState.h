// The game's class-wide state, which outlives every scene: the wallet's cached amount, the
// GameInput targets, the on-screen wheel's angle, the headlight flag, the current UI sound
// player, the grid editor's repaint flag, the registered navigation graph, the graph generator's
// link filter, the menu's wall clock. test::World puts it back to the values the program starts with when it is made
// and when it is destroyed, so no test sees what another left; and it fixes the traffic's
// random seed, so every test drive places the same cars.
#pragma once

// The wheel's class-wide angle, for tests that need an exact angle (degrees, clockwise
// positive).
struct SetirTestAccess {
    static float& angle();
};

namespace test {

void ResetGameState();

}  // namespace test
