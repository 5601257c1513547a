// A small kit for building low-poly meshes in code: boxes, cylinders, cones, spheres, gable
// roofs and free quads, each in the current colour (vertex colours) and through the current
// transform, flat-shaded, collected into one engine::Mesh with optional submeshes.
//
//   world::MeshBuilder b;
//   b.color = engine::Color::Bytes(200, 40, 30);
//   b.Box({0, 1, 0}, {2.4f, 2, 10});                    // centre, size (m)
//   b.color = kGlass;
//   b.BeginSubmesh();                                    // drawn with a second material
//   b.Box({0, 1.8f, 0}, {2.45f, 0.8f, 9});
//   {
//       auto turned = b.Transformed(engine::Translate({1.2f, 0.5f, 3}) * engine::RotateY(90));
//       b.Cylinder({0, 0, 0}, {1, 0, 0}, 0.5f, 0.3f);   // a wheel, axis along x
//   }
//   std::unique_ptr<engine::Mesh> mesh = b.Finish("Bus");
//
// Faces wind clockwise seen from outside (the engine's front face) and carry their own
// normals. Texture coordinates: each face of a box or quad runs 0..1 unless `uvMetres` is
// set, then u and v are the face's own metres divided by it (for tiled textures).
#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
}

namespace world {

engine::Mat4 Translate(engine::Vec3 t);
engine::Mat4 Scale(engine::Vec3 s);
// Degrees about +y (a positive angle turns +z toward +x), and about +x, +z.
engine::Mat4 RotateY(float degrees);
engine::Mat4 RotateX(float degrees);
engine::Mat4 RotateZ(float degrees);

class MeshBuilder {
public:
    engine::Color color = engine::Color::White();
    float uvMetres = 0;   // 0: faces map 0..1; > 0: planar, one repeat per this many metres

    // Applies `m` (after the current transform) until the returned guard goes out of scope.
    class Guard {
    public:
        Guard(MeshBuilder& b, const engine::Mat4& m);
        ~Guard();
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        MeshBuilder& b_;
        engine::Mat4 saved_;
    };
    [[nodiscard]] Guard Transformed(const engine::Mat4& m) { return Guard(*this, m); }
    const engine::Mat4& transform() const { return transform_; }

    // A triangle and a quad, corners in order; the face's normal is cross(b − a, c − a).
    void Triangle(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c);
    void Quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d);
    // The same with given texture coordinates per corner.
    void Quad(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d,
              engine::Vec2 ua, engine::Vec2 ub, engine::Vec2 uc, engine::Vec2 ud);
    // A quad whose front faces toward `outward` (the corner order is flipped if needed).
    void QuadFacing(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec3 outward);

    // An axis-aligned box (in the current transform) by centre and full size.
    void Box(engine::Vec3 centre, engine::Vec3 size);
    // A box from `from` to `to` along its length, `width` across (x after aiming) and
    // `height` (y): beams, poles at an angle, kerbs along a curve.
    void Beam(engine::Vec3 from, engine::Vec3 to, float width, float height);
    // Round things along `axis` (unit) from `base`: radius r0 at the base, r1 at the far end.
    void Frustum(engine::Vec3 base, engine::Vec3 axis, float r0, float r1, float length, int segments = 12,
                 bool capped = true);
    void Cylinder(engine::Vec3 base, engine::Vec3 axis, float radius, float length, int segments = 12,
                  bool capped = true) {
        Frustum(base, axis, radius, radius, length, segments, capped);
    }
    void Sphere(engine::Vec3 centre, float radius, int segments = 12, int rings = 8);
    // A gable roof on a w × d footprint centred on `base` (its eaves at base.y), ridge along z
    // `height` above; ends closed.
    void GableRoof(engine::Vec3 base, float width, float depth, float height);
    // A four-sided pyramid roof (hip roof, dome stand-in) on a w × d footprint.
    void HipRoof(engine::Vec3 base, float width, float depth, float height);

    // Later faces go into a new submesh (drawn with the renderer's next material).
    void BeginSubmesh();
    // Adds another finished mesh through the current transform (its submeshes merged into
    // the current one), keeping its colours and uvs.
    void Append(const engine::Mesh& other);

    std::size_t vertexCount() const { return positions_.size(); }
    bool empty() const { return indices_.empty(); }

    // The mesh, bounds set; the builder is left empty.
    std::unique_ptr<engine::Mesh> Finish(std::string name);

private:
    std::uint32_t Vertex(engine::Vec3 p, engine::Vec3 n, engine::Vec2 uv);
    engine::Vec3 Point(engine::Vec3 p) const;
    engine::Vec3 Direction(engine::Vec3 d) const;
    engine::Vec2 PlanarUv(engine::Vec3 local, engine::Vec3 u, engine::Vec3 v) const;

    engine::Mat4 transform_{1.0f};
    std::vector<engine::Vec3> positions_, normals_;
    std::vector<engine::Vec2> uvs_;
    std::vector<engine::Color> colors_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> submeshStarts_;
};

}  // namespace world
