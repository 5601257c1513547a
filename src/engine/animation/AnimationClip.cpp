/*
 * Turns keyframed clips into placements for a given moment. ClipTime folds playing time into the
 * clip, then the samplers find the two keys around that time and blend them. The key search is
 * binary and relies on time order, so a clip goes through PrepareClip before it is sampled. None
 * of these functions keeps state between calls, so one clip can serve several players.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// The pair of keys around `seconds` and how far between them it lies (0..1). Both indices
// are the same key before the first and after the last.
struct Span {
    std::size_t from = 0, to = 0;
    float t = 0.0f;
};

// Needs at least one key, which is why the samplers test for an empty list first. With keys at 0,
// 1 and 3 s, 1.5 s gives from 1, to 2 and t = (1.5 - 1) / (3 - 1) = 0.25.
Span FindSpan(const std::vector<Keyframe>& keys, float seconds) {
    const auto after = std::upper_bound(keys.begin(), keys.end(), seconds,
                                        [](float s, const Keyframe& k) { return s < k.time; });
    if (after == keys.begin()) return {0, 0, 0.0f};
    if (after == keys.end()) return {keys.size() - 1, keys.size() - 1, 0.0f};
    // With keys at 0, 1, 1 and 2 s, exactly 1 s gives to = 3 and from = 2, so of two keys at one
    // time the later one takes over there.
    const std::size_t to = static_cast<std::size_t>(after - keys.begin());
    const std::size_t from = to - 1;
    const float gap = keys[to].time - keys[from].time;   // > 0: upper_bound skips equal times
    return {from, to, (seconds - keys[from].time) / gap};
}

// Reads just the back of each list, so the lists must already be sorted. A clip without keys gives
// 0, and the result is never negative.
float LastKeyTime(const AnimationClip& clip) {
    float last = 0.0f;
    for (const TransformTrack& track : clip.tracks) {
        for (const auto* keys : {&track.position, &track.rotation, &track.scale}) {
            if (!keys->empty()) last = std::max(last, keys->back().time);
        }
    }
    return last;
}

}  // namespace

void Keyframe::Reflect(Reflector<Keyframe>& r) {
    r.field("time", &Keyframe::time);
    r.field("value", &Keyframe::value);
}

void TransformTrack::Reflect(Reflector<TransformTrack>& r) {
    r.field("path", &TransformTrack::path);
    r.field("position", &TransformTrack::position);
    r.field("rotation", &TransformTrack::rotation);
    r.field("scale", &TransformTrack::scale);
}

void AnimationClip::Reflect(Reflector<AnimationClip>& r) {
    r.field("name", &AnimationClip::name);
    r.field("length", &AnimationClip::length);
    r.field("loop", &AnimationClip::loop);
    r.field("tracks", &AnimationClip::tracks);
}

Vec3 SampleKeys(const std::vector<Keyframe>& keys, float seconds, const Vec3& fallback) {
    if (keys.empty()) return fallback;
    const Span s = FindSpan(keys, seconds);
    if (s.from == s.to) return keys[s.from].value;
    return Lerp(keys[s.from].value, keys[s.to].value, s.t);
}

Quat SampleRotationKeys(const std::vector<Keyframe>& keys, float seconds, const Quat& fallback) {
    if (keys.empty()) return fallback;
    const Span s = FindSpan(keys, seconds);
    if (s.from == s.to) return Euler(keys[s.from].value);
    return Slerp(Euler(keys[s.from].value), Euler(keys[s.to].value), s.t);
}

Quat SampleRotationKeys(const std::vector<Keyframe>& keys, const std::vector<Quat>& turned, float seconds, const Quat& fallback) {
    // Indexing `turned` is valid only when it has one entry per key; otherwise the angles are
    // converted here. Only the counts are compared, so a caller that changes key values must
    // rebuild `turned`.
    if (turned.size() != keys.size()) return SampleRotationKeys(keys, seconds, fallback);
    if (keys.empty()) return fallback;
    const Span s = FindSpan(keys, seconds);
    if (s.from == s.to) return turned[s.from];
    return Slerp(turned[s.from], turned[s.to], s.t);
}

float ClipTime(const AnimationClip& clip, double seconds) {
    const double length = clip.length;
    // The negated test also catches a NaN length, and it keeps fmod from dividing by zero.
    if (!(length > 0.0)) return 0.0f;
    if (clip.loop) {
        double t = std::fmod(seconds, length);
        // fmod keeps the sign of its input: with length 1.5, -0.5 s stays -0.5 and becomes 1.0
        // here, so a loop played backwards enters from its end.
        if (t < 0.0) t += length;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(seconds, 0.0, length));
}

void PrepareClip(AnimationClip& clip, std::string_view owner) {
    for (TransformTrack& track : clip.tracks) {
        for (auto* keys : {&track.position, &track.rotation, &track.scale}) {
            if (std::is_sorted(keys->begin(), keys->end(), ByTime)) continue;
            Log::Warning("{}: clip \"{}\" track \"{}\" has keys out of time order; sorted them", owner, clip.name,
                         track.path);
            // Stable, so keys written at the same time keep their order (a step).
            std::stable_sort(keys->begin(), keys->end(), ByTime);
        }
    }
    // Comes after the sorting, because LastKeyTime trusts the order. A clip with no keys ends up
    // with length 0, which ClipTime answers with 0.
    if (!(clip.length > 0.0f)) {
        const float last = LastKeyTime(clip);
        Log::Warning("{}: clip \"{}\" has length {}; using its last key time {} s", owner, clip.name, clip.length,
                     last);
        clip.length = last;
    }
}

std::string HierarchyPath(const Transform& transform) {
    std::string out = transform.gameObject().name();
    for (const Transform* p = transform.parent(); p; p = p->parent()) out = p->gameObject().name() + "/" + out;
    return out;
}

}  // namespace engine

// Registered under their plain names so file errors read "unknown field x of Keyframe".
ENGINE_REGISTER_TYPE_AS(engine::Keyframe, "Keyframe")
ENGINE_REGISTER_TYPE_AS(engine::TransformTrack, "TransformTrack")
ENGINE_REGISTER_TYPE_AS(engine::AnimationClip, "AnimationClip")
