// The game's path follower: the engine's waypoint follower with the passenger's own two
// fields. A passenger's follower (`penumpang` set) takes its path from the vehicle's seat
// table (the object tagged "Waypoint") when it starts, the first time it is enabled: seat `tempatDuduk`
// 1..10 walks that seat's path; any other number keeps the path set in the template, and a
// follower left without a path stands still. Arriving at the end of a passenger's path the
// figure takes the end point's facing, so a seated passenger faces the way the seat does.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/vehicles/WaypointFollower.h"

class WaypointMover : public engine::WaypointFollower {
public:
    bool penumpang = false;   // this follower walks a passenger
    int tempatDuduk = 0;      // the passenger's seat, 1..10 ("tempat duduk": seat)

    static void Reflect(engine::Reflector<WaypointMover>& r);

    bool pathChosen() const { return pathChosen_; }

protected:
    void OnStart() override;   // the first frame it is enabled
    void Arrived(int index) override;

private:
    void ChoosePath();
    bool pathChosen_ = false;
};
