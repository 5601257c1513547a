#include "engine/ui/Image.h"

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// The point where a ray from the centre of `r` at `degrees` (0 = +x, counter-clockwise)
// leaves the rectangle.
Vec2 BorderPoint(const Rect& r, float degrees) {
    const Vec2 c = r.center();
    const Vec2 half = r.size() * 0.5f;
    const Vec2 dir(std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad));
    float t = 1e30f;
    if (std::abs(dir.x) > 1e-6f) t = std::min(t, half.x / std::abs(dir.x));
    if (std::abs(dir.y) > 1e-6f) t = std::min(t, half.y / std::abs(dir.y));
    return c + dir * t;
}

Vec2 UvAt(const Rect& r, Vec2 p) {
    const Vec2 size = r.size();
    return {size.x > 0 ? (p.x - r.min.x) / size.x : 0.0f, size.y > 0 ? (p.y - r.min.y) / size.y : 0.0f};
}

// A fan from the centre of `r` over `sweep` degrees starting at `start` (both
// counter-clockwise). The border points are the two ends and every corner between them:
// along one edge the border is straight, so the fan covers the swept part exactly.
void AddRadial(DrawList2D& list, const Rect& r, float start, float sweep, Color color, const Texture* texture, Vec4 clip) {
    const Vec2 half = r.size() * 0.5f;
    const float cornerAngle = std::atan2(half.y, half.x) * kRadToDeg;   // of the top-right corner
    const float corners[4] = {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle};

    // Angles along the sweep, as offsets from `start` in its own direction.
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    const float length = std::abs(sweep);
    std::vector<float> offsets{0.0f};
    for (int turn = 0; turn < 2; ++turn) {
        for (float corner : corners) {
            float off = Repeat360((corner - start) * dir) + 360.0f * static_cast<float>(turn);
            if (off > 1e-3f && off < length - 1e-3f) offsets.push_back(off);
        }
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.push_back(length);

    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    list.vertices.push_back({r.center(), Vec2(0.5f), color});
    for (float off : offsets) {
        const Vec2 p = BorderPoint(r, start + dir * off);
        list.vertices.push_back({p, UvAt(r, p), color});
    }
    std::vector<std::uint32_t> indices;
    for (std::uint32_t i = 1; i + 1 < offsets.size() + 1; ++i) {
        // Counter-clockwise triangles whichever way the fill runs.
        if (dir > 0) {
            indices.insert(indices.end(), {base, base + i, base + i + 1});
        } else {
            indices.insert(indices.end(), {base, base + i + 1, base + i});
        }
    }
    list.AddIndices(indices, texture, clip);
}

}  // namespace

void Image::Reflect(Reflector<Image>& r) {
    r.base<UiGraphic>();
    r.field("texture", &Image::texture);
    r.field("fillMethod", &Image::fillMethod);
    r.field("fillOrigin", &Image::fillOrigin);
    r.field("fillClockwise", &Image::fillClockwise);
    r.field("fillAmount", &Image::fillAmount);
}

void Image::Draw(UiDrawContext& context) {
    if (const UiRect* r = rect()) DrawInto(context, r->WorldRect());
}

void Image::DrawInto(UiDrawContext& context, const Rect& rect) const {
    const Color c = VertexColor(context.alpha);
    if (c.a <= 0.0f) return;
    const float amount = Clamp01(fillAmount);
    DrawList2D& list = context.list;
    switch (fillMethod) {
        case FillMethod::None:
            list.AddQuad(rect.min, rect.max, Vec2(0), Vec2(1), c, texture, context.clip);
            return;
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            if (amount <= 0.0f) return;
            const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
            Rect part = rect;
            Vec2 uvMin(0), uvMax(1);
            const float span = rect.size()[axis] * amount;
            if (fillOrigin == 1) {
                part.min[axis] = rect.max[axis] - span;
                uvMin[axis] = 1.0f - amount;
            } else {
                part.max[axis] = rect.min[axis] + span;
                uvMax[axis] = amount;
            }
            list.AddQuad(part.min, part.max, uvMin, uvMax, c, texture, context.clip);
            return;
        }
        case FillMethod::Radial360: {
            if (amount <= 0.0f) return;
            if (amount >= 1.0f) {
                list.AddQuad(rect.min, rect.max, Vec2(0), Vec2(1), c, texture, context.clip);
                return;
            }
            // Origins 0..3 are the bottom, right, top and left midpoints.
            static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};
            const float start = kStart[std::clamp(fillOrigin, 0, 3)];
            const float sweep = 360.0f * amount * (fillClockwise ? -1.0f : 1.0f);
            AddRadial(list, rect, start, sweep, c, texture, context.clip);
            return;
        }
    }
}

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Image, "Image")
