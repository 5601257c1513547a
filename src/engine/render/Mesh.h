// Triangles to draw: vertex positions (metres, the owner's local frame), normals, texture
// coordinates, vertex colours and 32-bit indices, three per triangle. Front faces wind
// clockwise seen from outside, and the outward normal is cross(b - a, c - a) in the
// left-handed world frame.
//
// Change the lists, then call Apply() (or the Recalculate helpers) so the GPU copy follows.
#pragma once
#include "engine/math/Math.h"
#include "engine/math/Bounds.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The world-axis box around `b` after `m` (a local-to-world matrix).
Bounds TransformBounds(const Bounds& b, const Mat4& m);

class Mesh : public Object {
public:
    explicit Mesh(std::string name = "mesh") : name_(std::move(name)) {}
    ~Mesh() override;

    const std::string& name() const { return name_; }

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;          // empty, or one per position
    std::vector<Vec2> uvs;              // empty, or one per position
    std::vector<Color> colors;          // empty (white), or one per position
    std::vector<std::uint32_t> indices;
    // Runs of `indices` drawn with their own material (a car body and its glass); empty: one
    // run over all of them.
    struct SubMesh {
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };
    std::vector<SubMesh> submeshes;

    // Smooth normals: each vertex gets the area-weighted mean of its triangles' normals.
    void RecalculateNormals();
    void RecalculateBounds();
    // Marks the lists changed (the renderer uploads them again).
    void Apply() { ++version_; }

    const Bounds& bounds() const { return bounds_; }   // local frame
    void setBounds(const Bounds& b) { bounds_ = b; }
    std::size_t triangleCount() const { return indices.size() / 3; }
    std::uint32_t version() const { return version_; }

    // Primitives, centred on the origin, normals and bounds set.
    static std::unique_ptr<Mesh> Cube(float size = 1.0f);
    // In the x-z plane facing +y, `size` metres square, `segments` quads per side.
    static std::unique_ptr<Mesh> Plane(float size = 10.0f, int segments = 10);
    static std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along y, `height` metres tall, capped.
    static std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
    // In the x-y plane facing -z (toward a camera looking down +z), `size` metres square.
    static std::unique_ptr<Mesh> Quad(float size = 1.0f);

    // Shared primitives held for the whole run: "Cube", "Plane", "Sphere", "Cylinder", "Quad"
    // (default sizes). Null for any other name. Resources knows them as "Builtin/<name>".
    static Mesh* Builtin(std::string_view name);

    // GPU copy, renderer only.
    mutable unsigned gpuVertexArray = 0, gpuVertexBuffer = 0, gpuIndexBuffer = 0;
    mutable std::uint32_t gpuVersion = 0;

private:
    std::string name_;
    Bounds bounds_;
    std::uint32_t version_ = 1;
};

}  // namespace engine
