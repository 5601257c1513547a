// The GPU renderer on OpenGL 3.3 core (GLES 3.0 on phones). It draws into a frame of the
// window's drawable size (or the offscreen size) and copies that to the window, so
// screenshots and read-backs see exactly what was shown.
//
// Per draw: the sun (brightest enabled directional light), the ambient of RenderSettings,
// fog, and the point / spot lights whose range reaches the draw's bounds, nearest first, at
// most QualitySettings::pixelLightCount() (8). Opaque queues draw first sorted by shader and
// material, then line renderers, then transparent queues back to front by distance to the
// bounds' centre. Front faces wind clockwise on screen (the left-handed projection keeps
// the world's winding); a camera with invertCulling culls the other side.
#pragma once
#include "engine/render/Renderer.h"

#include <memory>

namespace engine {

class Shader;
class Window;

class GlRenderer final : public Renderer {
public:
    // Compiles every shader; throws std::runtime_error naming the shader and quoting the
    // compiler's log when one fails (a start-up error). `window` must outlive the renderer.
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    void RenderFrame() override;
    void Draw2D(const DrawList2D& list) override;
    bool Screenshot(const std::filesystem::path& file, std::string* error = nullptr) override;
    std::unique_ptr<Texture> CaptureFrame() override;
    bool hasGpu() const override { return true; }

    // Compiles and links one shader into shader.gpuProgram; throws std::runtime_error with
    // the compiler's message when it fails.
    static void Compile(const Shader& shader);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
