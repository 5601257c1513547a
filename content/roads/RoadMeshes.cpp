#include "content/roads/RoadMeshes.h"

#include "content/common/WorldPlan.h"
#include "content/roads/RoadMap.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace world {

using engine::Vec2;
using engine::Vec3;

namespace {

// ---- Cross-section (metres) ----------------------------------------------------------------

// Asphalt beyond the edge line, so the line does not sit on the very edge.
constexpr float kEdgeMargin = 0.5f;
// The edge line's centre lies this far inside the asphalt edge.
constexpr float kEdgeLineInset = 0.4f;
constexpr float kEdgeLineWidth = 0.15f;
constexpr float kLaneLineWidth = 0.12f;
constexpr float kKerbHeight = 0.15f;
constexpr float kKerbWidth = 0.3f;
constexpr float kPavementWidth = 3.0f;
constexpr float kShoulderWidth = 2.5f;
constexpr float kEmbankmentRun = 0.6f;
// Skirts reach this far below the surface: the ground is flattened 0.2 m below the road, so
// a skirt always ends in the ground however the height map rounds.
constexpr float kSkirtDepth = 0.6f;
// Length of a junction's stop line across the approach and of the plain asphalt where an
// arm's edge line stops short of a rounded corner.
constexpr float kStopLineDepth = 0.5f;
constexpr float kCornerPlainWidth = 0.6f;

constexpr float kHalfCell = kCellSize * 0.5f;
constexpr float kPi = 3.14159265358979f;
constexpr int kArcSegments = 12;      // along a turn's quarter circle of 25 m radius
constexpr int kCornerSegments = 6;    // along a junction corner's quarter circle

// ---- The atlas ------------------------------------------------------------------------------

constexpr int kAtlasWidth = 2048;
constexpr int kAtlasHeight = 256;
// Road length of one repeat of the picture along v: two per cell, so pieces meet in phase.
constexpr float kAtlasMetres = 25.0f;
// The dashed lines: 3 m dashes, six per 50 m cell, centred on the cell edges, so the pattern
// reads the same whichever way a piece runs.
constexpr float kDashPeriod = kAtlasMetres / 3.0f;
constexpr float kDashLength = 3.0f;
// Kerb stripes, black and white, 1.25 m each (20 per repeat).
constexpr float kKerbStripe = 1.25f;
// The plain asphalt region covers this many metres across u, at the same scale as along v.
constexpr float kPlainMetres = 25.0f;
constexpr int kPad = 16;   // texels repeated around each region against mip bleeding

struct Region {
    int x0, x1;   // texel columns [x0, x1)
    float U(float t) const { return (static_cast<float>(x0) + t * static_cast<float>(x1 - x0)) / kAtlasWidth; }
};
constexpr Region kTwoLane{16, 272};
constexpr Region kFourLane{304, 688};
constexpr Region kPlain{720, 976};
constexpr Region kPaint{1008, 1040};
constexpr Region kGravel{1072, 1200};
constexpr Region kPaving{1232, 1360};
constexpr Region kKerb{1392, 1456};
constexpr Region kConcrete{1488, 1552};
constexpr Region kEarth{1584, 1712};
constexpr std::array<const Region*, 9> kRegions{&kTwoLane, &kFourLane, &kPlain, &kPaint, &kGravel,
                                                &kPaving,  &kKerb,     &kConcrete, &kEarth};

const Region& StripOf(int lanes) { return lanes == 4 ? kFourLane : kTwoLane; }

struct Line {
    float centre, width;
    bool dashed;
};
std::vector<Line> LinesOf(int lanes) {
    const float edge = RoadHalfWidth(lanes) - kEdgeLineInset;
    if (lanes == 4) {
        return {{-edge, kEdgeLineWidth, false}, {edge, kEdgeLineWidth, false},
                {-kLaneWidth, kLaneLineWidth, true}, {kLaneWidth, kLaneLineWidth, true},
                {-0.125f, 0.1f, false}, {0.125f, 0.1f, false}};   // the double centre line
    }
    return {{-edge, kEdgeLineWidth, false}, {edge, kEdgeLineWidth, false}, {0.0f, kLaneLineWidth, true}};
}

// ---- Noise for the picture ------------------------------------------------------------------

std::uint32_t Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}
float Rand(int x, int y, int seed) { return static_cast<float>(Hash(x, y, seed) & 0xffffffu) / 16777216.0f; }

