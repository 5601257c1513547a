// A tester's driver: drives the player's vehicle along a list of road points the way a
// player with the steering buttons and pedals would, through the same driving targets
// (GameInput), holding `speed` and stopping at the last point. Automation scripts use it to
// play whole trips:
//
//   store-set Setir string Tombol              # steering buttons: the targets it writes
//   set tag:GameController Autopilot.route [[1200, 12.5, -22], [1400, 12.5, -22]]
//   call tag:GameController Autopilot.Go
//   wait-for tag:GameController Autopilot.arrived 120 true
//
// It follows each leg from the point before it (the vehicle's place for the first leg),
// steering at a point a little ahead on that line, so it holds the line between two lane
// points instead of cutting across. It drives only while `controls` (the driving controls)
// show: where the game takes the controls away (the finish, an empty tank, a tile change)
// it lets go, as a player's fingers would. It selects D when it starts, and P once it has
// stopped at the last point, letting go of every target.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class GameObject;
}

class Transmisi;

class Autopilot : public engine::Behaviour {
public:
    std::vector<engine::Vec3> route;          // world points, in order
    float speed = 12;                         // m/s held between the points
    float arriveRadius = 4;                   // m: the last point counts as reached within this
    engine::GameObject* controls = nullptr;   // the driving controls; it drives while they show
    Transmisi* transmisi = nullptr;           // the gear selector it puts in D
    bool driving = false;                     // on its way
    bool arrived = false;                     // stopped at the last point
    int leg = 0;                              // the point it heads for

    // Comfortable deceleration toward the last point, m/s².
    static constexpr float kStopDeceleration = 2.5f;

    static void Reflect(engine::Reflector<Autopilot>& r);

    void Go();     // sets off along `route` from the first point
    void Stop();   // lets go of every control

protected:
    void OnFrame() override;

private:
    engine::Vec3 legStart_{0};
    bool holding_ = false;   // wrote the targets last frame
};
