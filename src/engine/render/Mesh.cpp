/*
 * Builds triangle meshes and works out their normals and bounds from the vertex lists. Each
 * primitive appends its vertices and indices, largely through AddFace or AddGrid. The grid shapes
 * then go through OrientTriangles to get the clockwise front face, and RecalculateBounds comes
 * last because it reads the finished positions. Builtin makes one shared copy of each primitive on
 * first request and registers it with Resources.
 */
#include "engine/render/Mesh.h"

#include "engine/render/GpuRelease.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine {

// The centre moves as a point; the extents are summed with absolute matrix terms, which gives the
// box around all eight turned corners without visiting them. Matrices are indexed column first, so
// m[0][row] is how far local x reaches along that world axis. A quarter turn about y takes extents
// (1, 2, 3) to (3, 2, 1).
Bounds TransformBounds(const Bounds& b, const Mat4& m) {
    Bounds out;
    out.center = Vec3(m * Vec4(b.center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        out.extents[row] = std::abs(m[0][row]) * b.extents.x + std::abs(m[1][row]) * b.extents.y +
                           std::abs(m[2][row]) * b.extents.z;
    }
    return out;
}

// A handle of 0 means there is nothing to release.
Mesh::~Mesh() {
    if (gpuVertexArray) GpuRelease::Queue(GpuRelease::Kind::VertexArray, gpuVertexArray);
    if (gpuVertexBuffer) GpuRelease::Queue(GpuRelease::Kind::Buffer, gpuVertexBuffer);
    if (gpuIndexBuffer) GpuRelease::Queue(GpuRelease::Kind::Buffer, gpuIndexBuffer);
}

// Sums over the triangles that share an index, so vertices doubled at one position keep separate
// normals and a hard edge stays hard. Triangles with an index past the positions are skipped, and
// one or two leftover indices are ignored.
void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vec3(0));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Unnormalised: its length is twice the triangle's area, which weights the mean.
        Vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vec3& n : normals) n = Normalized(n);
    Apply();
}

// An empty mesh gets default bounds, as there is no first position to start from. The version
// stays as it is.
void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds_ = {};
        return;
    }
    Vec3 lo = positions[0], hi = positions[0];
    for (const Vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

namespace {

// Adds a face seen from outside with its corners bottom-left, top-left, top-right,
// bottom-right (clockwise, the front-face order).
void AddFace(Mesh& m, Vec3 bl, Vec3 tl, Vec3 tr, Vec3 br, Vec3 normal) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    m.positions.insert(m.positions.end(), {bl, tl, tr, br});
    m.normals.insert(m.normals.end(), 4, normal);
    m.uvs.insert(m.uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    // For Quad, bl, tl and tr give cross((0, 2h, 0), (2h, 2h, 0)) = (0, 0, -4h * h), which points
    // along the given normal -z.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// For convex shapes built from grids: turns every triangle so its winding normal points
// the way `outward` says at the triangle's centre.
void OrientTriangles(Mesh& m, const std::function<Vec3(Vec3)>& outward) {
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3& a = m.positions[m.indices[i]];
        const Vec3& b = m.positions[m.indices[i + 1]];
        const Vec3& c = m.positions[m.indices[i + 2]];
        Vec3 n = glm::cross(b - a, c - a);
        // Swapping the last two corners reverses the cross product. A triangle without area gives
        // 0 and is left as it is.
        if (glm::dot(n, outward((a + b + c) / 3.0f)) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

// A grid of (cols + 1) x (rows + 1) vertices made by `at(u, v)` with u, v in 0..1.
void AddGrid(Mesh& m, int cols, int rows, const std::function<void(float, float, Vec3&, Vec3&)>& at) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    for (int r = 0; r <= rows; ++r) {
        // The last column is made as well as the first, so a shape that closes on itself has a
        // seam of doubled vertices, one with u = 0 and one with u = 1.
        for (int c = 0; c <= cols; ++c) {
            float u = static_cast<float>(c) / static_cast<float>(cols);
            float v = static_cast<float>(r) / static_cast<float>(rows);
            Vec3 p, n;
            at(u, v, p, n);
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.uvs.push_back({u, v});
        }
    }
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            // With 10 columns the stride is 11: the first cell has corners 0, 1, 11 and 12 and
            // gives triangles 0, 11, 12 and 0, 12, 1.
            std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
            std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i3, i0, i3, i1});
        }
    }
}

}  // namespace