// Value noise on a lattice of `cell` texels that repeats every kAtlasHeight rows, so the
// picture tiles along the road.
float Smooth(float px, float py, int cell, int seed) {
    const int period = kAtlasHeight / cell;
    const float gx = px / static_cast<float>(cell), gy = py / static_cast<float>(cell);
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    float fx = gx - static_cast<float>(ix), fy = gy - static_cast<float>(iy);
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    auto at = [&](int x, int y) { return Rand(x, ((y % period) + period) % period, seed); };
    const float a = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
    const float b = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
    return a + (b - a) * fy;
}

struct Rgb {
    float r, g, b;
};
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Times(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }

Rgb Asphalt(int px, int py) {
    const float x = static_cast<float>(px), y = static_cast<float>(py);
    float g = 0.25f + 0.05f * (Smooth(x, y, 32, 1) - 0.5f) + 0.03f * (Smooth(x, y, 4, 2) - 0.5f) +
              0.07f * (Rand(px, py, 3) - 0.5f);
    if (Rand(px, py, 4) > 0.97f) g += 0.07f;   // light grains of the aggregate
    return {g, g, g * 1.04f};
}

constexpr Rgb kPaintColour{0.92f, 0.92f, 0.88f};

// A strip of asphalt with its markings: `lat` metres from the centre line, `along` metres.
float PaintCover(const std::vector<Line>& lines, float lat, float along) {
    for (const Line& l : lines) {
        if (std::abs(lat - l.centre) > l.width * 0.5f) continue;
        if (l.dashed) {
            const float phase = std::fmod(along, kDashPeriod);
            const float fromEdge = std::min(phase, kDashPeriod - phase);   // metres from the dash centre
            if (fromEdge > kDashLength * 0.5f) continue;
        }
        return 1.0f;
    }
    return 0.0f;
}

Rgb StripTexel(int lanes, const Region& r, int px, int py) {
    static const std::vector<Line> kTwoLaneLines = LinesOf(2), kFourLaneLines = LinesOf(4);
    const std::vector<Line>& lines = lanes == 4 ? kFourLaneLines : kTwoLaneLines;
    const float a = RoadHalfWidth(lanes);
    Rgb c = Asphalt(px, py);
    // Oil along the middle of each lane, where no wheel runs.
    const float lat0 = (static_cast<float>(px - r.x0) + 0.5f) / static_cast<float>(r.x1 - r.x0) * 2 * a - a;
    for (float lane = -static_cast<float>(lanes) / 2 + 0.5f; lane < static_cast<float>(lanes) / 2; lane += 1) {
        const float d = lat0 - lane * kLaneWidth;
        c = Times(c, 1.0f - 0.08f * std::exp(-d * d / 0.15f));
    }
    // Paint, 4 × 4 samples per texel for clean edges.
    float cover = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            const float fx = static_cast<float>(px - r.x0) + (static_cast<float>(sx) + 0.5f) / 4;
            const float fy = static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / 4;
            const float lat = fx / static_cast<float>(r.x1 - r.x0) * 2 * a - a;
            const float along = fy / kAtlasHeight * kAtlasMetres;
            cover += PaintCover(lines, lat, along);
        }
    }
    cover /= 16;
    const float wear = 0.82f + 0.18f * Rand(px, py, 5);
    return Mix(c, kPaintColour, cover * wear);
}

Rgb Grain(Rgb base, int px, int py, int seed, float fine, float coarse) {
    const float k = 1.0f + fine * (Rand(px, py, seed) - 0.5f) +
                    coarse * (Smooth(static_cast<float>(px), static_cast<float>(py), 16, seed + 1) - 0.5f);
    return Times(base, k);
}

