// A texture that a camera draws into (mirror, minimap, showroom) and that materials and the
// UI can show like any other. Its pixels live on the GPU only: pixels() stays as made.
// Size in pixels; a depth buffer comes with it.
#pragma once
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, std::string name = "render texture");
    ~RenderTexture() override;

    // GPU framebuffer and depth buffer, renderer only (the colour is Texture::gpuHandle).
    mutable unsigned gpuFramebuffer = 0;
    mutable unsigned gpuDepthBuffer = 0;
};

}  // namespace engine
