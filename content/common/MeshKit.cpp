/*
 * Collects vertices and indices for one mesh in arrays that grow side by side, then moves them out
 * in Finish. Callers give corners in local coordinates; the current transform is applied as each
 * vertex is stored, so changing it later affects new geometry only. Boxes, beams, roofs and
 * frustum caps all end in Quad or Triangle, which give each face its own vertices and one normal.
 * Frustum sides, spheres and appended meshes store their vertices directly and bring their own
 * normals.
 */
#include "content/common/MeshKit.h"

#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

using engine::Vec2;
using engine::Vec3;

namespace world {

engine::Mat4 Translate(Vec3 t) { return glm::translate(engine::Mat4(1.0f), t); }
engine::Mat4 Scale(Vec3 s) { return glm::scale(engine::Mat4(1.0f), s); }
// glm turns counter-clockwise about the axis in a right-handed sense; in our left-handed
// frame the same matrix about +y turns +z toward +x for a positive angle.
engine::Mat4 RotateY(float degrees) { return glm::rotate(engine::Mat4(1.0f), degrees * engine::kDegToRad, Vec3(0, 1, 0)); }
// A positive angle turns +y toward +z here, and +x toward +y in RotateZ.
engine::Mat4 RotateX(float degrees) { return glm::rotate(engine::Mat4(1.0f), degrees * engine::kDegToRad, Vec3(1, 0, 0)); }
engine::Mat4 RotateZ(float degrees) { return glm::rotate(engine::Mat4(1.0f), degrees * engine::kDegToRad, Vec3(0, 0, 1)); }

// Multiplying m on the right makes it act on a point first and the enclosing transform second, so
// nested guards work like parent and child frames. Each guard puts back the matrix it found, so
// guards must end in reverse order of creation. The colour is not saved.
MeshBuilder::Guard::Guard(MeshBuilder& b, const engine::Mat4& m) : b_(b), saved_(b.transform_) {
    b_.transform_ = saved_ * m;
}
MeshBuilder::Guard::~Guard() { b_.transform_ = saved_; }

Vec3 MeshBuilder::Point(Vec3 p) const { return Vec3(transform_ * engine::Vec4(p, 1.0f)); }

// Normals need the inverse transpose to stay perpendicular to a surface that is scaled unevenly.
// Under a scale of (2, 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0) before normalising,
// leaning away from the stretched axis. A result too short to normalise falls back to straight up.
Vec3 MeshBuilder::Direction(Vec3 d) const {
    const engine::Mat3 normalMatrix = glm::transpose(glm::inverse(engine::Mat3(transform_)));
    const Vec3 n = normalMatrix * d;
    const float len = glm::length(n);
    return len > 1e-8f ? n / len : Vec3(0, 1, 0);
}

// Takes a position and normal that are already transformed. All four arrays must grow together,
// since one index addresses them all; the colour is read now, so setting it later leaves earlier
// vertices alone.
std::uint32_t MeshBuilder::Vertex(Vec3 p, Vec3 n, Vec2 uv) {
    positions_.push_back(p);
    normals_.push_back(n);
    uvs_.push_back(uv);
    colors_.push_back(color);
    return static_cast<std::uint32_t>(positions_.size() - 1);
}

// The normal comes from the transformed corners, so it agrees with the stored winding even when
// the transform mirrors.
void MeshBuilder::Triangle(Vec3 a, Vec3 b, Vec3 c) {
    const Vec3 pa = Point(a), pb = Point(b), pc = Point(c);
    Vec3 n = glm::cross(pb - pa, pc - pa);
    const float len = glm::length(n);
    if (len < 1e-10f) return;   // degenerate: nothing to see
    n /= len;
    const std::uint32_t i = Vertex(pa, n, {0, 0});
    Vertex(pb, n, {1, 0});
    Vertex(pc, n, {1, 1});
    indices_.insert(indices_.end(), {i, i + 1, i + 2});
}

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) { Quad(a, b, c, d, {0, 0}, {1, 0}, {1, 1}, {0, 1}); }

