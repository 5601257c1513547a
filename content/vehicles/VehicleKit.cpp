/*
 * Builds body, wheel and cab geometry in MeshBuilders and paints the matching livery picture pixel
 * by pixel. Body surfaces start from a convex (z, y) outline: ClipBox cuts it to a rectangle,
 * SideFace stands the piece up at a fixed x with livery coordinates from Bands and Lengthwise, and
 * Fan turns it into quads. PaintedShell and Lining do this for the outside and the inside, so they
 * need the same outline, bands and glass spans for their openings to agree. PartMesh::Finish comes
 * last, once its three builders are filled.
 */
#include "content/vehicles/VehicleKit.h"

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

using engine::Color;
using engine::Vec2;
using engine::Vec3;

namespace world::kit {

namespace {

constexpr float kPi = 3.14159265358979f;

// Keeps the part of a convex polygon on one side of a line: coordinate `axis` (0 = z,
// 1 = y) at least (keepAbove) or at most `value`.
Profile Clip(const Profile& poly, int axis, float value, bool keepAbove) {
    Profile out;
    const std::size_t n = poly.size();
    // A Profile corner keeps z in its x component, so index 0 reads z and index 1 reads y. The
    // small tolerance counts a corner lying on the cut line as inside, so rounding does not shave
    // it off.
    auto inside = [&](Vec2 p) { return keepAbove ? p[axis] >= value - 1e-5f : p[axis] <= value + 1e-5f; };
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const bool ia = inside(a), ib = inside(b);
        if (ia) out.push_back(a);
        if (ia != ib) {
            // The divisor cannot be zero here: one end passed the inside test and the other failed
            // it, so their coordinates differ. With value 2, a at 1 and b at 5, t is 0.25 and the
            // new corner lies a quarter of the way along the edge.
            const float t = (value - a[axis]) / (b[axis] - a[axis]);
            out.push_back(a + (b - a) * t);
        }
    }
    // Drop repeated corners a cut along an edge leaves behind.
    Profile clean;
    for (const Vec2& p : out) {
        if (clean.empty() || glm::length(p - clean.back()) > 1e-5f) clean.push_back(p);
    }
    while (clean.size() > 1 && glm::length(clean.front() - clean.back()) <= 1e-5f) clean.pop_back();
    // Fewer than three corners enclose no area, so the result is an empty Profile. Callers test
    // empty() to skip a piece that was cut away.
    return clean.size() >= 3 ? clean : Profile{};
}

// Four cuts in turn, one per side of the rectangle. A convex outline stays convex after each cut,
// which the next cut and Fan both rely on.
Profile ClipBox(const Profile& poly, float z0, float z1, float y0, float y1) {
    Profile p = Clip(poly, 1, y0, true);
    if (!p.empty()) p = Clip(p, 1, y1, false);
    if (!p.empty()) p = Clip(p, 0, z0, true);
    if (!p.empty()) p = Clip(p, 0, z1, false);
    return p;
}

// The mean of the corners, not the centre of area. For a convex outline it lies inside, which is
// enough to tell outward from inward. The outline must not be empty, since the sum is divided by
// its size.
Vec2 Centroid(const Profile& poly) {
    Vec2 c(0);
    for (const Vec2& p : poly) c += p;
    return c / static_cast<float>(poly.size());
}

// A convex polygon in a plane x = const as a fan of quads (a last triangle as a quad with a
// repeated corner), each facing `outward`.
void Fan(MeshBuilder& b, const std::vector<Vec3>& p, const std::vector<Vec2>& uv, Vec3 outward) {
    if (p.size() < 3) return;
    const Vec3 n = glm::cross(p[1] - p[0], p[2] - p[0]);
    // The first three corners decide the winding of the whole polygon. If they face away from
    // `outward`, the lambda below walks the corners backwards while keeping corner 0: with five
    // corners the order becomes 0, 4, 3, 2, 1.
    const bool flip = glm::dot(n, outward) < 0;
    auto at = [&](std::size_t i) { return flip ? (i == 0 ? 0 : p.size() - i) : i; };
    // Each quad uses up two more edges, hence the step of 2. Six corners give 0-1-2-3 and 0-3-4-5;
    // five give 0-1-2-3 and then 0-3-4-4, where std::min repeats the last corner.
    for (std::size_t i = 1; i + 1 < p.size(); i += 2) {
        const std::size_t a = at(0), c = at(i), d = at(i + 1), e = at(std::min(i + 2, p.size() - 1));
        b.Quad(p[a], p[c], p[d], p[e], uv[a], uv[c], uv[d], uv[e]);
    }
}

// `side` is the direction the face looks along x, and also picks the direction of u, while `x` is
// where it stands; Lining passes the opposite side to get walls facing the cabin. `along` is read
// only when `bands` is given, so the two must be passed together or both left null.
void SideFace(MeshBuilder& b, const Profile& poly, int side, float x, const Bands* bands, const Lengthwise* along) {
    std::vector<Vec3> p;
    std::vector<Vec2> uv;
    for (const Vec2& q : poly) {
        p.push_back({x, q.y, q.x});
        uv.push_back(bands ? Vec2{along->U(q.x, side), bands->V(q.y)} : Vec2{0, 0});
    }
    Fan(b, p, uv, {static_cast<float>(side), 0, 0});
}

// True when the outline edge a → b is glass: inside a span on its half of the body.
bool IsGlass(Vec2 a, Vec2 b, const std::vector<GlassSpan>& spans, float midZ) {
    for (const GlassSpan& s : spans) {
        // Both ends must lie strictly on the span's half, so a roof or floor edge that reaches
        // across the middle is not taken for glass.
        const bool onHalf = s.front ? (a.x > midZ && b.x > midZ) : (a.x < midZ && b.x < midZ);
        if (onHalf && std::min(a.y, b.y) >= s.y0 - 1e-3f && std::max(a.y, b.y) <= s.y1 + 1e-3f) return true;
    }
    return false;
}

}  // namespace

