/*
 * Plays named clips on an object's hierarchy in layers, each with its own state, clock and
 * optional fade. Play and CrossFade only record in a layer what should run; OnFrame later advances
 * the clocks and applies the poses through one ClipBinding per state. `bindings_` runs parallel to
 * clips(), which is this controller's own list or one borrowed through `statesFrom`. PrepareStates
 * keeps the two in step, so it has to run before a state index is used on `bindings_`.
 */
#include "engine/animation/AnimationController.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AnimationController::Reflect(Reflector<AnimationController>& r) {
    r.field("states", &AnimationController::states);
    r.field("statesFrom", &AnimationController::statesFrom);
    r.field("defaultState", &AnimationController::defaultState);
    r.field("speed", &AnimationController::speed);
    r.operation("Play", static_cast<void (AnimationController::*)(const std::string&)>(&AnimationController::Play));
}

std::string AnimationController::Owner() const {
    return attached() ? "AnimationController on " + HierarchyPath(transform()) : "AnimationController";
}

// Falls back to the own list when `statesFrom` is null, is this controller itself or is no longer
// alive. The answer can therefore change between frames, so state indices are checked against it
// again before use.
const std::vector<AnimationClip>& AnimationController::clips() const {
    if (statesFrom && statesFrom != this && Object::IsAlive(statesFrom)) return statesFrom->states;
    return states;
}

void AnimationController::PrepareStates() {
    if (&clips() != &states) {
        // The shared list is checked by its owner, once for all who play it.
        statesFrom->PrepareStates();
        // A shorter list means that old entries may stand for other clips, so all are dropped. The
        // bindings stay per player even though the clips are shared, since each is bound to this
        // object's own transform.
        if (bindings_.size() > clips().size()) bindings_.clear();
        bindings_.resize(clips().size());
        return;
    }
    if (prepared_ > states.size()) {   // the list was replaced by a shorter one: start over
        prepared_ = 0;
        bindings_.clear();
    }
    if (prepared_ == states.size()) return;
    const std::string owner = Owner();
    // Only entries added since the last call are checked: with 2 prepared and 3 present, just
    // index 2 is. States appended while running are thus picked up by the next lookup or frame.
    for (std::size_t i = prepared_; i < states.size(); ++i) {
        PrepareClip(states[i], owner);
        for (std::size_t j = 0; j < i; ++j) {
            if (states[j].name == states[i].name) {
                Log::Warning("{}: two states are named \"{}\"; the first one plays", owner, states[i].name);
                break;
            }
        }
    }
    prepared_ = states.size();
    bindings_.resize(states.size());
}

// Returns an index into clips(), or -1 for an unknown name, which callers must test before
// indexing. On duplicate names the first match wins.
int AnimationController::FindState(std::string_view name) {
    PrepareStates();
    const std::vector<AnimationClip>& list = clips();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) return static_cast<int>(i);
    }
    // Once per name: callers such as trigger zones repeat the same call every frame.
    if (std::find(warnedNames_.begin(), warnedNames_.end(), name) == warnedNames_.end()) {
        warnedNames_.emplace_back(name);
        std::string known;
        for (const AnimationClip& s : list) known += (known.empty() ? "" : ", ") + s.name;
        Log::Warning("{}: no state \"{}\" (it has: {}); ignored", Owner(), name, known.empty() ? "none" : known);
    }
    return -1;
}

AnimationController::Layer* AnimationController::LayerAt(int layer) {
    if (layer < 0 || layer >= kMaxLayers) {
        Log::Warning("{}: layer {} is outside 0..{}; ignored", Owner(), layer, kMaxLayers - 1);
        return nullptr;
    }
    // Layers are made on demand. Growing the vector may move the existing ones, so a returned
    // pointer is good only until the next call that grows it.
    if (static_cast<std::size_t>(layer) >= layers_.size()) layers_.resize(static_cast<std::size_t>(layer) + 1);
    return &layers_[static_cast<std::size_t>(layer)];
}

