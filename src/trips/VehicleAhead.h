// The vehicles people and animals give way to: the player's (tag "Player") and the traffic
// cars (tag "Car"), each kept as the box its solid colliders fill in its own frame. The list
// is looked up again every half second of game time (cars come out of the pool and go back),
// and the boxes follow their vehicles every frame, so a walker's question costs a few
// distance checks.
//
//   if (VehicleAhead::Blocks(feet, heading, 3.0f, 0.35f)) ...   // wait for it to pass
#pragma once
#include "engine/math/Math.h"

class VehicleAhead {
public:
    // True when a vehicle's box, widened by `radius` on every side, meets the stretch from
    // `feet` along the level unit direction `heading` for `reach` metres (the walker's
    // body height above its feet counts, so a car on the road below a bridge does not).
    static bool Blocks(const engine::Vec3& feet, const engine::Vec3& heading, float reach, float radius);
    // Drops the list, so the next question looks the vehicles up again (a new scene, a test).
    static void Forget();
};