// Three straight pieces that meet at the window edges. With the default heights 0, 1, 2 and 3, y
// 1.5 gives 0.645 + 0.265 · 0.5 = 0.7775 and y 2.5 gives 0.955. When the window edges are equal
// the middle piece is not reached, so nothing divides by zero there; windowBottom must still lie
// above bottom.
float Bands::V(float y) const {
    if (y <= windowBottom) return kWindowBottomV * std::clamp((y - bottom) / (windowBottom - bottom), 0.0f, 1.0f);
    if (y <= windowTop) return kWindowBottomV + (kWindowTopV - kWindowBottomV) * (y - windowBottom) / (windowTop - windowBottom);
    // The floor of 1e-3 on the divisor covers a body whose roof is level with the window top.
    return std::min(1.0f, kWindowTopV + (1.0f - kWindowTopV) * (y - windowTop) / std::max(roof - windowTop, 1e-3f));
}

// With rear −4 and front 4, z 2 is three quarters of the way forward: u is 0.75 on the right side
// and 0.25 on the left. Positions past either end take the end's value, and front must differ from
// rear.
float Lengthwise::U(float z, int side) const {
    const float t = std::clamp((z - rear) / (front - rear), 0.0f, 1.0f);
    return side > 0 ? t : 1.0f - t;
}

// The transform is in place before the first Append, so paint, trim and glass move together. The
// append order fixes the submesh order, which must match the body, trim and glass materials that
// VehicleRig::Part and VehicleRig::Door list for the renderer.
std::unique_ptr<engine::Mesh> PartMesh::Finish(const std::string& name, const engine::Mat4& transform) {
    MeshBuilder all;
    auto moved = all.Transformed(transform);
    auto p = paint.Finish("paint"), t = trim.Finish("trim"), g = glass.Finish("glass");
    all.Append(*p);
    all.BeginSubmesh();
    all.Append(*t);
    all.BeginSubmesh();
    all.Append(*g);
    return all.Finish(name);
}

