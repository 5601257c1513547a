/*
 * Keeps a list of the enabled lines and turns one line's points into ribbon vertices. OnEnable and
 * OnDisable edit one function-local list, which all() returns by reference. BuildStrip changes no
 * state of its own and only appends to the caller's vector.
 */
#include "engine/render/LineRenderer.h"

#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {
namespace {
EnabledList<LineRenderer>& lines() {
    static EnabledList<LineRenderer> l;
    return l;
}
}  // namespace

void LineRenderer::Reflect(Reflector<LineRenderer>& r) {
    r.field("positions", &LineRenderer::positions);
    r.field("useWorldSpace", &LineRenderer::useWorldSpace);
    r.field("width", &LineRenderer::width);
    r.field("flat", &LineRenderer::flat);
    r.field("color", &LineRenderer::color);
    r.field("material", &LineRenderer::material);
}

void LineRenderer::BuildStrip(const Vec3& cameraPosition, std::vector<Vec3>& out, float widthScale) const {
    const std::size_t n = positions.size();
    if (n < 2) return;
    const Mat4* m = useWorldSpace ? nullptr : &transform().localToWorld();
    auto at = [&](std::size_t i) { return m ? Vec3(*m * Vec4(positions[i], 1.0f)) : positions[i]; };
    // Half lies on each side: width 0.2 at scale 1 puts the edges 0.1 from the point.
    const float half = width * std::max(widthScale, 0.0f) * 0.5f;
    for (std::size_t i = 0; i < n; ++i) {
        // With three points the directions run 0 to 1, 0 to 2 and 1 to 2, so a bend is averaged.
        Vec3 p = at(i);
        // Along the line at this point: from the previous point to the next one.
        Vec3 along = Normalized(at(std::min(i + 1, n - 1)) - at(i > 0 ? i - 1 : 0));
        Vec3 side = flat ? glm::cross(Axis::Up, along) : glm::cross(along, Normalized(cameraPosition - p));
        // Looking straight along the line: any side across it will do.
        if (glm::dot(side, side) < 1e-8f) side = glm::cross(along, Axis::Up);
        // A vertical line is parallel to Up, so the cross product above vanishes too; without a
        // fixed side, Normalized would get a zero vector.
        if (glm::dot(side, side) < 1e-8f) side = Axis::Right;
        side = Normalized(side) * half;
        out.push_back(p - side);
        out.push_back(p + side);
    }
}

const std::vector<LineRenderer*>& LineRenderer::all() { return lines().items; }
void LineRenderer::OnEnable() { lines().Add(this); }
void LineRenderer::OnDisable() { lines().Remove(this); }

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::LineRenderer, "LineRenderer")