void MeshBuilder::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec2 ua, Vec2 ub, Vec2 uc, Vec2 ud) {
    const Vec3 pa = Point(a), pb = Point(b), pc = Point(c), pd = Point(d);
    Vec3 n = glm::cross(pb - pa, pc - pa);
    // When a, b and c lie on one line or two of them coincide, the other half of the quad supplies
    // the normal. Only if both halves have no area is the quad dropped. One normal serves all four
    // corners, so they should lie close to one plane.
    if (glm::length(n) < 1e-10f) n = glm::cross(pc - pa, pd - pa);
    const float len = glm::length(n);
    if (len < 1e-10f) return;
    n /= len;
    const std::uint32_t i = Vertex(pa, n, ua);
    Vertex(pb, n, ub);
    Vertex(pc, n, uc);
    Vertex(pd, n, ud);
    indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

// Works on untransformed coordinates, so moving or turning a part does not slide its texture. With
// uvMetres = 2, a corner 3 m along u gets 1.5. The divisor must not be zero; Box checks that
// before calling.
Vec2 MeshBuilder::PlanarUv(Vec3 local, Vec3 u, Vec3 v) const {
    return {glm::dot(local, u) / uvMetres, glm::dot(local, v) / uvMetres};
}

void MeshBuilder::QuadFacing(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward) {
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0) {
        // Swapping b and d reverses the winding while a stays first; the coordinates are swapped
        // along with them, so each corner keeps the one it would have had unflipped.
        Quad(a, d, c, b, {0, 0}, {0, 1}, {1, 1}, {1, 0});
    } else {
        Quad(a, b, c, d);
    }
}

