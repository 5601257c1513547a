// The seat table of the player vehicle: on its child tagged "Waypoint", ten walking paths,
// `waypoint1` .. `waypoint10`, each from the kerb-side door (the left one: traffic keeps
// left) to seat 1 .. 10. A seat whose path is empty does not exist, so a small cab seats as
// many as it has paths.
//
// Seats are given in order and never twice in one drive: a second stop's passengers take
// the seats after the first stop's (NextSeat), and once the last seat is taken nobody else
// boards. Under keep-right traffic the passengers come in by the right door: `pintuKanan`
// is that door's approach, which takes the place of the first `pintuLangkah` waypoints of
// every seat path (the left door's approach).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/vehicles/WaypointFollower.h"

#include <vector>

class WaypointManager : public engine::Behaviour {
public:
    static constexpr int kSeats = 10;

    std::vector<engine::Waypoint> waypoint1, waypoint2, waypoint3, waypoint4, waypoint5, waypoint6, waypoint7,
        waypoint8, waypoint9, waypoint10;
    std::vector<engine::Waypoint> pintuKanan;   // the right door's approach (keep-right traffic)
    int pintuLangkah = 0;                       // leading waypoints of a seat path that are the left door's
    bool lajurKanan = false;                    // the drive keeps right: board by the right door
    int kursiTerisi = 0;                        // seats given so far ("kursi terisi": seats taken)

    static void Reflect(engine::Reflector<WaypointManager>& r);

    // The stored path of seat 1..10 (null for any other number).
    const std::vector<engine::Waypoint>* Path(int seat) const;
    // The path a passenger of that seat walks, from the door of the drive's lane side; empty
    // for a seat that does not exist.
    std::vector<engine::Waypoint> PathFor(int seat) const;
    // Gives the next free seat (1..10) and marks it taken; 0 when the vehicle is full.
    int NextSeat();
    // Seats still free.
    int FreeSeats() const;

protected:
    bool ticks() const override { return false; }
};
