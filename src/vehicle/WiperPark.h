// Parks a wiper blade when the wipers are switched off: the blade sweeps on to the end of
// the round it is in and stops there, in the rest pose its looped sweep starts and ends
// with, instead of freezing wherever the switch caught it.
//
// A blade moves by an AnimationController (the state it plays) or by a ClipPlayer on its
// own object. Stop adds this component to the blade the first time and switches it on; it
// watches the animation in the late tick, after the frame ticks have moved the blade, and
// once the round is over it writes the clip's first pose, switches the animation off and
// itself with it. Run switches the animation on and cancels a parking under way.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class GameObject;
}

class WiperPark : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<WiperPark>&) {}

    // Wiping: the blade's animation runs.
    static void Run(engine::GameObject& blade);
    // Switched off: a blade that is moving parks at the end of its round; one already
    // standing still stays as it is.
    static void Stop(engine::GameObject& blade);

    // Between a Stop and the blade coming to rest.
    bool parking() const { return enabled(); }

protected:
    void OnLateFrame() override;

private:
    // Puts the blade in the first pose of its sweep and switches its animation off.
    void Park();
    // True once the blade has come round since the Stop.
    bool RoundOver() const;

    double round_ = 0;       // AnimationController: the whole normalised time being finished
    float lastSeconds_ = 0;  // ClipPlayer: where in its clip the blade was at the last check
};