void MeshBuilder::Box(Vec3 centre, Vec3 size) {
    const Vec3 h = size * 0.5f;
    // Each face: outward normal, its u and v axes (half extents) in the box's frame.
    const struct {
        Vec3 n, u, v;
    } faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const auto& f : faces) {
        // The products are per component, so each axis keeps only its own half extent. For size
        // (2, 4, 6) the +x face sits 1 from the centre, with u = (0, 0, 3) and v = (0, 2, 0).
        const Vec3 c = centre + f.n * h;
        const Vec3 u = f.u * h, v = f.v * h;
        Vec3 p[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
        Vec2 t[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        if (uvMetres > 0) {
            for (int k = 0; k < 4; ++k) t[k] = PlanarUv(p[k], f.u, f.v);
        }
        // The table's u and v do not always span a face the right way round: for +x, z cross y
        // gives −x, so corners 1 and 3 trade places together with their coordinates.
        if (glm::dot(glm::cross(p[1] - p[0], p[2] - p[0]), f.n) < 0) {
            std::swap(p[1], p[3]);
            std::swap(t[1], t[3]);
        }
        Quad(p[0], p[1], p[2], p[3], t[0], t[1], t[2], t[3]);
    }
}

void MeshBuilder::Beam(Vec3 from, Vec3 to, float width, float height) {
    const Vec3 along = to - from;
    const float length = glm::length(along);
    if (length < 1e-6f) return;
    const Vec3 z = along / length;
    Vec3 x = glm::cross(Vec3(0, 1, 0), z);
    // A vertical beam is parallel to the up vector and the cross product vanishes, so x is fixed
    // by hand. A beam going straight up then has its width along x and its height along −z.
    if (glm::length(x) < 1e-6f) x = Vec3(1, 0, 0);
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    engine::Mat4 m(1.0f);
    m[0] = engine::Vec4(x, 0);
    m[1] = engine::Vec4(y, 0);
    m[2] = engine::Vec4(z, 0);
    m[3] = engine::Vec4((from + to) * 0.5f, 1);
    // The columns hold the beam's axes and midpoint, so a box centred on the origin lands between
    // the two ends. The guard must stay alive until Box returns.
    auto guard = Transformed(m);
    Box({0, 0, 0}, {width, height, length});
}

void MeshBuilder::Frustum(Vec3 base, Vec3 axis, float r0, float r1, float length, int segments, bool capped) {
    if (segments < 3 || length <= 0) return;
    axis = glm::normalize(axis);
    // The helper vector must not be nearly parallel to the axis, or e1 could not be normalised; x
    // replaces y once the axis is close to vertical.
    Vec3 e1 = glm::cross(axis, std::abs(axis.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    e1 = glm::normalize(e1);
    const Vec3 e2 = glm::cross(axis, e1);
    const Vec3 top = base + axis * length;
    const auto ring = [&](int k) {
        const float a = 2.0f * engine::kPi * static_cast<float>(k) / static_cast<float>(segments);
        return e1 * std::cos(a) + e2 * std::sin(a);
    };
    // With r0 = 2, r1 = 1 and length = 2 the slope is 0.5, so normals tilt toward the far end; for
    // a cylinder it is 0 and they point straight out.
    const float slope = (r0 - r1) / length;   // the side normal leans toward the narrow end
    for (int k = 0; k < segments; ++k) {
        const Vec3 d0 = ring(k), d1 = ring(k + 1);
        const Vec3 a = base + d0 * r0, b = base + d1 * r0, c = top + d1 * r1, d = top + d0 * r1;
        // Neighbouring sides compute matching normals along their common edge, so the side shades
        // as round although its vertices are not shared.
        const Vec3 n0 = Direction(glm::normalize(d0 + axis * slope)), n1 = Direction(glm::normalize(d1 + axis * slope));
        const float u0 = static_cast<float>(k) / static_cast<float>(segments), u1 = static_cast<float>(k + 1) / static_cast<float>(segments);
        const std::uint32_t i = Vertex(Point(a), n0, {u0, 0});
        Vertex(Point(b), n1, {u1, 0});
        Vertex(Point(c), n1, {u1, 1});
        Vertex(Point(d), n0, {u0, 1});
        const Vec3 pa = Point(a), pb = Point(b), pc = Point(c);
        // The test uses transformed points, so a mirroring transform gets its indices reversed.
        // Subtracting Point(base) cancels the translation and leaves a direction.
        const bool outward = glm::dot(glm::cross(pb - pa, pc - pa), Point(d0 + d1 + base) - Point(base)) >= 0;
        if (outward) {
            indices_.insert(indices_.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        } else {
            indices_.insert(indices_.end(), {i, i + 2, i + 1, i, i + 3, i + 2});
        }
    }
    if (!capped) return;
    for (int end = 0; end < 2; ++end) {
        const Vec3 centre = end ? top : base;
        const float r = end ? r1 : r0;
        // The pointed end of a cone has no disc to close.
        if (r <= 0) continue;
        const Vec3 outward = end ? axis : -axis;
        for (int k = 0; k < segments; ++k) {
            const Vec3 a = centre, b = centre + ring(k) * r, c = centre + ring(k + 1) * r;
            if (glm::dot(glm::cross(b - a, c - a), outward) < 0) {
                Triangle(a, c, b);
            } else {
                Triangle(a, b, c);
            }
        }
    }
}

void MeshBuilder::Sphere(Vec3 centre, float radius, int segments, int rings) {
    if (segments < 3 || rings < 2) return;
    const std::uint32_t first = static_cast<std::uint32_t>(positions_.size());
    for (int r = 0; r <= rings; ++r) {
        const float phi = engine::kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The first column is repeated at s = segments so that u can reach 1 at the seam. With 12
        // segments and 8 rings this makes 13 × 9 = 117 vertices, which is why the stride below is
        // segments + 1.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2.0f * engine::kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 d{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            Vertex(Point(centre + d * radius), Direction(d),
                   {static_cast<float>(s) / static_cast<float>(segments), 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t i0 = first + r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // The midpoint of the cell's diagonal, seen from the centre, stands for the outward
            // direction of both triangles.
            const Vec3 mid = (positions_[i0] + positions_[i3]) * 0.5f - Point(centre);
            const auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
                const Vec3 n = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
                // On the top ring i0 and i1 coincide, so the first triangle of each cell there has
                // no area and is left out.
                if (glm::length(n) < 1e-12f) return;
                if (glm::dot(n, mid) < 0) std::swap(b, c);
                indices_.insert(indices_.end(), {a, b, c});
            };
            tri(i0, i1, i3);
            tri(i0, i3, i2);
        }
    }
}

void MeshBuilder::GableRoof(Vec3 base, float width, float depth, float height) {
    const float hw = width * 0.5f, hd = depth * 0.5f;
    const Vec3 ridgeFront = base + Vec3(0, height, -hd), ridgeBack = base + Vec3(0, height, hd);
    const Vec3 lf = base + Vec3(-hw, 0, -hd), lb = base + Vec3(-hw, 0, hd);
    const Vec3 rf = base + Vec3(hw, 0, -hd), rb = base + Vec3(hw, 0, hd);
    // The outward vector is perpendicular to the slope: for width 6 and height 2 the slope runs
    // along (3, 2) and (−2, 3) points away from it. No face closes the underside.
    QuadFacing(lf, ridgeFront, ridgeBack, lb, Vec3(-height, hw, 0));
    QuadFacing(rf, rb, ridgeBack, ridgeFront, Vec3(height, hw, 0));
    const auto gable = [&](Vec3 a, Vec3 b, Vec3 c, Vec3 outward) {
        if (glm::dot(glm::cross(b - a, c - a), outward) < 0) {
            Triangle(a, c, b);
        } else {
            Triangle(a, b, c);
        }
    };
    gable(lf, rf, ridgeFront, {0, 0, -1});
    gable(lb, rb, ridgeBack, {0, 0, 1});
}

void MeshBuilder::HipRoof(Vec3 base, float width, float depth, float height) {
    const float hw = width * 0.5f, hd = depth * 0.5f;
    const Vec3 apex = base + Vec3(0, height, 0);
    const Vec3 c[4] = {base + Vec3(-hw, 0, -hd), base + Vec3(hw, 0, -hd), base + Vec3(hw, 0, hd), base + Vec3(-hw, 0, hd)};
    for (int k = 0; k < 4; ++k) {
        const Vec3 a = c[k], b = c[(k + 1) % 4];
        // The small lift settles the case of height 0, where the faces lie flat and a purely
        // horizontal direction could not tell up from down.
        const Vec3 outward = (a + b) * 0.5f - base + Vec3(0, 0.01f, 0);
        if (glm::dot(glm::cross(b - a, apex - a), outward) < 0) {
            Triangle(a, apex, b);
        } else {
            Triangle(a, b, apex);
        }
    }
}

// Only the position in the index list is noted; vertices stay in the common arrays.
void MeshBuilder::BeginSubmesh() { submeshStarts_.push_back(static_cast<std::uint32_t>(indices_.size())); }

void MeshBuilder::Append(const engine::Mesh& other) {
    const auto first = static_cast<std::uint32_t>(positions_.size());
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions_.push_back(Point(other.positions[i]));
        normals_.push_back(i < other.normals.size() ? Direction(other.normals[i]) : Vec3(0, 1, 0));
        uvs_.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0, 0));
        colors_.push_back(i < other.colors.size() ? other.colors[i] : color);
    }
    // Indices shift past the vertices already held: with 100 stored, index 5 becomes 105.
    for (std::uint32_t index : other.indices) indices_.push_back(first + index);
}

