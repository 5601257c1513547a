/*
 * Keeps a clock in seconds for one clip and writes the matching pose as frames go by. Play sets
 * the clock and the playing flag, and OnFrame moves the clock and applies the pose through a
 * binding that it renews when the clip is no longer the bound one.
 */
#include "engine/animation/ClipPlayer.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <string>

namespace engine {

void ClipPlayer::Reflect(Reflector<ClipPlayer>& r) {
    r.field("clip", &ClipPlayer::clip);
    r.field("playOnEnable", &ClipPlayer::playOnEnable);
    r.field("speed", &ClipPlayer::speed);
    r.operation("Play", &ClipPlayer::Play);
    r.operation("Stop", &ClipPlayer::Stop);
}

void ClipPlayer::Play() {
    if (!prepared_) {
        PrepareClip(clip, attached() ? "ClipPlayer on " + HierarchyPath(transform()) : std::string("ClipPlayer"));
        prepared_ = true;
    }
    // With length 2, a speed of -1 starts at 2.0 and runs down to 0.
    seconds_ = speed >= 0.0f ? 0.0 : static_cast<double>(clip.length);
    playing_ = true;
}

void ClipPlayer::OnEnable() {
    if (playOnEnable) Play();
}

void ClipPlayer::OnFrame() {
    if (!playing_) return;
    if (!binding_.BoundTo(clip)) binding_.Bind(clip, transform(), "ClipPlayer on " + HierarchyPath(transform()));
    seconds_ += static_cast<double>(Time::delta()) * speed;
    if (!clip.loop) {
        const double length = clip.length;
        // At length 2, 1.99 plus a step of 0.05 is cut to 2.0, so the last pose is exactly the
        // end.
        seconds_ = std::clamp(seconds_, 0.0, length);
        // The end pose is written below; after that the clip is done.
        if (speed >= 0.0f ? seconds_ >= length : seconds_ <= 0.0) playing_ = false;
    }
    binding_.Apply(clip, ClipTime(clip, seconds_));
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::ClipPlayer, "ClipPlayer")