Rgb PavingTexel(const Region& r, int px, int py) {
    // Slabs 0.75 m across and 1 m along (25 per repeat), with dark joints.
    const float across = (static_cast<float>(px - r.x0) + 0.5f) / static_cast<float>(r.x1 - r.x0) * kPavementWidth;
    const float along = (static_cast<float>(py) + 0.5f) / kAtlasHeight * kAtlasMetres;
    const int si = static_cast<int>(across / 0.75f), sj = static_cast<int>(along / 1.0f) % 25;
    const float ja = std::fmod(across, 0.75f), jb = std::fmod(along, 1.0f);
    const bool joint = ja < 0.03f || ja > 0.72f || jb < 0.05f || jb > 0.95f;
    const Rgb slab = Times(Rgb{0.66f, 0.62f, 0.57f}, 0.94f + 0.12f * Rand(si, sj, 7));
    return joint ? Rgb{0.42f, 0.40f, 0.37f} : Grain(slab, px, py, 8, 0.08f, 0.06f);
}

Rgb KerbTexel(int px, int py) {
    const float along = (static_cast<float>(py) + 0.5f) / kAtlasHeight * kAtlasMetres;
    const bool white = static_cast<int>(along / kKerbStripe) % 2 == 0;
    return Grain(white ? Rgb{0.86f, 0.86f, 0.83f} : Rgb{0.11f, 0.11f, 0.11f}, px, py, 9, 0.08f, 0.05f);
}

Rgb Texel(int px, int py) {
    const Region* region = nullptr;
    for (const Region* r : kRegions) {
        if (px >= r->x0 - kPad && px < r->x1 + kPad) region = r;
    }
    if (!region) return Asphalt(px, py);
    const int x = std::clamp(px, region->x0, region->x1 - 1);
    if (region == &kTwoLane) return StripTexel(2, kTwoLane, x, py);
    if (region == &kFourLane) return StripTexel(4, kFourLane, x, py);
    if (region == &kPlain) return Asphalt(x, py);
    if (region == &kPaint) return Grain(kPaintColour, x, py, 10, 0.06f, 0.04f);
    if (region == &kGravel) return Grain({0.50f, 0.46f, 0.39f}, x, py, 11, 0.45f, 0.2f);
    if (region == &kPaving) return PavingTexel(kPaving, x, py);
    if (region == &kKerb) return KerbTexel(x, py);
    if (region == &kConcrete) return Grain({0.58f, 0.57f, 0.54f}, x, py, 12, 0.12f, 0.1f);
    return Grain({0.40f, 0.32f, 0.22f}, x, py, 13, 0.35f, 0.25f);   // earth
}

// ---- Mesh building --------------------------------------------------------------------------

const Vec3 kUp{0, 1, 0};

// Horizontal unit toward the left of a heading: facing +z, +x lies to the right.
Vec3 LeftOf(Vec3 heading) { return engine::Normalized(Vec3{-heading.z, 0, heading.x}); }

Vec3 SideDirection(int side) {
    switch (side) {
    case 1: return {-1, 0, 0};
    case 2: return {0, 0, 1};
    case 3: return {1, 0, 0};
    default: return {0, 0, -1};
    }
}
int SideOfDirection(Vec3 d) {
    if (std::abs(d.x) > std::abs(d.z)) return d.x < 0 ? 1 : 3;
    return d.z > 0 ? 2 : 4;
}

class Builder {
public:
    unsigned caps = 0;   // sides (bits 1 << side) whose road ends are closed

    // A flat polygon of three or four corners whose front faces toward `outward`.
    void Face(std::vector<Vec3> p, std::vector<Vec2> uv, Vec3 outward) {
        Vec3 n(0);
        for (std::size_t i = 0; i < p.size(); ++i) n += glm::cross(p[i], p[(i + 1) % p.size()]);
        if (glm::length(n) < 1e-6f) return;   // no area
        if (glm::dot(n, outward) < 0) {
            std::reverse(p.begin() + 1, p.end());
            std::reverse(uv.begin() + 1, uv.end());
            n = -n;
        }
        n = glm::normalize(n);
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < p.size(); ++i) ids.push_back(Vertex(p[i], n, uv[i]));
        for (std::size_t i = 1; i + 1 < p.size(); ++i) {
            if (glm::length(glm::cross(p[i] - p[0], p[i + 1] - p[0])) * 0.5f < 1e-5f) continue;
            indices_.insert(indices_.end(), {ids[0], ids[i], ids[i + 1]});
        }
    }
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud, Vec3 outward) {
        Face({a, b, c, d}, {ua, ub, uc, ud}, outward);
    }
    void Triangle(Vec3 a, Vec3 b, Vec3 c, Vec2 ua, Vec2 ub, Vec2 uc, Vec3 outward) {
        Face({a, b, c}, {ua, ub, uc}, outward);
    }

    std::unique_ptr<engine::Mesh> Finish(std::string name) {
        auto mesh = std::make_unique<engine::Mesh>(std::move(name));
        mesh->positions = std::move(positions_);
        mesh->normals = std::move(normals_);
        mesh->uvs = std::move(uvs_);
        mesh->indices = std::move(indices_);
        mesh->RecalculateBounds();
        return mesh;
    }

