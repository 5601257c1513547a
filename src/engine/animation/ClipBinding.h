// A clip tied to the objects it moves: each track's child path resolved once under the
// animated object and each rotation key turned into a quaternion once, so sampling a frame
// only reads keys and writes local placements. A clip whose keys change needs Bind again.
// Used by AnimationController and ClipPlayer.
#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/math/Math.h"

#include <string_view>
#include <vector>

namespace engine {

class Transform;

// A local placement captured from the objects a clip moves, to blend away from.
struct CapturedPose {
    struct Entry {
        Vec3 position{0.0f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1.0f};
    };
    std::vector<Entry> entries;   // one per track of the clip it was captured for
};

class ClipBinding {
public:
    // Finds each track's object under `root`. A path that names no object gets one warning
    // line (naming `owner`) and its track is left out; the other tracks still animate.
    void Bind(const AnimationClip& clip, Transform& root, std::string_view owner);
    // True once bound to a clip with this many tracks (a clip edited since needs Bind again).
    bool BoundTo(const AnimationClip& clip) const { return bound_ && targets_.size() == clip.tracks.size(); }

    // Writes the clip's pose at `clipSeconds` (already wrapped or clamped) to the bound
    // objects. With `from`, blends from that captured pose: weight 0 is `from`, 1 the clip.
    void Apply(const AnimationClip& clip, float clipSeconds, const CapturedPose* from = nullptr,
               float weight = 1.0f) const;

    // The present local placement of every object this clip moves.
    void Capture(CapturedPose& out) const;

private:
    std::vector<Transform*> targets_;   // per track; null where the path named nothing
    std::vector<std::vector<Quat>> turned_;   // per track, its rotation keys as quaternions
    bool bound_ = false;
};

}  // namespace engine
