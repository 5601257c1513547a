// GPU objects whose CPU owner went away (a mesh, a texture): the renderer deletes them at
// the start of its next frame, on the thread that owns the context. Without a renderer the
// handles are all zero and nothing is queued.
#pragma once
#include <utility>
#include <vector>

namespace engine {

struct GpuRelease {
    enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };
    static void Queue(Kind kind, unsigned handle);
    // Takes everything queued so far.
    static std::vector<std::pair<Kind, unsigned>> Take();
};

}  // namespace engine