private:
    // Corners that agree in place, normal and texture coordinate are one vertex.
    std::uint32_t Vertex(Vec3 p, Vec3 n, Vec2 uv) {
        const std::array<float, 8> key{p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y};
        auto [it, added] = ids_.try_emplace(key, static_cast<std::uint32_t>(positions_.size()));
        if (added) {
            positions_.push_back(p);
            normals_.push_back(n);
            uvs_.push_back(uv);
        }
        return it->second;
    }

    std::map<std::array<float, 8>, std::uint32_t> ids_;
    std::vector<Vec3> positions_, normals_;
    std::vector<Vec2> uvs_;
    std::vector<std::uint32_t> indices_;
};

// Texture coordinate of plain asphalt at a point of the cell: `across` and `along` metres.
Vec2 PlainUv(float across, float along) {
    return {kPlain.U((across + kPlainMetres * 0.5f) / kPlainMetres), along / kAtlasMetres};
}
Vec2 PlainUvAt(Vec3 p, bool acrossX) { return acrossX ? PlainUv(p.x, p.z) : PlainUv(p.z, p.x); }

// A point of a road's centre line: where it is, the unit toward its left, the texture's v.
struct Frame {
    Vec3 p;
    Vec3 left;
    float v;
};

enum class Paint { Strip, Plain, White };
struct Span {
    float l0, l1;   // metres left of the centre line (negative: right)
    Paint paint;
};

// The asphalt between two frames, across the given spans.
void Row(Builder& b, const Frame& f0, const Frame& f1, int lanes, const std::vector<Span>& spans, bool plainAcrossX) {
    const Region& strip = StripOf(lanes);
    const float a = RoadHalfWidth(lanes);
    for (const Span& s : spans) {
        if (s.l1 - s.l0 < 1e-4f) continue;
        const Vec3 q00 = f0.p + f0.left * s.l0, q01 = f0.p + f0.left * s.l1;
        const Vec3 q11 = f1.p + f1.left * s.l1, q10 = f1.p + f1.left * s.l0;
        auto uv = [&](Vec3 q, float l, float v) -> Vec2 {
            switch (s.paint) {
            case Paint::Strip: return {strip.U((l + a) / (2 * a)), v};
            case Paint::Plain: return PlainUvAt(q, plainAcrossX);
            default: return {kPaint.U(0.5f), v};
            }
        };
        b.Quad(q00, q01, q11, q10, uv(q00, s.l0, f0.v), uv(q01, s.l1, f0.v), uv(q11, s.l1, f1.v), uv(q10, s.l0, f1.v), kUp);
    }
}

// The shoulder (country) or kerb and pavement (city) beside the asphalt, as offsets outward
// from the asphalt edge and heights above the surface; each segment names its region.
struct ProfilePoint {
    float off, h;
    const Region* region;   // of the segment that ends here
};
std::vector<ProfilePoint> SideProfile(bool city) {
    if (city) {
        return {{0, 0, nullptr},
                {0, kKerbHeight, &kKerb},
                {kKerbWidth, kKerbHeight, &kKerb},
                {kKerbWidth + kPavementWidth, kKerbHeight, &kPaving},
                {kKerbWidth + kPavementWidth, -kSkirtDepth, &kConcrete}};
    }
    return {{0, 0, nullptr}, {kShoulderWidth, 0, &kGravel}, {kShoulderWidth + kEmbankmentRun, -kSkirtDepth, &kEarth}};
}

// A point of an asphalt edge: the outward vector is horizontal, mitred at corners (its length
// grows so the profile keeps its width on both sides of the corner).
struct Edge {
    Vec3 p;
    Vec3 out;
    float v;
};

