// Keyframed movement of an object and its children: the data a template or scene file holds,
// and the sampling that turns a time in the clip into local placements.
//
// A clip in a template file (nested in an AnimationController's "states" or a ClipPlayer's
// "clip"):
//   { "name": "Buka", "length": 1.5, "loop": false, "tracks": [
//       { "path": "Engsel/Pintu",
//         "rotation": [ {"time": 0, "value": [0, 0, 0]}, {"time": 1.5, "value": [0, 80, 0]} ] } ] }
//
// Seconds for times, metres for positions, degrees for rotations, plain factors for scale.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Transform;

struct Keyframe {
    float time = 0.0f;   // seconds from the start of the clip
    // Position keys: local position in metres. Rotation keys: local Euler angles in degrees
    // (the Z-X-Y order of engine::Euler). Scale keys: local scale factors.
    Vec3 value{0.0f};

    static void Reflect(Reflector<Keyframe>& r);
};

// The movement of one object of the animated hierarchy. Each list holds keys in time order;
// an empty list leaves that part of the placement alone, so a door track with only rotation
// keys never fights whatever else positions the door.
struct TransformTrack {
    // Child path from the animated object ("Engsel/Pintu", as Transform::Find reads it);
    // "" animates the object itself.
    std::string path;
    std::vector<Keyframe> position;
    // Neighbouring keys are joined by Slerp, which turns the short way: keys that differ by
    // 180 degrees or more need a key in between (a full turn takes at least three steps).
    std::vector<Keyframe> rotation;
    std::vector<Keyframe> scale;

    static void Reflect(Reflector<TransformTrack>& r);
};

struct AnimationClip {
    std::string name;
    // Seconds. A looped clip wraps at this time, a clip played once holds its pose here.
    // Zero or less is read from the last key (after one warning line).
    float length = 1.0f;
    bool loop = false;
    std::vector<TransformTrack> tracks;

    static void Reflect(Reflector<AnimationClip>& r);
};

// Value of a key list at `seconds`: straight-line between neighbouring keys, the first key's
// value before it and the last key's value after it. The keys must be in time order.
// `fallback` for an empty list.
Vec3 SampleKeys(const std::vector<Keyframe>& keys, float seconds, const Vec3& fallback);
// Rotation of a rotation key list at `seconds`: Slerp between neighbouring keys.
Quat SampleRotationKeys(const std::vector<Keyframe>& keys, float seconds, const Quat& fallback);
// The same with each key's rotation made beforehand (`turned[i]` is Euler(keys[i].value)),
// for a sampler that plays the keys every frame.
Quat SampleRotationKeys(const std::vector<Keyframe>& keys, const std::vector<Quat>& turned, float seconds, const Quat& fallback);

// Where in the clip `seconds` of playing falls: wrapped into 0..length when looped, clamped
// to 0..length when played once.
float ClipTime(const AnimationClip& clip, double seconds);

// Puts a clip read from a file into a shape the sampler can trust, with one warning line per
// problem naming `owner`: keys out of time order are sorted, a length of zero or less becomes
// the last key's time.
void PrepareClip(AnimationClip& clip, std::string_view owner);

// "Kapal/Rampa/Pintu": the object's place in its hierarchy, for log lines.
std::string HierarchyPath(const Transform& transform);

}  // namespace engine
