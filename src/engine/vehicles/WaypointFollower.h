// Moves its object along a list of waypoints at `speed`, turning toward the next one at
// `turnSpeed`, and calls operations by name on its own object (GameObject::SendMessage)
// as it arrives at a waypoint and as it leaves it: a passenger walks to the bus door and
// `Sit`s, a figure `Hilang`s at the end of its path. Names no component answers to are
// ignored; waypoints whose transform is gone are skipped. Moves in the frame tick, so a
// disabled follower stands still; with `loop` it goes round, without it stops at the end.
//
// The game derives from it for its own per-follower fields: override ReadyToLeave (hold at
// a waypoint, for a wait time say) and Arrived / Left (extra reactions), and reflect the
// base first with r.base<WaypointFollower>().
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <vector>

namespace engine {

class Transform;

struct Waypoint {
    Transform* point = nullptr;
    std::string onArrive;   // operation called on arrival (empty: none)
    std::string onLeave;    // operation called when moving on (empty: none)
    static void Reflect(Reflector<Waypoint>& r);
};

class WaypointFollower : public Behaviour {
public:
    std::vector<Waypoint> waypoints;
    float speed = 1.5f;        // m/s
    float turnSpeed = 360;     // degrees per second toward the next waypoint
    bool loop = false;

    static void Reflect(Reflector<WaypointFollower>& r);

    // True while it travels toward a waypoint (not when disabled, holding, or finished).
    bool inMove() const { return inMove_; }
    int currentIndex() const { return target_; }   // the waypoint it heads for or holds at
    // Starts over from the first waypoint.
    void Restart();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    virtual bool ReadyToLeave(int index) { (void)index; return true; }
    virtual void Arrived(int index);   // sends the waypoint's onArrive
    virtual void Left(int index);      // sends the waypoint's onLeave

    int target_ = 0;
    bool holding_ = false;   // arrived at target_, not yet left
    bool finished_ = false;
    bool inMove_ = false;

private:
    int NextIndex(int from) const;   // −1 at the end of an open path
};

}  // namespace engine