void PaintedShell(PartMesh& part, const Profile& outline, float halfWidth, const Bands& bands, const Lengthwise& along,
                  const std::vector<Opening>& openings, const std::vector<GlassSpan>& glassSpans) {
    // Only the paint builder is filled here; trim and glass are left to the caller.
    MeshBuilder& b = part.paint;
    float yLow = 1e9f, yHigh = -1e9f, zLow = 1e9f, zHigh = -1e9f;
    for (const Vec2& p : outline) {
        yLow = std::min(yLow, p.y);
        yHigh = std::max(yHigh, p.y);
        zLow = std::min(zLow, p.x);
        zHigh = std::max(zHigh, p.x);
    }
    for (int side : {1, -1}) {
        // Horizontal slabs between every height where the mapping or an opening changes;
        // inside a slab an opening either covers its full height or is not there.
        std::vector<float> ys{yLow, yHigh, bands.windowBottom, bands.windowTop};
        for (const Opening& o : openings) {
            if (o.side != side) continue;
            ys.push_back(o.y0);
            ys.push_back(o.y1);
        }
        std::sort(ys.begin(), ys.end());
        // Heights closer than 0.1 mm merge into one, so no sliver slabs arise where an opening
        // ends on a window edge. Outline 0.3 to 3, windows 1.2 to 2.2 and a door 0.4 to 2.1 give
        // five slabs, and the door is a hole in the two between 0.4 and 2.1.
        ys.erase(std::unique(ys.begin(), ys.end(), [](float a, float c) { return std::abs(a - c) < 1e-4f; }), ys.end());
        for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
            const float y0 = ys[k], y1 = ys[k + 1];
            // An opening or window edge may lie beyond the outline, as with an arch box that
            // starts below the body; such slabs hold no body and are passed over.
            if (y0 < yLow - 1e-4f || y1 > yHigh + 1e-4f) continue;
            std::vector<std::pair<float, float>> holes;
            for (const Opening& o : openings) {
                if (o.side == side && o.y0 <= y0 + 1e-4f && o.y1 >= y1 - 1e-4f) holes.emplace_back(o.z0, o.z1);
            }
            std::sort(holes.begin(), holes.end());
            // Walks along the slab from behind the body to ahead of it, and paints each stretch
            // between holes. The extra metre at both ends leaves the real end shape to ClipBox,
            // which follows a sloping nose or tail.
            float z = zLow - 1;
            for (std::size_t h = 0; h <= holes.size(); ++h) {
                const float zEnd = h < holes.size() ? holes[h].first : zHigh + 1;
                if (zEnd > z) {
                    const Profile piece = ClipBox(outline, z, zEnd, y0, y1);
                    if (!piece.empty()) SideFace(b, piece, side, static_cast<float>(side) * halfWidth, &bands, &along);
                }
                // The max lets holes overlap: after holes 1 to 2 and 1.5 to 3 the walk stands at
                // 3, and nothing is painted between them.
                if (h < holes.size()) z = std::max(z, holes[h].second);
            }
        }
    }
    // Around the outline: front and rear faces take a narrow strip of the picture's front
    // end (the body colour and the design's first metres), the roof the roof rim's colour.
    const Vec2 c = Centroid(outline);
    const float midZ = 0.5f * (zLow + zHigh);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = outline[i], e = outline[(i + 1) % outline.size()];
        // Edges of no length have no normal and would break the normalize below, so they are
        // skipped along with the glass.
        if (glm::length(e - a) < 1e-4f || IsGlass(a, e, glassSpans, midZ)) continue;
        // A perpendicular of the edge in the (z, y) plane. Its sign depends on the order of the
        // corners, so it is turned away from the centroid; outlines may therefore run either way
        // round.
        Vec2 n{-(e.y - a.y), e.x - a.x};
        if (glm::dot(n, 0.5f * (a + e) - c) < 0) n = -n;
        n = glm::normalize(n);
        const Vec3 outward{0, n.y, n.x};
        const Vec3 p[4] = {{-halfWidth, a.y, a.x}, {halfWidth, a.y, a.x}, {halfWidth, e.y, e.x}, {-halfWidth, e.y, e.x}};
        Vec2 uv[4];
        // A face whose normal leans more than about 45° upward counts as roof and one leaning as
        // far down as underside. Each gets a single v, 0.955 in the roof rim or 0.01 in the skirt,
        // so a sloping roof edge does not pick up the window band.
        if (n.y > 0.7f) {
            for (int k = 0; k < 4; ++k) uv[k] = {along.U(p[k].z, 1), 0.955f};
        } else if (n.y < -0.7f) {
            for (int k = 0; k < 4; ++k) uv[k] = {along.U(p[k].z, 1), 0.01f};
        } else {
            for (int k = 0; k < 4; ++k) uv[k] = {0.02f + 0.1f * (p[k].x + halfWidth) / (2 * halfWidth), bands.V(p[k].y)};
        }
        // Reversing the corners turns the quad round, and each uv has to move with its corner or
        // the picture would be scrambled.
        if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), outward) < 0) {
            b.Quad(p[0], p[3], p[2], p[1], uv[0], uv[3], uv[2], uv[1]);
        } else {
            b.Quad(p[0], p[1], p[2], p[3], uv[0], uv[1], uv[2], uv[3]);
        }
    }
}

