// Plays one clip on its object and children, from the start each time it is enabled: a
// flag waving, a turning fan, a barrier lamp swinging. For named states and blending use
// AnimationController.
//
//   { "type": "ClipPlayer", "fields": { "clip": { "name": "Kipas", "length": 2, "loop": true,
//       "tracks": [ { "path": "Baling", "rotation": [ ... ] } ] } } }
//
// Like the controller it samples in OnFrame by Time::delta() × speed, looks its track paths
// up at the first frame it plays, and holds the pose while disabled or stopped.
#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class ClipPlayer : public Behaviour {
public:
    // Looped or played once by its own `loop` flag.
    AnimationClip clip;
    // False: enabling does not start it; call Play.
    bool playOnEnable = true;
    // Factor on game time; negative plays backward from the clip's end.
    float speed = 1.0f;

    static void Reflect(Reflector<ClipPlayer>& r);

    // From the start (the end, for a negative speed).
    void Play();
    // Stays where it is.
    void Stop() { playing_ = false; }
    // False after Stop, and once a clip played once reaches its end.
    bool isPlaying() const { return playing_; }
    // Seconds into the clip (wrapped for a looped clip).
    float time() const { return ClipTime(clip, seconds_); }

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    ClipBinding binding_;
    double seconds_ = 0.0;
    bool playing_ = false;
    bool prepared_ = false;
};

}  // namespace engine
