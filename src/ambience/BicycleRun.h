// A cyclist on the edge of the main road: "Take 001" (pedalling, the wheels turning) while
// its path follower moves it, "idle1" (a foot down) while it stands waiting. `Run` pedals
// hard until the next frame picks the state again.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class AnimationController;
class WaypointFollower;
}  // namespace engine

class BicycleRun : public engine::Behaviour {
public:
    engine::WaypointFollower* waypointMover = nullptr;   // taken from its own object when not set
    engine::AnimationController* anim = nullptr;

    static void Reflect(engine::Reflector<BicycleRun>& r);

    void Run();
    void Idle();
    void Move();

protected:
    void OnStart() override;
    void OnFrame() override;
};