void PaintedPatch(MeshBuilder& b, const Profile& outline, float halfWidth, const Bands& bands, const Lengthwise& along,
                  const Opening& o, float outset) {
    // The leaf is cut to the outline as well as to the opening, so an opening box that reaches
    // past the body still gives a leaf with the body's shape.
    const Profile piece = ClipBox(outline, o.z0, o.z1, o.y0, o.y1);
    if (!piece.empty()) SideFace(b, piece, o.side, static_cast<float>(o.side) * (halfWidth + outset), &bands, &along);
}

void Lining(MeshBuilder& b, MeshBuilder& glass, const Profile& outline, float halfWidth, float inset, float floorY,
            const std::vector<GlassSpan>& glassSpans, const Bands& bands, const Lengthwise& along) {
    // The outline pulled in toward its centre by about `inset`, above the floor.
    const Vec2 c = Centroid(outline);
    Profile inner;
    for (const Vec2& p : outline) {
        const Vec2 d = p - c;
        const float len = glm::length(d);
        // Each corner moves `inset` along its line to the centre, so a wall comes in by somewhat
        // less than that. A corner nearer than `inset` lands on the centre instead of passing
        // through to the far side.
        inner.push_back(len > inset ? c + d * ((len - inset) / len) : c);
    }
    // The cut along floorY leaves a new edge there, which the loop at the end turns into the cabin
    // floor.
    inner = Clip(inner, 1, floorY, true);
    if (inner.empty()) return;
    const float x = halfWidth - inset;
    const bool band = bands.windowTop - bands.windowBottom > 0.05f;
    for (int side : {1, -1}) {
        if (!band) {
            SideFace(b, inner, -side, static_cast<float>(side) * x, nullptr, nullptr);
            continue;
        }
        for (const Profile& piece : {Clip(inner, 1, bands.windowBottom, false), Clip(inner, 1, bands.windowTop, true)}) {
            if (!piece.empty()) SideFace(b, piece, -side, static_cast<float>(side) * x, nullptr, nullptr);
        }
        const Profile window = ClipBox(inner, -1e4f, 1e4f, bands.windowBottom, bands.windowTop);
        if (window.empty()) continue;
        // The pane is drawn in white vertex colour so that the caller's glass colour does not
        // affect it; the old colour is put back for whatever is added next.
        const Color saved = glass.color;
        glass.color = Color::White();
        SideFace(glass, window, -side, static_cast<float>(side) * (x + 0.01f), nullptr, nullptr);
        glass.color = saved;
        float wz0 = 1e9f, wz1 = -1e9f;
        for (const Vec2& p : window) {
            wz0 = std::min(wz0, p.x);
            wz1 = std::max(wz1, p.x);
        }
        // Eight steps give nine places, the same eighths as the 64-pixel pillars of the 512-pixel
        // factory picture. A pillar is 0.08 m long, so one whose centre is within 0.04 m of the
        // window's end would stick out and is left out.
        for (int k = 0; k <= 8; ++k) {
            const float z = along.rear + (along.front - along.rear) * static_cast<float>(k) / 8.0f;
            if (z < wz0 + 0.04f || z > wz1 - 0.04f) continue;
            b.Box({static_cast<float>(side) * (x + 0.005f), 0.5f * (bands.windowBottom + bands.windowTop), z},
                  {0.03f, bands.windowTop - bands.windowBottom, 0.08f});
        }
    }
    float zLow = 1e9f, zHigh = -1e9f;
    for (const Vec2& p : inner) {
        zLow = std::min(zLow, p.x);
        zHigh = std::max(zHigh, p.x);
    }
    const float midZ = 0.5f * (zLow + zHigh);
    // The floor cut changed the shape, so the centre is taken again before it decides which way is
    // inward.
    const Vec2 ci = Centroid(inner);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const Vec2 a = inner[i], e = inner[(i + 1) % inner.size()];
        if (glm::length(e - a) < 1e-4f || IsGlass(a, e, glassSpans, midZ)) continue;
        Vec2 n{-(e.y - a.y), e.x - a.x};
        if (glm::dot(n, 0.5f * (a + e) - ci) > 0) n = -n;   // facing the cabin
        b.QuadFacing({-x, a.y, a.x}, {x, a.y, a.x}, {x, e.y, e.x}, {-x, e.y, e.x}, {0, n.y, n.x});
    }
}