void SideSweep(Builder& b, const std::vector<Edge>& edges, bool city) {
    const std::vector<ProfilePoint> profile = SideProfile(city);
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const Edge& e0 = edges[i];
        const Edge& e1 = edges[i + 1];
        for (std::size_t k = 1; k < profile.size(); ++k) {
            const ProfilePoint& p0 = profile[k - 1];
            const ProfilePoint& p1 = profile[k];
            auto at = [](const Edge& e, const ProfilePoint& p) { return e.p + e.out * p.off + kUp * p.h; };
            const Vec3 across = engine::Normalized(e0.out + e1.out);
            const Vec3 outward = across * (p0.h - p1.h) + kUp * (p1.off - p0.off);
            const Region& r = *p1.region;
            b.Quad(at(e0, p0), at(e0, p1), at(e1, p1), at(e1, p0), {r.U(0), e0.v}, {r.U(1), e0.v}, {r.U(1), e1.v},
                   {r.U(0), e1.v}, outward);
        }
    }
}

// Edges along a polyline (asphalt edge points), outward on `sign` (+1 left of the polyline's
// direction, −1 right), mitred at the inner points.
std::vector<Edge> EdgesAlong(const std::vector<Vec3>& points, float sign, float v0) {
    std::vector<Edge> edges;
    float v = v0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) v += glm::length(points[i] - points[i - 1]) / kAtlasMetres;
        const Vec3 before = i > 0 ? LeftOf(points[i] - points[i - 1]) * sign : Vec3(0);
        const Vec3 after = i + 1 < points.size() ? LeftOf(points[i + 1] - points[i]) * sign : Vec3(0);
        Vec3 out = before + after;
        if (i > 0 && i + 1 < points.size()) {
            const Vec3 m = engine::Normalized(out);
            out = m / std::max(glm::dot(m, after), 0.5f);
        }
        edges.push_back({points[i], out, v});
    }
    return edges;
}

// The end of a road at a cell edge, closed from the surface down to the skirts' depth, where
// nothing of the same cross-section goes on (a harbour, the tile edge, a city's pavement
// ending at a country road's lower shoulder).
void Cap(Builder& b, Vec3 p, Vec3 left, Vec3 outward, float a, bool city) {
    if (!(b.caps & (1u << SideOfDirection(outward)))) return;
    const Vec3 down = kUp * -kSkirtDepth;
    const Vec2 uv{kConcrete.U(0.5f), 0};
    b.Quad(p + left * a, p - left * a, p - left * a + down, p + left * a + down, uv, uv, uv, uv, outward);
    const std::vector<ProfilePoint> profile = SideProfile(city);
    for (float sign : {1.0f, -1.0f}) {
        const Vec3 o = left * sign;
        for (std::size_t k = 1; k < profile.size(); ++k) {
            const Vec3 top0 = p + o * (a + profile[k - 1].off) + kUp * profile[k - 1].h;
            const Vec3 top1 = p + o * (a + profile[k].off) + kUp * profile[k].h;
            const Vec3 bottom0{top0.x, p.y - kSkirtDepth, top0.z}, bottom1{top1.x, p.y - kSkirtDepth, top1.z};
            b.Quad(top0, top1, bottom1, bottom0, uv, uv, uv, uv, outward);
        }
    }
}

// A whole road along a path of frames: asphalt, both sides, both ends closed.
void Sweep(Builder& b, const std::vector<Frame>& frames, int lanes, bool city, bool plainAcrossX) {
    const float a = RoadHalfWidth(lanes);
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) Row(b, frames[i], frames[i + 1], lanes, {{-a, a, Paint::Strip}}, plainAcrossX);
    for (float sign : {1.0f, -1.0f}) {
        std::vector<Edge> edges;
        for (const Frame& f : frames) edges.push_back({f.p + f.left * (a * sign), f.left * sign, f.v});
        SideSweep(b, edges, city);
    }
    const Vec3 startHeading = engine::Normalized(frames[1].p - frames[0].p);
    const Vec3 endHeading = engine::Normalized(frames.back().p - frames[frames.size() - 2].p);
    Cap(b, frames.front().p, frames.front().left, -startHeading, a, city);
    Cap(b, frames.back().p, frames.back().left, endHeading, a, city);
}

