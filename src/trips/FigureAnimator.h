// A walking figure's animation, driven by its path follower: "walk" while it moves, the look's
// standing state while it stands, and the path's own actions by name (`Sit`, `Run`, `Move`,
// `Idle`, `Hilang` to vanish, `PlaySound` for its voice). A sit (and, where the look says so,
// a run) holds until the animator is back at the standing state by itself. The passengers
// (`PenumpangMover`) and the pavement walkers (`CharacterWalk`) are its two looks.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class AnimationController;
class SoundClip;
class SoundSource;
class WaypointFollower;
}  // namespace engine

class FigureAnimator : public engine::Behaviour {
public:
    engine::WaypointFollower* waypointMover = nullptr;   // taken from its own object when not set
    engine::AnimationController* anim = nullptr;
    engine::SoundClip* sound = nullptr;
    engine::SoundSource* source = nullptr;
    bool inSpecialAction = false;   // a sit or run is playing

    static void Reflect(engine::Reflector<FigureAnimator>& r);

    void Sit();
    void Run();
    void Move();
    void Idle();
    void Hilang();   // "hilang": disappear
    void PlaySound();

protected:
    // `standing`: the look's standing state; `runHolds`: a run plays to its end as a sit does.
    FigureAnimator(const char* standing, bool runHolds) : standing_(standing), runHolds_(runHolds) {}
    void OnStart() override;
    void OnFrame() override;

private:
    const char* standing_;
    bool runHolds_;
};
