// Drives a passenger figure's animation from its path follower: "walk" while it moves,
// "idle" while it stands, and the seat paths' own actions by name (`Sit`, `Run`, `Move`,
// `Idle`, `Hilang` to vanish, `PlaySound` for its voice). A sit or run holds until the
// animator is back at "idle".
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class AnimationController;
class SoundClip;
class SoundSource;
class WaypointFollower;
}  // namespace engine

class PenumpangMover : public engine::Behaviour {
public:
    engine::WaypointFollower* waypointMover = nullptr;   // taken from its own object when not set
    engine::AnimationController* anim = nullptr;
    engine::SoundClip* sound = nullptr;
    engine::SoundSource* source = nullptr;
    bool inSpecialAction = false;   // a sit or run is playing

    static void Reflect(engine::Reflector<PenumpangMover>& r);

    void Sit();
    void Run();
    void Move();
    void Idle();
    void Hilang();   // "hilang": disappear
    void PlaySound();

protected:
    void OnStart() override;
    void OnFrame() override;
};