void Straight(Builder& b, int from, int to, int lanes, bool city) {
    const Vec3 p0 = SideDirection(from) * kHalfCell, p1 = SideDirection(to) * kHalfCell;
    const Vec3 left = LeftOf(p1 - p0);
    Sweep(b, {{p0, left, 0}, {p1, left, kCellSize / kAtlasMetres}}, lanes, city, true);
}

// A quarter circle of half a cell's radius about the corner between the two sides.
void Turn(Builder& b, int s1, int s2, int lanes, bool city) {
    const Vec3 m1 = SideDirection(s1) * kHalfCell, m2 = SideDirection(s2) * kHalfCell;
    const Vec3 corner = m1 + m2;
    const Vec3 e1 = -SideDirection(s2), e2 = -SideDirection(s1);
    // Whole dash periods along the arc, so the dashes meet the neighbours in phase.
    const float length = kPi * 0.5f * kHalfCell;
    const float vTotal = std::round(length / kDashPeriod) * kDashPeriod / kAtlasMetres;
    std::vector<Frame> frames;
    for (int i = 0; i <= kArcSegments; ++i) {
        const float phi = kPi * 0.5f * static_cast<float>(i) / kArcSegments;
        const Vec3 p = corner + (e1 * std::cos(phi) + e2 * std::sin(phi)) * kHalfCell;
        const Vec3 heading = -e1 * std::sin(phi) + e2 * std::cos(phi);
        frames.push_back({p, LeftOf(heading), vTotal * static_cast<float>(i) / kArcSegments});
    }
    Sweep(b, frames, lanes, city, true);
}

