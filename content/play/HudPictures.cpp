// Each picture is painted by a function of a point in -1..1 on both axes (y up, the centre
// at 0), sampled four times a pixel.
#include "content/play/HudPictures.h"

#include "content/common/PictureKit.h"

#include "content/common/Assets.h"
#include "content/common/UiKit.h"
#include "engine/math/Math.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

using engine::Color;
using engine::Vec2;

namespace world {
namespace {

using picture::PaintedUnit;

using picture::ToSegment;

// The steering wheel seen from the seat: a dark rim with a lighter top, three spokes down
// and to the sides, the hub, and a blue mark at twelve o'clock that shows the turn.
Color PaintWheel(Vec2 p) {
    const float r = glm::length(p);
    if (r > 0.96f) return Color::Clear();
    if (std::fabs(p.x) < 0.07f && p.y > 0.76f) return ui::kAccent;
    if (r > 0.76f) {
        const float shade = 0.16f + 0.1f * std::max(0.0f, p.y);
        return {shade, shade, shade + 0.01f, 1};
    }
    if (r < 0.26f) return r < 0.12f ? Color{0.3f, 0.31f, 0.34f, 1} : Color{0.2f, 0.2f, 0.22f, 1};
    const bool spoke = ToSegment(p, {0, 0}, {-0.8f, -0.05f}) < 0.1f || ToSegment(p, {0, 0}, {0.8f, -0.05f}) < 0.1f ||
                       ToSegment(p, {0, 0}, {0, -0.8f}) < 0.1f;
    return spoke ? Color{0.19f, 0.19f, 0.21f, 1} : Color::Clear();
}

// A gauge face: a dark disc, a light ring and ticks every 15 degrees, longer every 45.
Color PaintGauge(Vec2 p) {
    const float r = glm::length(p);
    if (r > 0.98f) return Color::Clear();
    if (r > 0.93f) return {0.85f, 0.87f, 0.9f, 1};
    const float angle = std::atan2(p.y, p.x) * engine::kRadToDeg + 360.0f;
    const float toTick = std::fabs(std::fmod(angle + 7.5f, 15.0f) - 7.5f) * engine::kDegToRad * r;
    const bool major = std::fabs(std::fmod(angle + 22.5f, 45.0f) - 22.5f) < 7.5f;
    if (r > (major ? 0.72f : 0.8f) && r < 0.9f && toTick < (major ? 0.025f : 0.012f)) return {0.92f, 0.94f, 0.96f, 1};
    if (r < 0.07f) return {0.75f, 0.77f, 0.8f, 1};
    return {0.04f, 0.05f, 0.07f, 0.82f};
}

// A needle pointing up from its foot, tapering, orange-red.
Color PaintNeedle(Vec2 p) {
    const float along = (p.y + 1) * 0.5f;   // 0 at the foot, 1 at the tip
    const float half = 0.75f * (1 - 0.75f * along);
    return std::fabs(p.x) < half && along < 0.97f ? Color::Bytes(255, 84, 40) : Color::Clear();
}

// A rounded key: a white rim and a translucent grey face. Buttons and the gear selector
// tint it (white idle, blue selected, red for an engaged handbrake).
Color PaintKey(Vec2 p) {
    constexpr float kCorner = 0.28f;
    const Vec2 q = glm::max(glm::abs(p) - Vec2(1 - kCorner - 0.03f), Vec2(0));
    const float d = glm::length(q) - kCorner;   // < 0 inside the rounded square
    if (d > 0) return Color::Clear();
    if (d > -0.07f) return {1, 1, 1, 0.95f};
    return {0.32f, 0.34f, 0.38f, 0.62f};
}

// The parking-brake lamp: a P in a ring between two brackets, "(P)", drawn as strokes in a
// dull red-grey. The gear selector tints it white when the handbrake is released, which
// leaves it as dim as the other lamps out; red when engaged, which lights it red.
Color PaintParkingBrake(Vec2 p) {
    const Color stroke{0.62f, 0.5f, 0.5f, 0.85f};
    const float r = glm::length(p);
    if (std::fabs(r - 0.56f) < 0.075f) return stroke;                          // the ring
    // The brackets: arcs of a wider circle left and right, 55 degrees either side of level.
    const float level = std::fabs(std::atan2(p.y, std::fabs(p.x))) * engine::kRadToDeg;
    if (std::fabs(r - 0.86f) < 0.065f && level < 55.0f) return stroke;
    // The P: a stem and a bowl on its upper half.
    if (std::fabs(p.x + 0.13f) < 0.06f && std::fabs(p.y) < 0.32f) return stroke;
    const Vec2 bowl{-0.07f, 0.14f};
    const Vec2 q = p - bowl;
    if (q.x > 0 && std::fabs(glm::length(q * Vec2(0.9f, 1.05f)) - 0.155f) < 0.05f) return stroke;
    if (q.x <= 0 && q.x > -0.08f && std::fabs(std::fabs(q.y) - 0.15f) < 0.05f) return stroke;
    return Color::Clear();
}

// Turn-signal arrow pointing left (`mirror`: right).
Color PaintArrow(Vec2 p, bool mirror) {
    if (mirror) p.x = -p.x;
    const bool head = p.x > -0.85f && p.x < 0.05f && std::fabs(p.y) < (p.x + 0.85f) * 0.75f;
    const bool tail = p.x >= 0.05f && p.x < 0.8f && std::fabs(p.y) < 0.24f;
    return head || tail ? Color::White() : Color::Clear();
}

// Headlamp: a lens on the right with beams to the left, dipped or straight.
Color PaintLamp(Vec2 p, bool high) {
    const Vec2 lens{0.3f, 0};
    const float r = glm::length((p - lens) * Vec2(1.3f, 1));
    if (p.x > 0.15f && r < 0.62f && r > 0.44f) return Color::White();
    if (p.x > 0.15f && std::fabs(p.x - 0.17f) < 0.07f && std::fabs(p.y) < 0.52f) return Color::White();
    for (float y : {0.35f, 0.0f, -0.35f}) {
        const Vec2 from{0.0f, y}, to{-0.85f, high ? y : y - 0.3f};
        if (ToSegment(p, from, to) < 0.075f) return Color::White();
    }
    return Color::Clear();
}


// ---- cockpit controls ----------------------------------------------------------------------

// The warning triangle of the hazard button: a red rim round a white field with a smaller
// red rim inside, point up.
Color PaintHazard(Vec2 p) {
    // Distance inside an upward equilateral triangle of the given size (positive inside).
    const auto inside = [](Vec2 q, float size) {
        const float base = q.y + 0.55f * size;
        const float left = (q.x * 0.866f + q.y * 0.5f) * -1.0f + 0.55f * size;
        const float right = (q.x * -0.866f + q.y * 0.5f) * -1.0f + 0.55f * size;
        return std::min(base, std::min(left, right));
    };
    const Color red = Color::Bytes(235, 52, 40);
    const float outer = inside(p + Vec2(0, 0.12f), 1.6f);
    if (outer < 0) return Color::Clear();
    if (outer < 0.2f) return red;
    const float inner = inside(p + Vec2(0, 0.12f), 0.8f);
    if (inner > 0 && inner < 0.1f) return red;
    return Color::White();
}

}  // namespace

HudPictures MakeHudPictures(Assets& assets) {
    HudPictures p;
    p.wheel = assets.Texture("Textures/HUD/Wheel", PaintedUnit(256, 256, "Wheel", PaintWheel));
    p.gauge = assets.Texture("Textures/HUD/Gauge", PaintedUnit(256, 256, "Gauge", PaintGauge));
    p.needle = assets.Texture("Textures/HUD/Needle", PaintedUnit(16, 128, "Needle", PaintNeedle));
    p.key = assets.Texture("Textures/HUD/Key", PaintedUnit(128, 128, "Key", PaintKey));
    p.parking = assets.Texture("Textures/HUD/ParkingBrake", PaintedUnit(64, 64, "ParkingBrake", PaintParkingBrake));
    p.left = assets.Texture("Textures/HUD/ArrowLeft", PaintedUnit(64, 64, "ArrowLeft", [](Vec2 v) { return PaintArrow(v, false); }));
    p.right = assets.Texture("Textures/HUD/ArrowRight", PaintedUnit(64, 64, "ArrowRight", [](Vec2 v) { return PaintArrow(v, true); }));
    p.lamp = assets.Texture("Textures/HUD/Lamp", PaintedUnit(64, 64, "Lamp", [](Vec2 v) { return PaintLamp(v, false); }));
    p.beam = assets.Texture("Textures/HUD/Beam", PaintedUnit(64, 64, "Beam", [](Vec2 v) { return PaintLamp(v, true); }));
    p.hazard = assets.Texture("Textures/HUD/Hazard", PaintedUnit(64, 64, "Hazard", PaintHazard));
    for (engine::Texture* t : {p.wheel, p.gauge, p.needle, p.key, p.parking, p.left, p.right, p.lamp, p.beam, p.hazard}) {
        t->wrap = engine::TextureWrap::Clamp;
    }
    return p;
}

}  // namespace world