void WheelWells(MeshBuilder& b, const std::vector<Opening>& arches, float halfWidth, float depth) {
    for (const Opening& o : arches) {
        const float s = static_cast<float>(o.side);
        // With halfWidth 1.25 and depth 0.4, a left arch runs from x −1.25 in to −0.85. No quad
        // closes the outer side or the bottom, where the wheel shows.
        const float xo = s * halfWidth, xi = s * (halfWidth - depth);
        // Ceiling, inner wall and both ends, all facing the wheel.
        b.QuadFacing({xo, o.y1, o.z0}, {xi, o.y1, o.z0}, {xi, o.y1, o.z1}, {xo, o.y1, o.z1}, {0, -1, 0});
        b.QuadFacing({xi, o.y0, o.z0}, {xi, o.y1, o.z0}, {xi, o.y1, o.z1}, {xi, o.y0, o.z1}, {s, 0, 0});
        b.QuadFacing({xo, o.y0, o.z0}, {xi, o.y0, o.z0}, {xi, o.y1, o.z0}, {xo, o.y1, o.z0}, {0, 0, 1});
        b.QuadFacing({xo, o.y0, o.z1}, {xi, o.y0, o.z1}, {xi, o.y1, o.z1}, {xo, o.y1, o.z1}, {0, 0, -1});
    }
}

void Pane(MeshBuilder& b, Vec3 a, Vec3 c, Vec3 d, Vec3 e, Vec3 outward) {
    b.QuadFacing(a, c, d, e, outward);
    b.QuadFacing(a, c, d, e, -outward);
}

void Tyre(MeshBuilder& b, float radius, float width, int side, bool twin) {
    const Color saved = b.color;
    const float s = static_cast<float>(side);
    const Vec3 axis{s, 0, 0};
    // Builds one tyre from its inner to its outer face. The pieces join end to end: shoulder over
    // the first tenth of the width, tread over the next eight tenths, shoulder over the last. It
    // sets the tread colour anew each time because the sidewall leaves its own behind.
    auto one = [&](float centreX) {
        b.color = Color::Bytes(28, 28, 30);
        // Tread with a slight shoulder on each side.
        b.Cylinder({centreX - s * width * 0.5f, 0, 0}, axis, radius * 0.96f, width * 0.1f, 20, true);
        b.Cylinder({centreX - s * width * 0.4f, 0, 0}, axis, radius, width * 0.8f, 20, false);
        b.Cylinder({centreX + s * width * 0.4f, 0, 0}, axis, radius * 0.96f, width * 0.1f, 20, true);
        // Sidewall ring darker than the tread, hub recess.
        b.color = Color::Bytes(18, 18, 20);
        b.Cylinder({centreX + s * width * 0.49f, 0, 0}, axis, radius * 0.9f, width * 0.02f, 20, true);
    };
    if (twin) {
        // Leaves 4 cm between the twins: at width 0.3 their centres lie at ±0.17.
        // VehicleRig::Wheels uses the same formula to move the rim onto the outer tyre, so both
        // must change together.
        const float half = 0.5f * (width + 0.04f);
        one(s * half);
        one(-s * half);
    } else {
        one(0);
    }
    b.color = saved;
}