std::unique_ptr<engine::Mesh> MeshBuilder::Finish(std::string name) {
    auto mesh = std::make_unique<engine::Mesh>(std::move(name));
    mesh->positions = std::move(positions_);
    mesh->normals = std::move(normals_);
    mesh->uvs = std::move(uvs_);
    mesh->colors = std::move(colors_);
    mesh->indices = std::move(indices_);
    if (!submeshStarts_.empty()) {
        // The first range starts at 0 without being marked. Two boxes with BeginSubmesh between
        // them give starts 0 and 36 and a total of 72, hence the ranges {0, 36} and {36, 36}. A
        // mark set before any face leaves an empty first range, which still counts as a submesh.
        std::vector<std::uint32_t> starts{0};
        starts.insert(starts.end(), submeshStarts_.begin(), submeshStarts_.end());
        const auto total = static_cast<std::uint32_t>(mesh->indices.size());
        for (std::size_t k = 0; k < starts.size(); ++k) {
            const std::uint32_t end = k + 1 < starts.size() ? starts[k + 1] : total;
            mesh->submeshes.push_back({starts[k], end - starts[k]});
        }
    }
    mesh->RecalculateBounds();
    // A moved-from vector has no promised content, so each is cleared before reuse. The transform
    // is reset as well, but color and uvMetres carry over to the next mesh. A guard still alive
    // here would put its saved transform back when it ends.
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    submeshStarts_.clear();
    transform_ = engine::Mat4(1.0f);
    return mesh;
}

}  // namespace world
