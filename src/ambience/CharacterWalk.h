// The people walking along the pavements: the animation follows the figure's path follower,
// "walk" while it moves and "idle1" while it stands (waiting for a car, at the end of its
// way). Its path's points and animation events call the rest by name: `Sit` holds until the
// animator is back at "idle1" by itself (a figure sitting down on a bench stays seated
// until its clip stands it up again); `Run`, `Idle` and `Move` play their state until the
// next frame picks one again; `Hilang` takes the figure out of the tile for good,
// `PlaySound` says its line once.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class AnimationController;
class SoundClip;
class SoundSource;
class WaypointFollower;
}  // namespace engine

class CharacterWalk : public engine::Behaviour {
public:
    engine::WaypointFollower* waypointMover = nullptr;   // taken from its own object when not set
    engine::AnimationController* anim = nullptr;
    engine::SoundClip* sound = nullptr;
    engine::SoundSource* source = nullptr;
    bool inSpecialAction = false;   // a sit or run is playing

    static void Reflect(engine::Reflector<CharacterWalk>& r);

    void Hilang();   // "hilang": disappear
    void PlaySound();
    void Run();
    void Sit();
    void Idle();
    void Move();

protected:
    void OnStart() override;
    void OnFrame() override;
};
