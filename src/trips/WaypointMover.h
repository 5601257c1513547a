// The game's path follower: the engine's waypoint follower with the passenger's own two
// fields. A passenger's follower (`penumpang` set) takes its path from the vehicle's seat
// table (the object tagged "Waypoint") when it starts, the first time it is enabled: seat `tempatDuduk`
// 1..10 walks that seat's path; any other number keeps the path set in the template, and a
// follower left without a path stands still. Arriving at the end of a passenger's path the
// figure takes the end point's facing, so a seated passenger faces the way the seat does.
//
// The people, cyclists and animals along the roads (`tungguKendaraan` set) stop where they
// are while a vehicle, the player's or a traffic car, stands within `jarakAman` metres ahead
// on their way to the next point, and go on once it has moved off: nobody walks through a
// vehicle. Passengers keep walking, as their path ends at the vehicle's own door.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/vehicles/WaypointFollower.h"

class WaypointMover : public engine::WaypointFollower {
public:
    bool penumpang = false;   // this follower walks a passenger
    int tempatDuduk = 0;      // the passenger's seat, 1..10 ("tempat duduk": seat)
    bool tungguKendaraan = false;   // wait for a vehicle in the way ("tunggu kendaraan")
    float jarakAman = 3.0f;         // m ahead a vehicle must be clear of ("jarak aman": safe distance)
    float lebar = 0.35f;            // m, half the walker's width (a cow's, a bicycle's)

    static void Reflect(engine::Reflector<WaypointMover>& r);

    bool pathChosen() const { return pathChosen_; }
    // True while it stands waiting for a vehicle to clear its way.
    bool waitingForVehicle() const { return waiting_; }

protected:
    void OnStart() override;   // the first frame it is enabled
    void Arrived(int index) override;
    void OnFrame() override;

private:
    void ChoosePath();
    bool WayBlocked();
    bool pathChosen_ = false;
    bool waiting_ = false;
};