// The version for queries: it neither grows the list nor logs. A non-null result has a state that
// is a valid index into clips(), which the callers rely on.
const AnimationController::Layer* AnimationController::LayerAt(int layer) const {
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) return nullptr;
    const Layer& l = layers_[static_cast<std::size_t>(layer)];
    return l.state >= 0 && static_cast<std::size_t>(l.state) < clips().size() ? &l : nullptr;
}

// The end depends on the direction: at speed -1 a 1.5 s clip started at normalized time 1 runs
// down from 1.5 and ends at 0. Speed 0 counts as forwards.
bool AnimationController::Ended(const Layer& layer) const {
    const AnimationClip& clip = clips()[static_cast<std::size_t>(layer.state)];
    if (clip.loop) return false;
    return speed >= 0.0f ? layer.seconds >= clip.length : layer.seconds <= 0.0;
}

// Also drops a fade in progress, so CrossFade must set its fade fields after this call, not
// before.
void AnimationController::Start(Layer& layer, int state, double seconds) {
    layer.state = state;
    layer.seconds = seconds;
    layer.fadeSeconds = 0.0;
    layer.fadeElapsed = 0.0;
    layer.captureDue = false;
}

void AnimationController::Play(const std::string& name) {
    const int state = FindState(name);
    if (state < 0) return;
    Layer* layer = LayerAt(0);
    // Repeating the call while the state runs changes nothing, so it can be made every frame; a
    // clip that has ended starts again.
    if (layer->state == state && !Ended(*layer)) return;
    Start(*layer, state, 0.0);
}

// Unlike the version with a name alone, this restarts a state that is already running.
void AnimationController::Play(const std::string& name, int layerIndex, float normalizedTime) {
    const int state = FindState(name);
    if (state < 0) return;
    Layer* layer = LayerAt(layerIndex);
    if (!layer) return;
    // A NaN in the layer's clock would survive every later addition, so it is replaced before it
    // gets there.
    if (!std::isfinite(normalizedTime)) {
        Log::Warning("{}: Play(\"{}\") at normalized time {}; starting at 0", Owner(), name, normalizedTime);
        normalizedTime = 0.0f;
    }
    const AnimationClip& clip = clips()[static_cast<std::size_t>(state)];
    double seconds = static_cast<double>(normalizedTime) * clip.length;
    // Looped clips keep times beyond their length: 2.25 on a 2 s clip gives 4.5 s, which ClipTime
    // wraps to 0.5. PrepareClip leaves no negative length, as std::clamp needs its lower bound not
    // above the upper.
    if (!clip.loop) seconds = std::clamp(seconds, 0.0, static_cast<double>(clip.length));
    Start(*layer, state, seconds);
}

void AnimationController::CrossFade(const std::string& name, float fraction, int layerIndex) {
    const int state = FindState(name);
    if (state < 0) return;
    Layer* layer = LayerAt(layerIndex);
    if (!layer) return;
    if (layer->state == state && !Ended(*layer)) return;
    // The fade is a share of the target clip's length: 0.2 of a 1.5 s clip lasts 0.3 s. A zero,
    // negative or non-finite fraction switches at once.
    const double fadeSeconds =
        std::isfinite(fraction) ? static_cast<double>(fraction) * clips()[static_cast<std::size_t>(state)].length : 0.0;
    Start(*layer, state, 0.0);
    if (fadeSeconds > 0.0) {
        layer->fadeSeconds = fadeSeconds;
        // The pose to fade from is taken by the next Tick, which first makes sure the state's
        // binding is bound.
        layer->captureDue = true;
    }
}

// With a start time given there is no test for the state already running, so each call restarts
// both the clip and the fade.
void AnimationController::CrossFade(const std::string& name, float fraction, int layerIndex, float normalizedTime) {
    const int state = FindState(name);
    if (state < 0) return;
    Layer* layer = LayerAt(layerIndex);
    if (!layer) return;
    const AnimationClip& clip = clips()[static_cast<std::size_t>(state)];
    const float at = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    double seconds = static_cast<double>(at) * clip.length;
    if (!clip.loop) seconds = std::clamp(seconds, 0.0, static_cast<double>(clip.length));
    const double fadeSeconds = std::isfinite(fraction) ? static_cast<double>(fraction) * clip.length : 0.0;
    Start(*layer, state, seconds);
    if (fadeSeconds > 0.0) {
        layer->fadeSeconds = fadeSeconds;
        layer->captureDue = true;
    }
}