// Three or four arms around a box of plain asphalt with rounded corners. Arms 1 and 3 carry
// `lanes`, arms 2 and 4 two lanes.
void Junction(Builder& b, const std::array<bool, 5>& arm, int lanes, bool city) {
    const float a13 = RoadHalfWidth(lanes), a24 = RoadHalfWidth(2);
    const float halfX = a24, halfZ = a13;   // the box: where the roads cross
    const float r = kJunctionCornerRadius;
    int missing = 0;
    for (int s = 1; s <= 4; ++s) {
        if (!arm[static_cast<std::size_t>(s)]) missing = s;
    }
    auto laneOf = [&](int s) { return s == 1 || s == 3 ? lanes : 2; };
    auto widthOf = [&](int s) { return s == 1 || s == 3 ? a13 : a24; };
    auto extentOf = [&](int s) { return s == 1 || s == 3 ? halfX : halfZ; };
    auto has = [&](int s) { return arm[static_cast<std::size_t>(s)]; };

    // The box, with the through road's edge line painted along a missing arm's side.
    {
        auto rect = [&](float x0, float x1, float z0, float z1, bool paint) {
            const Vec3 a{x0, 0, z0}, bb{x1, 0, z0}, c{x1, 0, z1}, d{x0, 0, z1};
            const Vec2 w{kPaint.U(0.5f), 0};
            if (paint) b.Quad(a, bb, c, d, w, w, w, w, kUp);
            else b.Quad(a, bb, c, d, PlainUvAt(a, true), PlainUvAt(bb, true), PlainUvAt(c, true), PlainUvAt(d, true), kUp);
        };
        const float in = kEdgeLineInset + kEdgeLineWidth * 0.5f, out = kEdgeLineInset - kEdgeLineWidth * 0.5f;
        switch (missing) {
        case 2:
            rect(-halfX, halfX, -halfZ, halfZ - in, false);
            rect(-halfX, halfX, halfZ - in, halfZ - out, true);
            rect(-halfX, halfX, halfZ - out, halfZ, false);
            break;
        case 4:
            rect(-halfX, halfX, -halfZ + in, halfZ, false);
            rect(-halfX, halfX, -halfZ + out, -halfZ + in, true);
            rect(-halfX, halfX, -halfZ, -halfZ + out, false);
            break;
        case 1:
            rect(-halfX + in, halfX, -halfZ, halfZ, false);
            rect(-halfX + out, -halfX + in, -halfZ, halfZ, true);
            rect(-halfX, -halfX + out, -halfZ, halfZ, false);
            break;
        case 3:
            rect(-halfX, halfX - in, -halfZ, halfZ, false);
            rect(halfX - in, halfX - out, -halfZ, halfZ, true);
            rect(halfX - out, halfX, -halfZ, halfZ, false);
            break;
        default: rect(-halfX, halfX, -halfZ, halfZ, false);
        }
        if (missing) {
            // Kerb or shoulder along the box's open side, between the two arms' edges.
            const Vec3 d = SideDirection(missing);
            const Vec3 along = glm::abs(Vec3{d.z, 0, d.x});
            const float half = missing == 1 || missing == 3 ? halfZ : halfX;
            const Vec3 base = d * (missing == 1 || missing == 3 ? halfX : halfZ);
            SideSweep(b, {{base - along * half, d, 0}, {base + along * half, d, 2 * half / kAtlasMetres}}, city);
        }
    }

    // The arms, from the cell edge in to the box.
    for (int s = 1; s <= 4; ++s) {
        if (!has(s)) continue;
        const Vec3 d = SideDirection(s);
        const Vec3 heading = -d;   // toward the box: the approach
        const Vec3 left = LeftOf(heading);
        const int leftSide = SideOfDirection(left), rightSide = SideOfDirection(-left);
        const bool roundLeft = has(leftSide), roundRight = has(rightSide);
        const int n = laneOf(s);
        const float w = widthOf(s), e = extentOf(s), length = kHalfCell - e;
        // City junctions stop every approach; in the country only the side road yields.
        const bool stop = city || (missing ? s == OppositeSide(missing) : (s == 2 || s == 4));
        auto frame = [&](float along) { return Frame{d * (kHalfCell - along), left, along / kAtlasMetres}; };
        const float plainFrom = length - r;
        const float stopFrom = length - (stop ? kStopLineDepth : 0.0f);
        Row(b, frame(0), frame(plainFrom), n, {{-w, w, Paint::Strip}}, true);
        // Near the box the edge lines give way to the rounded corners' plain asphalt.
        std::vector<Span> nearBox;
        const float inner = w - kCornerPlainWidth;
        nearBox.push_back({-w, -inner, roundRight ? Paint::Plain : Paint::Strip});
        nearBox.push_back({-inner, inner, Paint::Strip});
        nearBox.push_back({inner, w, roundLeft ? Paint::Plain : Paint::Strip});
        Row(b, frame(plainFrom), frame(stopFrom), n, nearBox, true);
        if (stop) {
            // The stop line across the approach lanes (traffic keeps left: the left half).
            std::vector<Span> line = nearBox;
            line[1] = {-inner, 0.15f, Paint::Strip};
            line.insert(line.begin() + 2, Span{0.15f, inner, Paint::White});
            Row(b, frame(stopFrom), frame(length), n, line, true);
        }
        for (float sign : {1.0f, -1.0f}) {
            const bool round = sign > 0 ? roundLeft : roundRight;
            const float end = round ? plainFrom : length;
            const Vec3 o = left * sign;
            SideSweep(b, {{frame(0).p + o * w, o, 0}, {frame(end).p + o * w, o, end / kAtlasMetres}}, city);
        }
        Cap(b, d * kHalfCell, left, d, w, city);
    }

    // Rounded corners between neighbouring arms.
    for (int sa : {1, 3}) {
        for (int sb : {2, 4}) {
            if (!has(sa) || !has(sb)) continue;
            const float sx = sa == 3 ? 1.0f : -1.0f, sz = sb == 2 ? 1.0f : -1.0f;
            const Vec3 k{sx * halfX, 0, sz * halfZ};
            const Vec3 c{sx * (halfX + r), 0, sz * (halfZ + r)};
            const Vec3 u1{0, 0, -sz}, u2{-sx, 0, 0};
            std::vector<Edge> edges;
            for (int i = 0; i <= kCornerSegments; ++i) {
                const float phi = kPi * 0.5f * static_cast<float>(i) / kCornerSegments;
                const Vec3 radial = u1 * std::cos(phi) + u2 * std::sin(phi);
                edges.push_back({c + radial * r, -radial, phi * r / kAtlasMetres});
            }
            for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
                b.Triangle(k, edges[i].p, edges[i + 1].p, PlainUvAt(k, true), PlainUvAt(edges[i].p, true),
                           PlainUvAt(edges[i + 1].p, true), kUp);
            }
            SideSweep(b, edges, city);
        }
    }
}