std::unique_ptr<Mesh> Mesh::Cube(float size) {
    auto m = std::make_unique<Mesh>("Cube");
    const float h = size * 0.5f;
    // Each face: outward normal, and the "up" seen by someone looking at it from outside.
    const struct { Vec3 n, up; } faces[] = {
        {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
    };
    for (const auto& f : faces) {
        // Left-handed: right = up x forward, the viewer's forward being -n.
        Vec3 right = glm::cross(f.up, -f.n);
        // For n = (0, 0, -1) right comes out as (1, 0, 0), so that face's bottom-left corner is
        // (-h, -h, -h). Faces share no vertices, which keeps each normal flat: 24 vertices and 36
        // indices in all.
        Vec3 c = f.n * h, r = right * h, u = f.up * h;
        AddFace(*m, c - r - u, c - r + u, c + r + u, c + r - u, f.n);
    }
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Plane(float size, int segments) {
    auto m = std::make_unique<Mesh>("Plane");
    // At least one quad, since AddGrid divides by this count. The default 10 gives 121 vertices
    // and 200 triangles.
    segments = std::max(1, segments);
    AddGrid(*m, segments, segments, [&](float u, float v, Vec3& p, Vec3& n) {
        p = {(u - 0.5f) * size, 0, (v - 0.5f) * size};
        n = Axis::Up;
    });
    OrientTriangles(*m, [](Vec3) { return Axis::Up; });
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Sphere(float radius, int segments, int rings) {
    auto m = std::make_unique<Mesh>("Sphere");
    segments = std::max(3, segments);
    // With a single ring every vertex would sit on a pole; two add a row at the equator.
    rings = std::max(2, rings);
    AddGrid(*m, segments, rings, [&](float u, float v, Vec3& p, Vec3& n) {
        // Latitude runs from -90 to 90 degrees. Each pole is a whole row of vertices at one point,
        // so one triangle of each cell there has no area.
        float lat = (v - 0.5f) * kPi, lon = u * 2.0f * kPi;
        n = {std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon)};
        p = n * radius;
    });
    OrientTriangles(*m, [](Vec3 c) { return c; });
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    auto m = std::make_unique<Mesh>("Cylinder");
    segments = std::max(3, segments);
    const float h = height * 0.5f;
    AddGrid(*m, segments, 1, [&](float u, float v, Vec3& p, Vec3& n) {
        float a = u * 2.0f * kPi;
        n = {std::sin(a), 0, std::cos(a)};
        p = {n.x * radius, (v - 0.5f) * height, n.z * radius};
    });
    // The caps need rim vertices of their own, because their normals point along y and the side's
    // point outward.
    for (float side : {-1.0f, 1.0f}) {
        const auto centre = static_cast<std::uint32_t>(m->positions.size());
        m->positions.push_back({0, side * h, 0});
        m->normals.push_back({0, side, 0});
        m->uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = static_cast<float>(i) / static_cast<float>(segments) * 2.0f * kPi;
            m->positions.push_back({std::sin(a) * radius, side * h, std::cos(a) * radius});
            m->normals.push_back({0, side, 0});
            m->uvs.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
        }
        for (int i = 0; i < segments; ++i) {
            auto k = centre + 1 + static_cast<std::uint32_t>(i);
            m->indices.insert(m->indices.end(), {centre, k, k + 1});
        }
    }
    OrientTriangles(*m, [&](Vec3 c) {
        // Tells caps from the side by the triangle's centre: with h = 1 a cap's lies at y = 1 or
        // -1, a side triangle's at 1/3 or -1/3. The two stay apart while h is above 1.5e-4.
        if (std::abs(c.y) > h - 1e-4f) return Vec3(0, c.y, 0);
        return Vec3(c.x, 0, c.z);
    });
    m->RecalculateBounds();
    return m;
}

std::unique_ptr<Mesh> Mesh::Quad(float size) {
    auto m = std::make_unique<Mesh>("Quad");
    const float h = size * 0.5f;
    // Seen from -z, +x is to the right: the texture reads the right way round.
    AddFace(*m, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}, {0, 0, -1});
    m->RecalculateBounds();
    return m;
}

Mesh* Mesh::Builtin(std::string_view name) {
    // Owns the primitives, so the returned pointers stay valid when more are added. std::less<>
    // lets find take a string_view without building a string.
    static std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes;
    if (auto it = meshes.find(name); it != meshes.end()) return it->second.get();
    std::unique_ptr<Mesh> made;
    if (name == "Cube") made = Cube();
    else if (name == "Plane") made = Plane();
    else if (name == "Sphere") made = Sphere();
    else if (name == "Cylinder") made = Cylinder();
    else if (name == "Quad") made = Quad();
    if (!made) return nullptr;
    Mesh* raw = made.get();
    meshes.emplace(std::string(name), std::move(made));
    // Scene files name it {"asset": "Builtin/Cube"}.
    Resources::AddPermanent("Builtin/" + std::string(name), raw);
    return raw;
}

}  // namespace engine