void Rim(MeshBuilder& b, int style, float radius, float tyreWidth, int side) {
    const Color saved = b.color;
    const float s = static_cast<float>(side);
    const Vec3 axis{s, 0, 0};
    const float face = s * (tyreWidth * 0.5f + 0.005f);   // just proud of the sidewall
    const float r = radius * 0.66f;                        // rim radius inside the tyre
    static const Color kFace[] = {Color::Bytes(190, 192, 196), Color::Bytes(210, 214, 220), Color::Bytes(40, 40, 44),
                                  Color::Bytes(212, 170, 60), Color::Bytes(235, 238, 242)};
    static const Color kDetail[] = {Color::Bytes(120, 122, 128), Color::Bytes(70, 72, 80), Color::Bytes(200, 40, 40),
                                    Color::Bytes(60, 50, 30), Color::Bytes(90, 92, 100)};
    // The colour tables hold five entries each, so a style outside 0 to 4 takes the nearest one; 7
    // becomes 4.
    const int st = std::clamp(style, 0, 4);
    // Dish: a shallow disc set into the tyre (deeper for the chrome dish).
    const float dish = st == 4 ? 0.07f : 0.035f;
    b.color = kDetail[st];
    b.Cylinder({face - s * dish, 0, 0}, axis, r, dish, 20, true);
    b.color = kFace[st];
    // Outer lip.
    b.Frustum({face - s * 0.012f, 0, 0}, axis, r, r * 0.92f, 0.012f, 20, false);
    switch (st) {
    case 0:   // pressed steel: a plain disc with round vent holes drawn as dark studs
        b.Cylinder({face - s * 0.02f, 0, 0}, axis, r * 0.88f, 0.012f, 20, true);
        b.color = kDetail[st];
        for (int k = 0; k < 8; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 8;
            b.Cylinder({face - s * 0.005f, r * 0.6f * std::sin(a), r * 0.6f * std::cos(a)}, axis, r * 0.1f, 0.008f, 8, true);
        }
        break;
    case 1:   // ten thin spokes
    case 3:   // six broad spokes
    case 2: { // five split spokes, black with a red ring
        const int spokes = st == 1 ? 10 : (st == 3 ? 6 : 5);
        const float w = st == 1 ? r * 0.1f : (st == 3 ? r * 0.24f : r * 0.14f);
        // Spokes start at 0.22 of the rim radius, under the hub cap that reaches 0.24, so their
        // inner ends are covered.
        for (int k = 0; k < spokes; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(spokes);
            const Vec3 dir{0, std::sin(a), std::cos(a)};
            const Vec3 from = Vec3{face - s * 0.015f, 0, 0} + dir * (r * 0.22f);
            const Vec3 to = Vec3{face - s * 0.015f, 0, 0} + dir * (r * 0.9f);
            b.Beam(from, to, w, 0.02f);
            if (st == 2) {
                // At right angles to the spoke in the plane of the wheel. The second beam starts
                // at 0.6 of this offset and ends at the full offset, so the pair spreads toward
                // the rim.
                const Vec3 off = Vec3{0, std::cos(a), -std::sin(a)} * (w * 1.1f);
                b.Beam(from + off * 0.6f, to + off, w * 0.6f, 0.02f);
            }
        }
        if (st == 2) {
            b.color = kDetail[st];
            b.Frustum({face - s * 0.004f, 0, 0}, axis, r * 0.93f, r * 0.9f, 0.006f, 20, false);
        }
        break;
    }
    case 4:   // deep chrome dish with a flat ring of bolts
        b.Cylinder({face - s * 0.06f, 0, 0}, axis, r * 0.5f, 0.05f, 16, true);
        b.color = kDetail[st];
        for (int k = 0; k < 10; ++k) {
            const float a = 2 * kPi * static_cast<float>(k) / 10;
            b.Cylinder({face - s * 0.01f, r * 0.82f * std::sin(a), r * 0.82f * std::cos(a)}, axis, r * 0.05f, 0.012f, 6, true);
        }
        break;
    default: break;
    }
    // Hub cap and wheel nuts.
    b.color = kFace[st];
    b.Cylinder({face - s * 0.03f, 0, 0}, axis, r * 0.24f, 0.035f, 12, true);
    b.color = kDetail[st];
    b.Cylinder({face + s * 0.002f, 0, 0}, axis, r * 0.1f, 0.01f, 8, true);
    b.color = saved;
}

