// Driving tests that are about something else than the traffic (tile changes at speed, a
// first run on the gas pedal) drive on empty roads: this hands every traffic car back and
// empties the driving scene's pool, so no path can place another.
#pragma once

namespace test {

class World;

// Call right after asking for "Play": runs the frame at whose end it loads (its pool is made
// then), before any tile's paths start placing cars. A no-op without a pool.
void EmptyTrafficPool(World& world);

}  // namespace test
