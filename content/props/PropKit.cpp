/*
 * Supplies the building blocks of the prop meshes: a repeatable random source, colour changes,
 * pictured quads, boxes, turned shapes and tiled roofs. Pictured faces go straight into the
 * caller's builder in its current colour, WallPicture choosing the corner, FaceQuad finding the
 * other three and PictureQuad adding the texture coordinates. Plain collects untextured shapes in
 * a scratch builder and hands them over only when it is destroyed. Every random helper draws from
 * one running state, so an added or removed draw changes all the values after it.
 */
#include "content/props/PropKit.h"

#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;

namespace world::props {

// SplitMix64: the state moves on by a fixed odd step and a mixed copy is returned, so equal states
// give equal sequences. The upper 32 bits of the result are kept.
std::uint32_t Rng::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

// The top 24 bits fit a float exactly, so the result runs from 0 up to but not including 1.
float Rng::Float() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }

float Rng::Range(float lo, float hi) { return lo + (hi - lo) * Float(); }

// Both ends are included: Int(0, 3) takes the remainder by 4 and gives 0 to 3. An empty or
// single-value range returns lo without using up a draw.
int Rng::Int(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
}

// Up to 1 the factor darkens towards black; above 1 it blends towards white, reaching it at 2.
// With f = 1.25 a channel of 0.4 becomes 0.4 + 0.6 × 0.25 = 0.55.
engine::Color Shade(engine::Color c, float f) {
    if (f <= 1.0f) return {c.r * f, c.g * f, c.b * f, c.a};
    const float t = std::min(f - 1.0f, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// Each channel gets its own draw, so the hue shifts as well as the brightness. The braces fix the
// order of the draws as red, green, blue.
engine::Color Vary(engine::Color c, Rng& rng, float amount) {
    const auto v = [&](float x) { return std::clamp(x + rng.Range(-amount, amount), 0.0f, 1.0f); };
    return {v(c.r), v(c.g), v(c.b), c.a};
}

// Overwrites the shapes' own texture coordinates with the white patch, since they would otherwise
// pick up pieces of the atlas. Anything that must follow these shapes in the target has to wait
// until the Plain goes out of scope.
Plain::~Plain() {
    if (scratch_.empty()) return;
    const auto mesh = scratch_.Finish("plain");
    std::fill(mesh->uvs.begin(), mesh->uvs.end(), PlainUv());
    target_.Append(*mesh);
}

void PictureQuad(MeshBuilder& b, Vec3 bottomLeft, Vec3 topLeft, Vec3 topRight, Vec3 bottomRight, const AtlasRect& uv) {
    b.Quad(bottomLeft, topLeft, topRight, bottomRight, uv.min, {uv.min.x, uv.max.y}, uv.max, {uv.max.x, uv.min.y});
}

// The origin is the bottom-left corner as the viewer sees it. Outward and up must be perpendicular
// unit vectors, or width and height lose their scale.
void FaceQuad(MeshBuilder& b, Vec3 origin, Vec3 outward, Vec3 up, float width, float height, const AtlasRect& uv) {
    // A person facing the wall looks along −outward; in the left-handed frame their right
    // is outward × up.
    const Vec3 right = glm::cross(outward, up) * width;
    const Vec3 rise = up * height;
    PictureQuad(b, origin, origin + rise, origin + rise + right, origin + right, uv);
}

void WallPicture(MeshBuilder& b, Vec3 lo, Vec3 hi, Face side, float y0, float y1, const AtlasRect& uv) {
    const Vec3 up{0, 1, 0};
    switch (side) {
        case kFront: FaceQuad(b, {hi.x, y0, hi.z}, {0, 0, 1}, up, hi.x - lo.x, y1 - y0, uv); break;
        case kRight: FaceQuad(b, {hi.x, y0, lo.z}, {1, 0, 0}, up, hi.z - lo.z, y1 - y0, uv); break;
        case kBack: FaceQuad(b, {lo.x, y0, lo.z}, {0, 0, -1}, up, hi.x - lo.x, y1 - y0, uv); break;
        case kLeft: FaceQuad(b, {lo.x, y0, hi.z}, {-1, 0, 0}, up, hi.z - lo.z, y1 - y0, uv); break;
        default: break;
    }
}

// Front and back list their corners in the same order, so the winding depends on the normal given
// to QuadFacing.
void BoxFaces(MeshBuilder& b, Vec3 lo, Vec3 hi, unsigned faces) {
    if (faces & kFront) b.QuadFacing({lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 0, 1});
    if (faces & kBack) b.QuadFacing({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 0, -1});
    if (faces & kRight) b.QuadFacing({hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0});
    if (faces & kLeft) b.QuadFacing({lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {-1, 0, 0});
    if (faces & kTop) b.QuadFacing({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {0, 1, 0});
    if (faces & kBottom) b.QuadFacing({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0});
}

// The second quad runs round the same corners in reverse, so it faces the other way.
void TwoSided(MeshBuilder& b, Vec3 a, Vec3 bCorner, Vec3 c, Vec3 d) {
    b.Quad(a, bCorner, c, d);
    b.Quad(a, d, c, bCorner);
}

// The underside is left out, so a raised block is open when seen from below.
void Block(MeshBuilder& b, Vec3 centre, Vec3 size) {
    const Vec3 h = size * 0.5f;
    BoxFaces(b, centre - h, centre + h, kSides | kTop);
}

// Profile points are (radius, height) and must run from bottom to top, or the surface faces
// inward. Fewer than two points draw nothing.
void Lathe(MeshBuilder& b, Vec3 base, std::initializer_list<Vec2> profile, int segments) {
    const std::vector<Vec2> p(profile);
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Vec2 lo = p[i], hi = p[i + 1];
        for (int k = 0; k < segments; ++k) {
            const float a0 = 2.0f * engine::kPi * static_cast<float>(k) / static_cast<float>(segments);
            const float a1 = 2.0f * engine::kPi * static_cast<float>(k + 1) / static_cast<float>(segments);
            const Vec3 d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
            const Vec3 q0 = base + d0 * lo.x + Vec3(0, lo.y, 0), q1 = base + d1 * lo.x + Vec3(0, lo.y, 0);
            const Vec3 q2 = base + d1 * hi.x + Vec3(0, hi.y, 0), q3 = base + d0 * hi.x + Vec3(0, hi.y, 0);
            // The profile step turned by a right angle: from (1, 0) to (0.5, 2) it gives 2 outward
            // and 0.5 up. A level step from radius 0 to 1 gives a floor facing down.
            const Vec3 outward = (d0 + d1) * 0.5f * (hi.y - lo.y) + Vec3(0, lo.x - hi.x, 0);
            if (hi.x <= 1e-5f) {
                // Closing at the top: one triangle per segment.
                if (glm::dot(glm::cross(q1 - q0, q3 - q0), outward) < 0) {
                    b.Triangle(q0, q3, q1);
                } else {
                    b.Triangle(q0, q1, q3);
                }
            } else if (lo.x <= 1e-5f) {
                // At the bottom tip q0 and q1 coincide, so the triangle uses q0, q2 and q3.
                if (glm::dot(glm::cross(q2 - q0, q3 - q0), outward) < 0) {
                    b.Triangle(q0, q3, q2);
                } else {
                    b.Triangle(q0, q2, q3);
                }
            } else {
                b.QuadFacing(q0, q1, q2, q3, outward);
            }
        }
    }
}

namespace {
// Tiles at about 0.3 m across and 0.35 m per row up the slope, as far as the grid goes.
AtlasRect RoofRect(float along, float slope) {
    const auto& cell = Layout(FacadeCell::Roof);
    // Whole tiles only: a 6 m roof with a 2.8 m slope takes 20 columns and 8 rows. Beyond the
    // grid's limit the tiles stretch.
    const int cols = std::clamp(static_cast<int>(std::lround(along / 0.3f)), 1, cell.columns);
    const int rows = std::clamp(static_cast<int>(std::lround(slope / 0.35f)), 1, cell.rows);
    return CellRect(FacadeCell::Roof, 0, cols, 0, rows);
}
}  // namespace

// The base is the centre of the eaves rectangle and the ridge runs along x. The builder's colour
// is left set to the roof's.
void TiledGable(MeshBuilder& b, Vec3 base, float along, float across, float rise, engine::Color roof, engine::Color gable,
                bool tiles) {
    const float ha = along * 0.5f, hc = across * 0.5f;
    // Rows follow the sloping length, not the height: across 8 and rise 3 give a 5 m slope and 14
    // rows.
    const AtlasRect uv = RoofRect(along, std::sqrt(hc * hc + rise * rise));
    const Vec3 ridgeW = base + Vec3(-ha, rise, 0), ridgeE = base + Vec3(ha, rise, 0);
    const Vec3 sw = base + Vec3(-ha, 0, -hc), se = base + Vec3(ha, 0, -hc);
    const Vec3 nw = base + Vec3(-ha, 0, hc), ne = base + Vec3(ha, 0, hc);
    // Each slope as the person below it sees it: eave at the bottom, ridge at the top.
    const AtlasRect slopes = tiles ? uv : AtlasRect{PlainUv(), PlainUv()};
    b.color = roof;
    PictureQuad(b, sw, ridgeW, ridgeE, se, slopes);   // south (−z) slope, seen from the south
    PictureQuad(b, ne, ridgeE, ridgeW, nw, slopes);   // north slope, seen from the north
    Plain plain(b);
    plain->color = gable;
    plain->Triangle(nw, ridgeW, sw);   // west gable end
    plain->Triangle(se, ridgeE, ne);   // east gable end
    plain->color = Shade(roof, 0.55f);
    plain->QuadFacing(sw, se, ne, nw, {0, -1, 0});   // underside of the eaves
    plain->color = Shade(roof, 0.8f);
    plain->Beam(ridgeW + Vec3(0, 0.04f, 0), ridgeE + Vec3(0, 0.04f, 0), 0.22f, 0.12f);   // ridge cap, 0.1 m proud
}

void TiledHip(MeshBuilder& b, Vec3 base, float along, float across, float rise, engine::Color roof) {
    const float ha = along * 0.5f, hc = across * 0.5f;
    // Drawing the ridge in by half the width gives all four slopes one pitch: 10 by 6 leaves a 4 m
    // ridge. A plan no longer than it is wide closes to a single point.
    const float ridgeHalf = std::max(0.0f, ha - hc);
    const Vec3 rw = base + Vec3(-ridgeHalf, rise, 0), re = base + Vec3(ridgeHalf, rise, 0);
    const Vec3 sw = base + Vec3(-ha, 0, -hc), se = base + Vec3(ha, 0, -hc);
    const Vec3 nw = base + Vec3(-ha, 0, hc), ne = base + Vec3(ha, 0, hc);
    const AtlasRect uv = RoofRect(along, std::sqrt(hc * hc + rise * rise));
    // The ridge's ends in the picture, so tile columns keep their width up the trapezoid.
    const float du = uv.max.x - uv.min.x;
    // For that 10 by 6 roof t is 0.2, so the top edge spans 0.3 to 0.7 of the picture, just where
    // the ridge lies above the eave.
    const float t = ridgeHalf / std::max(along, 1e-3f);
    const AtlasRect slope = uv;
    b.color = roof;
    const auto trapezoid = [&](Vec3 bl, Vec3 tl, Vec3 tr, Vec3 br) {
        b.Quad(bl, tl, tr, br, slope.min, {uv.min.x + du * (0.5f - t), uv.max.y}, {uv.min.x + du * (0.5f + t), uv.max.y},
               {uv.max.x, uv.min.y});
    };
    trapezoid(sw, rw, re, se);
    trapezoid(ne, re, rw, nw);
    // The hip ends: triangles whose tip is the ridge's end.
    const float hu = du * std::min(1.0f, across / std::max(along, 1e-3f)) * 0.5f;
    const float mid = (uv.min.x + uv.max.x) * 0.5f;
    // The tip is passed twice to fold the quad into a triangle, with its picture centred on mid.
    const auto hip = [&](Vec3 bl, Vec3 tip, Vec3 br) {
        b.Quad(bl, tip, tip, br, {mid - hu, uv.min.y}, {mid, uv.max.y}, {mid, uv.max.y}, {mid + hu, uv.min.y});
    };
    hip(nw, rw, sw);
    hip(se, re, ne);
    Plain plain(b);
    plain->color = Shade(roof, 0.55f);
    plain->QuadFacing(sw, se, ne, nw, {0, -1, 0});
}

// The 0.012 depth starts at z = −0.005, so the disc straddles the z = 0 plane and its front stands
// 0.007 proud.
void MakeLensDisc(MeshBuilder& b) {
    Plain plain(b);
    plain->color = engine::Color::White();
    plain->Cylinder({0, 0, -0.005f}, {0, 0, 1}, 0.12f, 0.012f, 12);
}

}  // namespace world::props