void SteeringWheel(MeshBuilder& b, float radius) {
    const Color saved = b.color;
    b.color = Color::Bytes(30, 30, 32);
    constexpr int kSegments = 16;
    for (int k = 0; k < kSegments; ++k) {
        // Angles are measured from the top of the wheel toward +x. The last segment ends at a full
        // turn, which closes the ring.
        const float a0 = 2 * kPi * static_cast<float>(k) / kSegments;
        const float a1 = 2 * kPi * static_cast<float>(k + 1) / kSegments;
        b.Beam({radius * std::sin(a0), radius * std::cos(a0), 0}, {radius * std::sin(a1), radius * std::cos(a1), 0}, 0.035f,
               0.035f);
    }
    // Three spokes and the hub, the column behind.
    for (float a : {kPi * 0.5f, kPi, kPi * 1.5f}) b.Beam({0, 0, 0}, {radius * std::sin(a), radius * std::cos(a), 0}, 0.05f, 0.015f);
    b.color = Color::Bytes(55, 55, 60);
    b.Cylinder({0, 0, 0.01f}, {0, 0, -1}, radius * 0.28f, 0.05f, 12, true);
    b.color = Color::Bytes(40, 40, 44);
    // The column leaves the hub toward +z, the opposite way from the hub's own thickness.
    b.Cylinder({0, 0, 0}, {0, 0, 1}, 0.035f, 0.5f, 8, true);
    b.color = saved;
}

std::unique_ptr<engine::Texture> MakeFactoryPicture(const FactoryPaint& paint, const std::string& name) {
    constexpr int kSize = 512;
    auto t = std::make_unique<engine::Texture>(kSize, kSize, name);
    const Color glass = Color::Bytes(38, 52, 64), rubber = Color::Bytes(22, 23, 26);
    auto darker = [](Color c, float f) { return Color{c.r * f, c.g * f, c.b * f, 1}; };
    for (int y = 0; y < kSize; ++y) {
        // Sampled at pixel centres, so the bands below are compared with v from about 0.001 to
        // 0.999.
        const float v = (static_cast<float>(y) + 0.5f) / kSize;   // rows bottom to top
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize;
            Color c = paint.body;
            // The branches run in order of priority: glass, seals and skirt are settled first, so
            // a stripe cannot paint over them. The outer limits 0.645 and 0.91 repeat
            // kWindowBottomV and kWindowTopV and must change with them.
            if (v >= 0.66f && v < 0.89f) {
                // Tinted glass, a little lighter toward the top, a pillar every 64 px.
                const float lift = (v - 0.66f) / 0.23f * 0.08f;
                c = {glass.r + lift, glass.g + lift, glass.b + lift, 1};
                if (x % 64 < 7) c = rubber;
            } else if ((v >= 0.645f && v < 0.66f) || (v >= 0.89f && v < 0.91f)) {
                c = rubber;
            } else if (v < 0.07f) {
                c = darker(paint.body, 0.55f);
            } else {
                // Shifts both stripes up by 0.18 at u 0, falling to nothing at u 1: a stripe
                // starting at v 0.3 starts at 0.48 on the left edge of the picture. The accent is
                // tested last and wins where the two overlap.
                const float rise = paint.sweep ? (1.0f - u) * 0.18f : 0.0f;
                if (v >= paint.stripeV0 + rise && v < paint.stripeV1 + rise) c = paint.stripe;
                if (v >= paint.accentV0 + rise && v < paint.accentV1 + rise) c = paint.accent;
            }
            t->SetPixel(x, y, c);
        }
    }
    return t;
}

}  // namespace world::kit
