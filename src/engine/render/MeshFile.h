// Meshes as files: data/resources/<path>.mesh, read through Resources ("mesh" loader, added
// when the program starts). All numbers little-endian; offsets in bytes:
//
//   0   4  magic "LMSH"
//   4   4  u32 version (1)
//   8   4  u32 vertex count V
//   12  4  u32 normal count (0 or V)
//   16  4  u32 uv count (0 or V)
//   20  4  u32 colour count (0 or V)
//   24  4  u32 index count I (a multiple of 3)
//   28  4  u32 submesh count S
//   32     positions   V x 3 f32 (metres, the mesh's local frame)
//          normals     x 3 f32
//          uvs         x 2 f32
//          colours     x 4 f32 (r, g, b, a 0..1)
//          indices     I x u32 (each < V)
//          submeshes   S x (u32 first index, u32 index count), inside the I indices
//
// The file is exactly that long. Bounds are recomputed from the positions on reading.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

class Mesh;

class MeshFile {
public:
    static constexpr unsigned kVersion = 1;

    // Temporary file, then rename. False with one error line naming the file when the mesh's
    // lists disagree (a file that Read would refuse is never written) or the file cannot be
    // written.
    static bool Write(const std::filesystem::path& file, const Mesh& mesh);
    // The mesh, named after the file, or null with one error line naming the file when it is
    // missing, truncated, too long, of another version, or its counts or indices disagree.
    static std::unique_ptr<Mesh> Read(const std::filesystem::path& file);
    // The same for the file's bytes in memory; `file` names the mesh and the messages.
    static std::unique_ptr<Mesh> Parse(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& file);
};

}  // namespace engine
