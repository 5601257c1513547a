// The ferry ("kapal": ship) across the strait, on the ferry object beside its path follower
// (engine::WaypointFollower). The ferry is double-ended: it never turns, it shuttles between
// the west and the east berth, taking the path `keTimur` ("to the east") from the west berth
// and `keBarat` ("to the west") back; the last waypoint of each calls `Hilang`.
//
// A crossing: the vehicle stands on the deck, in the ferry's "Kapal" marker; the ferry button
// calls Berangkat ("depart"), which takes the vehicle aboard (a child of the ferry, its body
// kinematic: it is carried, not driven), closes the ramp doors and starts the follower. While
// it sails the driving targets are held at 0. At the far berth Hilang ("disappear") lets the
// vehicle go: top-level again, dynamic, standing still, the controls back.
//
// Between crossings: the quay barrier of the harbour the ferry lies at is open (its object
// hidden), the other one closed; the marker comes back once the vehicle has driven off; and a
// ferry that lies at the far shore from the vehicle sails over empty to fetch it, so a drive
// from either side finds it at its own quay.
//
// Ramp doors: each child of `pintu` is a door group whose child 0 is the door's trigger
// (tag "PintuKapal") and child 1 the door with its AnimationController ("Buka" opens, "Tutup"
// closes). The ramp-door button opens the door the vehicle stands at; departing closes both.
//
// Frames: world metres; positions of the berths are the last waypoints of the two paths.
#pragma once
#include <string>
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"
#include "engine/vehicles/WaypointFollower.h"

#include <vector>

namespace engine {
class Scene;
class GameObject;
}

class KapalWalk : public engine::Behaviour {
public:
    engine::GameObject* player = nullptr;      // the player's vehicle, found by the tag "Player"
    std::vector<engine::Waypoint> keTimur;     // the crossing from the west berth to the east one
    std::vector<engine::Waypoint> keBarat;     // and back
    bool diTimur = false;                      // lies at the east berth ("di timur": in the east)
    engine::GameObject* Tanda = nullptr;       // its "Kapal" marker (a direct child of the ferry)
    std::vector<engine::GameObject*> pintu;    // ramp door groups ("pintu": door)
    engine::GameObject* palangBarat = nullptr; // the west quay's barrier ("palang"), found by name when unset
    engine::GameObject* palangTimur = nullptr; // the east quay's
    // Horizontal metres from the ferry's centre past which the vehicle has left the deck.
    float jarakTurun = 26.0f;

    static void Reflect(engine::Reflector<KapalWalk>& r);

    // Sails to the other berth with `vehicle` aboard (null: empty). False when it is already
    // sailing or has no follower or path.
    bool Berangkat(engine::GameObject* vehicle);
    // The last waypoint: the ferry lies at the far berth and lets the vehicle go.
    void Hilang();
    // Lets the vehicle go where it is (a rescue teleport from the deck); the ferry sails on.
    void Lepas();
    // Off whatever carried it: top-level again, back in `home` (a child of a tile's object it
    // was in the tile's scene, and would go when the tile unloads; null: where it is), its
    // body dynamic and standing.
    static void LetGo(engine::GameObject& vehicle, engine::Scene* home);

    bool sailing() const { return sailing_; }
    engine::GameObject* carried() const { return carried_; }
    // The berth the ferry lies at (or sails from): the last waypoint of the path that leads
    // there; the ferry's own position when that path has none.
    engine::Vec3 Berth(bool east) const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    engine::WaypointFollower* Follower();
    void CloseDoors();
    void ShowBarriers();
    void MarkerAway(bool away);
    void FindBarriers();

    bool sailing_ = false;
    bool markerAway_ = false;
    int barrierSearch_ = 600;   // frames left to look for the barriers by name
    engine::GameObject* carried_ = nullptr;
    std::string homeScene_;   // the scene the vehicle came aboard from
    std::vector<engine::Vec3> doorTriggerHome_;   // local positions of the door triggers
};
