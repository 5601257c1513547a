/*
 * Gives a camera two textures in turn and passes the finished one to a HUD picture. The owner
 * calls Prepare before the cameras draw.
 */
#include "cameras/CameraPicture.h"

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/ui/RawImage.h"

#include <algorithm>

using engine::Object;

CameraPicture::CameraPicture(engine::Camera* camera, engine::RawImage* picture, engine::Vec2 size,
                             const std::string& name)
    : camera_(camera), picture_(picture) {
    const int w = std::max(1, static_cast<int>(size.x));
    const int h = std::max(1, static_cast<int>(size.y));
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        textures_[i] = std::make_unique<engine::RenderTexture>(w, h, name + (i ? " b" : " a"));
    }
    // The camera and the picture get plain pointers to textures owned here, so this object must
    // outlive their use.
    if (Object::IsAlive(camera_)) camera_->targetTexture = textures_[0].get();
}

void CameraPicture::Prepare(std::uint64_t frame) {
    const bool draws = Object::IsAlive(camera_) && camera_->enabled() && camera_->DrawsOnFrame(frame);
    if (draws) {
        camera_->targetTexture = textures_[next_].get();
        drawnAt_[next_] = frame;
        drawn_[next_] = true;
        // Flips between 0 and 1, so the next drawing goes to the other texture.
        next_ ^= 1u;
    }
    // The newest drawing whose frame is over.
    engine::RenderTexture* best = nullptr;
    std::uint64_t bestAt = 0;
    for (std::size_t i = 0; i < textures_.size(); ++i) {
        // A drawing from frame 3 qualifies from frame 5.
        if (drawn_[i] && drawnAt_[i] + kShowAfter <= frame && (!best || drawnAt_[i] > bestAt)) {
            best = textures_[i].get();
            bestAt = drawnAt_[i];
        }
    }
    // With nothing ready, the last shown texture stays; before the first, the picture is left
    // alone.
    if (best) shown_ = best;
    if (shown_ && Object::IsAlive(picture_)) picture_->texture = shown_;
}
