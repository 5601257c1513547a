// The render targets of a picture-in-picture camera (a mirror, the minimap), made at run
// time, and the HUD picture that shows them. The camera draws at the size given, which is
// what makes these cameras cheap: a 136 x 100 mirror is 1.5 % of the pixels of a 1280 x 720
// frame.
//
// Two targets take turns: the camera draws into one while the picture shows the other, and
// a drawing is shown from the second frame after it on, once the frame that drew it is
// finished. Drawing into the texture the frame before is still reading (or reading the one
// this frame is still drawing) would make the renderer wait for the GPU in the middle of the
// frame, and the CPU could no longer build one frame while the GPU draws the one before: on
// a software GPU that stall cost more than the pictures themselves.
#pragma once
#include "engine/math/Math.h"
#include "engine/render/RenderTexture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Camera;
class RawImage;
}  // namespace engine

class CameraPicture {
public:
    // Targets of `size` pixels (at least 1 x 1) for `camera`, shown on `picture` (either may
    // be null).
    CameraPicture(engine::Camera* camera, engine::RawImage* picture, engine::Vec2 size, const std::string& name);

    // Before the cameras draw frame `frame` (Time::frameCount): the target the camera draws
    // into if it draws this frame, and the newest finished drawing on the picture.
    void Prepare(std::uint64_t frame);

    engine::RenderTexture* target() const { return textures_[next_].get(); }
    engine::RenderTexture* shown() const { return shown_; }

    static constexpr std::uint64_t kShowAfter = 2;   // frames from a drawing to its showing

private:
    engine::Camera* camera_;
    engine::RawImage* picture_;
    std::array<std::unique_ptr<engine::RenderTexture>, 2> textures_;
    std::array<std::uint64_t, 2> drawnAt_{};
    std::array<bool, 2> drawn_{};
    std::size_t next_ = 0;
    engine::RenderTexture* shown_ = nullptr;
};
