// Named animation states for one object and its children: doors, wipers, barrier arms,
// ferry ramp doors, simple figure poses. Each state is a clip; a layer plays one state at a
// time, and a later layer overrides the placements an earlier one writes.
//
//   { "type": "AnimationController", "fields": { "defaultState": "Tutup", "states": [
//       { "name": "Tutup", "length": 1, "tracks": [ ... ] },
//       { "name": "Buka",  "length": 1, "tracks": [ ... ] } ] } }
//
//   door.CrossFade("Buka", 0.25f);     // blends over a quarter of "Buka"'s length
//   if (!door.IsPlaying("Buka")) ...   // a once state stops counting at its end
//
// Clips advance in OnFrame by Time::delta() × speed and are written to the objects there, so
// a Play takes effect in the next frame. Track paths are looked up at a state's first frame
// (children may be added in code after the controller). While disabled the controller writes
// nothing and its clocks stand still: the pose holds, and it carries on when enabled again.
#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/animation/ClipBinding.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimationController : public Behaviour {
public:
    // Each clip is a state, known by its name. Read when first used: add states before the
    // first Play (appending later is noticed, editing one already played is not).
    std::vector<AnimationClip> states;
    // Plays that controller's `states` instead of its own (a crowd of one look shares one
    // list; the owner may sit on an inactive object). Null, gone or itself: its own.
    AnimationController* statesFrom = nullptr;
    // Started on layer 0 when the controller starts, unless something was played before.
    // "" starts with no state.
    std::string defaultState;
    // Factor on game time for every layer; negative plays backward (a door closing by its
    // opening clip).
    float speed = 1.0f;

    // Layers 0 .. kMaxLayers - 1.
    static constexpr int kMaxLayers = 8;

    static void Reflect(Reflector<AnimationController>& r);

    // Starts the state on layer 0 from its beginning; nothing happens when it is already
    // playing there, so a trigger may call it every frame.
    void Play(const std::string& name);
    // Starts the state on `layer` at `normalizedTime` × its length (0 the start, 0.5 halfway),
    // also when it is already playing.
    void Play(const std::string& name, int layer, float normalizedTime);
    // Starts the state from its beginning and blends from the pose the layer's objects hold
    // now over `fraction` × the new state's length (seconds of state time). Nothing happens
    // when it is already playing; a fraction of 0 or less is a plain Play.
    void CrossFade(const std::string& name, float fraction, int layer = 0);
    // The same blend into the state started at `normalizedTime` × its length, also when it
    // is already playing there (it blends from where it is to the new point).
    void CrossFade(const std::string& name, float fraction, int layer, float normalizedTime);

    // The layer's state ("" when none). During a cross-fade it is the state faded to.
    const std::string& currentStateName(int layer = 0) const;
    // True while some layer plays the state and, for a state played once, has not reached
    // the end it runs toward.
    bool IsPlaying(std::string_view name) const;
    // Where the layer's state is, as a fraction of its length: a state played once runs 0..1
    // and stays there; a looped one keeps counting (2.25 is a quarter into its third round).
    // 0 when the layer has no state.
    float normalizedTime(int layer = 0) const;
    bool isFading(int layer = 0) const;
    // The states it plays: its own, or those of `statesFrom`.
    const std::vector<AnimationClip>& clips() const;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    struct Layer {
        int state = -1;          // index into `states`
        double seconds = 0.0;    // state time; wrapped only when sampled
        double fadeSeconds = 0;  // length of the running cross-fade; 0 when none
        double fadeElapsed = 0;
        bool captureDue = false; // the pose to blend from is taken at the next frame
        CapturedPose from;
    };

    // Checks clips appended since the last call (one warning line per problem).
    void PrepareStates();
    // Index of the state, or -1 after one warning line per unknown name.
    int FindState(std::string_view name);
    Layer* LayerAt(int layer);   // grows the list; null (with a warning) out of range
    const Layer* LayerAt(int layer) const;
    bool Ended(const Layer& layer) const;
    void Start(Layer& layer, int state, double seconds);
    void Tick(Layer& layer, double delta);
    std::string Owner() const;

    std::vector<Layer> layers_;
    std::vector<ClipBinding> bindings_;   // one per state
    std::vector<std::string> warnedNames_;
    std::size_t prepared_ = 0;            // states checked so far
};

}  // namespace engine
