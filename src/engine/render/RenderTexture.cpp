/*
 * Sets up a texture for cameras to draw into, without mipmaps or sRGB and with clamped edges, and
 * queues its framebuffer and depth buffer for release on destruction.
 */
#include "engine/render/RenderTexture.h"

#include "engine/render/GpuRelease.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, std::string name) : Texture(width, height, std::move(name)) {
    mipmaps = false;
    srgb = false;
    wrap = TextureWrap::Clamp;
}

RenderTexture::~RenderTexture() {
    if (gpuFramebuffer) GpuRelease::Queue(GpuRelease::Kind::Framebuffer, gpuFramebuffer);
    if (gpuDepthBuffer) GpuRelease::Queue(GpuRelease::Kind::Renderbuffer, gpuDepthBuffer);
}

}  // namespace engine
