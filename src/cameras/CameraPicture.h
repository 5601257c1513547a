// The render target of a picture-in-picture camera (a mirror, the minimap): a texture of
// its own, made at run time and shown by a HUD picture. The camera draws into it at the
// size given, which is what makes these cameras cheap: a 128 x 96 mirror fills about 1.3 %
// of the pixels of a 1280 x 720 frame.
#pragma once
#include "engine/math/Math.h"
#include "engine/render/RenderTexture.h"

#include <memory>
#include <string>

namespace engine {
class Camera;
class RawImage;
}  // namespace engine

// Makes a `size` (pixels, at least 1 x 1) target, draws `camera` into it and shows it on
// `picture` (either may be null: the other still gets it).
std::unique_ptr<engine::RenderTexture> MakeCameraPicture(engine::Camera* camera, engine::RawImage* picture,
                                                         engine::Vec2 size, const std::string& name);