// A four-lane Straight13 narrowing to two lanes toward `narrowSide`: four lanes over the first
// half, then the outer lanes taper out over 22 m.
void Taper(Builder& b, int narrowSide, bool city) {
    constexpr float kTaperLength = 22.0f;
    const Vec3 dir = SideDirection(narrowSide);
    const Vec3 left = LeftOf(dir);
    const Vec3 start = -dir * kHalfCell;
    auto at = [&](float along) { return start + dir * along; };
    const float wide = RoadHalfWidth(4), narrow = RoadHalfWidth(2);
    const float half = kHalfCell, taperEnd = half + kTaperLength;
    auto frame = [&](float along) { return Frame{at(along), left, along / kAtlasMetres}; };
    Row(b, frame(0), frame(half), 4, {{-wide, wide, Paint::Strip}}, false);
    Row(b, frame(half), frame(kCellSize), 2, {{-narrow, narrow, Paint::Strip}}, false);
    for (float sign : {1.0f, -1.0f}) {
        const Vec3 o = left * sign;
        const Vec3 w0 = at(half) + o * narrow, w1 = at(half) + o * wide, w2 = at(taperEnd) + o * narrow;
        b.Triangle(w0, w1, w2, PlainUvAt(w0, false), PlainUvAt(w1, false), PlainUvAt(w2, false), kUp);
        const std::vector<Vec3> points{at(0) + o * wide, w1, w2, at(kCellSize) + o * narrow};
        SideSweep(b, EdgesAlong(points, sign, 0), city);
    }
    Cap(b, at(0), left, -dir, wide, city);
    Cap(b, at(kCellSize), left, dir, narrow, city);
}

}  // namespace

float RoadHalfWidth(int lanes) { return static_cast<float>(lanes) * kLaneWidth * 0.5f + kEdgeMargin; }

float RoadOuterHalfWidth(int lanes, bool city) {
    return RoadHalfWidth(lanes) + (city ? kKerbWidth + kPavementWidth : kShoulderWidth + kEmbankmentRun);
}

std::string RoadShape::Key() const {
    std::string key = name + "-" + std::to_string(lanes) + (city ? "-city" : "-country");
    if (taperSide) key += "-narrowing" + std::to_string(taperSide);
    if (caps) {
        key += "-closed";
        for (int side = 1; side <= 4; ++side) {
            if (caps & (1u << side)) key += std::to_string(side);
        }
    }
    return key;
}

std::unique_ptr<engine::Mesh> MakeRoadMesh(const RoadShape& shape) {
    Builder b;
    b.caps = shape.caps;
    std::array<bool, 5> arm{};
    for (int s = 1; s <= 4; ++s) {
        RoadPiece probe;
        probe.Name = shape.name;
        arm[static_cast<std::size_t>(s)] = RoadMap::Connects(probe, s);
    }
    const int arms = static_cast<int>(std::count(arm.begin(), arm.end(), true));
    if (shape.taperSide) {
        Taper(b, shape.taperSide, shape.city);
    } else if (arms >= 3) {
        Junction(b, arm, shape.lanes, shape.city);
    } else if (arm[1] && arm[3]) {
        Straight(b, 1, 3, shape.lanes, shape.city);
    } else if (arm[2] && arm[4]) {
        Straight(b, 4, 2, shape.lanes, shape.city);
    } else {
        int s1 = 0, s2 = 0;
        for (int s = 1; s <= 4; ++s) {
            if (!arm[static_cast<std::size_t>(s)]) continue;
            (s1 ? s2 : s1) = s;
        }
        if (s1 && s2) Turn(b, s1, s2, shape.lanes, shape.city);
    }
    return b.Finish(shape.Key());
}

std::unique_ptr<engine::Texture> MakeAsphaltTexture() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = 0; y < kAtlasHeight; ++y) {
        for (int x = 0; x < kAtlasWidth; ++x) {
            const Rgb c = Texel(x, y);
            const std::size_t i = (static_cast<std::size_t>(y) * kAtlasWidth + static_cast<std::size_t>(x)) * 4;
            rgba[i] = byte(c.r);
            rgba[i + 1] = byte(c.g);
            rgba[i + 2] = byte(c.b);
            rgba[i + 3] = 255;
        }
    }
    return std::make_unique<engine::Texture>(kAtlasWidth, kAtlasHeight, std::move(rgba), "Asphalt");
}

}  // namespace world
