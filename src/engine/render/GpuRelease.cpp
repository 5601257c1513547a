#include "engine/render/GpuRelease.h"

namespace engine {
namespace {
// Never freed: meshes held for the whole run release their handles during static
// destruction, after an ordinary static queue could be gone.
std::vector<std::pair<GpuRelease::Kind, unsigned>>& queue() {
    static auto* q = new std::vector<std::pair<GpuRelease::Kind, unsigned>>();
    return *q;
}
}  // namespace

void GpuRelease::Queue(Kind kind, unsigned handle) {
    if (handle) queue().emplace_back(kind, handle);
}

std::vector<std::pair<GpuRelease::Kind, unsigned>> GpuRelease::Take() {
    std::vector<std::pair<Kind, unsigned>> out;
    out.swap(queue());
    return out;
}

}  // namespace engine