// The static empty string keeps the returned reference valid when nothing plays. Otherwise it
// refers into the clip list and lasts only as long as that entry does.
const std::string& AnimationController::currentStateName(int layer) const {
    static const std::string kNone;
    const Layer* l = LayerAt(layer);
    return l ? clips()[static_cast<std::size_t>(l->state)].name : kNone;
}

// A clip played once that has reached its end does not count, although its layer goes on applying
// the final pose.
bool AnimationController::IsPlaying(std::string_view name) const {
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        const Layer* l = LayerAt(i);
        if (l && clips()[static_cast<std::size_t>(l->state)].name == name && !Ended(*l)) return true;
    }
    return false;
}

float AnimationController::normalizedTime(int layer) const {
    const Layer* l = LayerAt(layer);
    if (!l) return 0.0f;
    const AnimationClip& clip = clips()[static_cast<std::size_t>(l->state)];
    if (!(clip.length > 0.0f)) return 1.0f;   // a clip of no length is over as soon as it starts
    const double n = l->seconds / clip.length;
    // A looped clip reports its rounds too: 4.5 s into a 2 s clip is 2.25, a quarter through the
    // third round.
    return static_cast<float>(clip.loop ? n : std::clamp(n, 0.0, 1.0));
}

bool AnimationController::isFading(int layer) const {
    const Layer* l = LayerAt(layer);
    return l && l->fadeSeconds > 0.0;
}

// Only layer 0 is looked at, so a state started early on another layer does not hold back the
// default one.
void AnimationController::OnStart() {
    if (defaultState.empty()) return;
    if (!layers_.empty() && layers_[0].state >= 0) return;   // played before the first frame
    Play(defaultState);
}

void AnimationController::OnFrame() {
    // Must come before the ticks, which index `bindings_` by state. A layer whose state lies
    // outside a list that has since become shorter is skipped below.
    PrepareStates();
    const double delta = static_cast<double>(Time::delta()) * speed;
    for (Layer& layer : layers_) {
        if (layer.state >= 0 && static_cast<std::size_t>(layer.state) < clips().size()) Tick(layer, delta);
    }
}

void AnimationController::Tick(Layer& layer, double delta) {
    const AnimationClip& clip = clips()[static_cast<std::size_t>(layer.state)];
    ClipBinding& binding = bindings_[static_cast<std::size_t>(layer.state)];
    if (!binding.BoundTo(clip)) binding.Bind(clip, transform(), Owner());
    // Captured before anything is applied this frame; after Apply the fade would start from the
    // target's own pose.
    if (layer.captureDue) {
        binding.Capture(layer.from);
        layer.captureDue = false;
    }

    layer.seconds += delta;
    // Holding the clock at the ends lets a change of direction take effect at once, with no
    // overrun to work off first.
    if (!clip.loop) layer.seconds = std::clamp(layer.seconds, 0.0, static_cast<double>(clip.length));

    if (layer.fadeSeconds > 0.0) {
        // The fade runs on the same clock as the state, so speed stretches both alike.
        layer.fadeElapsed += std::fabs(delta);
        const double weight = layer.fadeElapsed / layer.fadeSeconds;
        if (weight < 1.0) {
            binding.Apply(clip, ClipTime(clip, layer.seconds), &layer.from, static_cast<float>(weight));
            return;
        }
        // The fade is over, so this frame goes on to the plain Apply below and shows the full pose
        // without a gap.
        layer.fadeSeconds = 0.0;
    }
    binding.Apply(clip, ClipTime(clip, layer.seconds));
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::AnimationController, "AnimationController")
