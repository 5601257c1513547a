// A cow led along a way by the rice fields ("sapi": cow): "walk" while its path follower
// moves it, "eat" (head down in the grass) while it stands. `Run` breaks into a trot until
// the next frame picks the state again, `Hilang` takes it out of the tile for good.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class AnimationController;
class WaypointFollower;
}  // namespace engine

class SapiWalk : public engine::Behaviour {
public:
    engine::WaypointFollower* waypointMover = nullptr;   // taken from its own object when not set
    engine::AnimationController* anim = nullptr;

    static void Reflect(engine::Reflector<SapiWalk>& r);

    void Hilang();
    void Run();
    void Idle();
    void Move();

protected:
    void OnStart() override;
    void OnFrame() override;
};
