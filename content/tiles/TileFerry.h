// The ferry of the strait in tile 7 ("Kapal"): a double-ended ship that lies at the west
// harbour's berth "Dermaga Kapal" and shuttles to the east harbour and back (KapalWalk).
//
//   "Kapal"                 ferry root: static colliders it moves, WaypointFollower (off until the
//                           ferry button), KapalWalk; deck and side casings with box colliders
//     "Kapal"               the marker (tag "Kapal") over the middle of the deck
//     "Pintu Timur"         ramp door groups at the +z (east) and −z (west) ends; each: child 0
//     "Pintu Barat"         the door's trigger (tag "PintuKapal", across the hinge line),
//                           child 1 "Pintu" the door on its hinge (AnimationController:
//                           "Buka" lowers it flat onto the harbour ramp, "Tutup" raises it)
//   "Jalur Kapal"           the two crossings' waypoints: "Ke Timur/Titik n", "Ke Barat/Titik n"
//
// Frames: world metres. The ferry's +z points east; its deck top is its origin's height and
// lies at the end of each harbour's ramp, 1.5 m below the quay.
#pragma once
#include "engine/math/Math.h"

namespace engine {
class GameObject;
}

namespace world {

class Props;

struct FerryPlan {
    static constexpr float kLength = 40.0f;      // m along the ferry's +z, door hinge to door hinge
    static constexpr float kWidth = 14.0f;       // m, hull
    static constexpr float kLane = 10.0f;        // m clear between the side casings
    static constexpr float kDoorLength = 3.0f;   // m from the hinge; raised, it is a wall that tall
    static constexpr float kGap = 0.3f;          // m between a harbour ramp's end and the hinge
    static constexpr float kSpeed = 9.0f;        // m/s at sea
};

// Centre of the ferry's deck at the berth whose harbour ramp ends at `rampEnd` (its top
// surface, world), the ferry lying to +x of it (`east` false) or to −x (`east` true).
engine::Vec3 FerryBerth(engine::Vec3 rampEnd, bool east);

// Builds the ferry under `berth` (lying at the west berth) and its paths under `paths`.
// `westRampEnd` and `eastRampEnd`: the top of each harbour ramp's far end.
engine::GameObject& BuildFerry(Props& props, engine::GameObject& berth, engine::GameObject& paths, engine::Vec3 westRampEnd,
                               engine::Vec3 eastRampEnd);

}  // namespace world
