/*
 * Ties a clip's tracks to transforms and writes the sampled keys into their local placements,
 * blended from a captured pose when one is given. Bind fills two lists parallel to the clip's
 * tracks, and Apply and Capture walk them by the same index, so a CapturedPose fits the binding
 * that took it. Until Bind has run the lists are empty and the other two touch no object.
 */
#include "engine/animation/ClipBinding.h"

#include "engine/app/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

void ClipBinding::Bind(const AnimationClip& clip, Transform& root, std::string_view owner) {
    targets_.assign(clip.tracks.size(), nullptr);
    turned_.assign(clip.tracks.size(), {});
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const std::string& path = clip.tracks[i].path;
        Transform* target = path.empty() ? &root : root.Find(path);
        if (!target) {
            Log::Warning("{}: clip \"{}\" names \"{}\", which is not under {}; that track is skipped", owner,
                         clip.name, path, HierarchyPath(root));
        }
        // A null is stored too, so index i keeps meaning track i.
        targets_[i] = target;
        for (const Keyframe& k : clip.tracks[i].rotation) turned_[i].push_back(Euler(k.value));
    }
    bound_ = true;
}

void ClipBinding::Apply(const AnimationClip& clip, float clipSeconds, const CapturedPose* from, float weight) const {
    // A pose with another number of entries belongs to other tracks; the clip is then written
    // unblended.
    if (from && from->entries.size() != targets_.size()) from = nullptr;
    for (std::size_t i = 0; i < targets_.size() && i < clip.tracks.size(); ++i) {
        Transform* target = targets_[i];
        // A child destroyed since binding drops out quietly; its warning was the destroy.
        if (!target || !Object::IsAlive(target)) continue;
        const TransformTrack& track = clip.tracks[i];
        // A channel without keys is left alone, so a rotation-only track keeps the position and
        // scale set elsewhere.
        if (!track.position.empty()) {
            Vec3 p = SampleKeys(track.position, clipSeconds, target->localPosition());
            if (from) p = Lerp(from->entries[i].position, p, weight);
            target->setLocalPosition(p);
        }
        if (!track.rotation.empty()) {
            Quat q = SampleRotationKeys(track.rotation, turned_[i], clipSeconds, target->localRotation());
            if (from) q = Slerp(from->entries[i].rotation, q, weight);
            target->setLocalRotation(q);
        }
        if (!track.scale.empty()) {
            Vec3 s = SampleKeys(track.scale, clipSeconds, target->localScale());
            if (from) s = Lerp(from->entries[i].scale, s, weight);
            target->setLocalScale(s);
        }
    }
}

void ClipBinding::Capture(CapturedPose& out) const {
    // An entry whose target is missing keeps its old or default content; Apply skips the same
    // targets.
    out.entries.resize(targets_.size());
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        const Transform* target = targets_[i];
        if (!target || !Object::IsAlive(target)) continue;
        out.entries[i] = {target->localPosition(), target->localRotation(), target->localScale()};
    }
}

}  // namespace engine
