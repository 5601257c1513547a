// Draws the frame at step 6 of the main loop (engine/app/MainLoop.h): every enabled camera
// by depth into its target texture or the screen, then the UI's 2D lists over the screen.
//
// Two kinds: GlRenderer (a window or an offscreen frame, engine/render/GlRenderer.h) and
// NullRenderer (headless: draws nothing). Both run the same culling, so
// MeshRenderer::isVisible() answers the same with or without a GPU: true when the renderer's
// bounds touch some camera's view in the latest frame. With no renderer installed at all
// (plain scene tests) nothing is ever visible.
#pragma once
#include "engine/math/Math.h"
#include "engine/math/Bounds.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class DrawList2D;
class Material;
class Mesh;
class MeshRenderer;
class Texture;

// One mesh draw: what culling hands to the renderer, and what draw sources add.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model{1};                  // object -> world
    Bounds worldBounds;             // for light choice and transparent sorting
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;   // 0: every index of the mesh
};

struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;      // meshes, lines, sky and 2D commands
    long long triangles = 0;
};

class Renderer {
public:
    virtual ~Renderer();

    // Step 6: cameras, then the 2D lists (those queued with Draw2D and the overlay source's).
    virtual void RenderFrame() = 0;
    // Queues a copy of `list` for the 2D pass of the frame being drawn next (or now, when
    // called from an overlay source): alpha-blended, per-command texture and clip.
    virtual void Draw2D(const DrawList2D& list) = 0;
    // Writes the latest frame as a PNG (temp file, then rename). False with `error` when it
    // cannot (no GPU, unwritable path).
    virtual bool Screenshot(const std::filesystem::path& file, std::string* error = nullptr) = 0;
    // The latest frame as pixels, rows bottom to top; null without a GPU.
    virtual std::unique_ptr<Texture> CaptureFrame() = 0;
    virtual bool hasGpu() const = 0;
    const FrameStats& stats() const { return stats_; }

    // Called in the 2D pass to fill the UI's lists (one per canvas, drawn in order).
    std::function<void(std::vector<DrawList2D>& lists)> overlaySource;

    // Hooks this renderer into the main loop's render step and the automation script's
    // screenshot command; it becomes current(). The destructor unhooks it.
    void Install();
    static Renderer* current();

    // Extra geometry a camera draws besides mesh renderers (terrain patches, for one): called
    // per camera with the camera; append what it should draw. Returns an id for removal.
    using DrawSource = std::function<void(const Camera& camera, std::vector<DrawItem>& out)>;
    static int AddDrawSource(DrawSource source);
    static void RemoveDrawSource(int id);

    // Cameras to draw this frame: enabled, on active objects, due on this frame (drawInterval),
    // by depth (equal depths in the order they were enabled).
    static std::vector<Camera*> CamerasByDepth();
    // Mesh renderers that `camera` sees (frustum, layer mask, draw distance of the quality
    // level), marked visible for this frame's stamp.
    static void Cull(const Camera& camera, std::uint64_t stamp, std::vector<MeshRenderer*>& out);

protected:
    static void CollectDrawSources(const Camera& camera, std::vector<DrawItem>& out);
    FrameStats stats_;
};

// Headless: culls for isVisible(), draws nothing.
class NullRenderer final : public Renderer {
public:
    void RenderFrame() override;
    void Draw2D(const DrawList2D&) override {}
    bool Screenshot(const std::filesystem::path& file, std::string* error = nullptr) override;
    std::unique_ptr<Texture> CaptureFrame() override { return nullptr; }
    bool hasGpu() const override { return false; }
};

}  // namespace engine
