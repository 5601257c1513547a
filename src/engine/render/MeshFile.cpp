/*
 * Converts a Mesh to the bytes of a mesh file and back, checking list sizes and index ranges in
 * both directions. Write tests the lists, serialises them into one buffer and hands that to
 * ReplaceFile. Read checks the size on disk, loads the whole file and passes it to Parse, which
 * settles every count before it allocates a list. Writer and Reader work strictly in sequence, so
 * Write and Parse must handle the fields in the same order. A static initialiser registers Read
 * and the built-in meshes with Resources.
 */
#include "engine/render/MeshFile.h"

#include "engine/app/FileWrite.h"

#include "engine/app/Log.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Resources.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// Four characters with no terminating zero, so it must be copied and compared by length, not as a
// C string.
constexpr char kMagic[4] = {'L', 'M', 'S', 'H'};
// The magic and seven u32 fields: 4 + 7 * 4 = 32.
constexpr std::size_t kHeaderBytes = 32;
// Larger than any mesh the game makes by far; a bigger file is refused before it is read.
constexpr std::uintmax_t kMaxFileBytes = 512u * 1024u * 1024u;

// The value itself carries nothing; initialising it is what runs the two registrations.
const bool kLoaderAdded = [] {
    Resources::AddLoader("mesh", [](const std::filesystem::path& file) -> std::unique_ptr<Object> {
        return MeshFile::Read(file);
    });
    // Unlike the loader, which gives up ownership of a new mesh, this returns a plain pointer to a
    // shared one, or null for an unknown name.
    Resources::AddResolver("Builtin/", [](std::string_view name) -> Object* { return Mesh::Builtin(name); });
    return true;
}();

// Builds the file in memory; shifting instead of copying memory gives little-endian output on any
// host.
class Writer {
public:
    void U32(std::uint32_t v) {
        // Lowest byte first: 0x00000102 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    std::vector<std::uint8_t> bytes;
};

// Does no bounds checks: the caller must first prove that the bytes exist, as Parse does with its
// header and exact-length tests. It keeps a reference, so the byte list must outlive it.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& b) : bytes_(b) {}
    std::uint32_t U32() {
        std::uint32_t v = 0;
        // The cast comes before the shift because a byte would otherwise promote to signed int,
        // and a top byte of 0x80 or more would shift into the sign bit.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(bytes_[at_ + static_cast<std::size_t>(i)]) << (8 * i);
        at_ += 4;
        return v;
    }
    float F32() { return std::bit_cast<float>(U32()); }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// Why the lists of `m` cannot be written as a file, or empty.
std::string Disagreement(const Mesh& m) {
    const std::size_t v = m.positions.size();
    // The header holds these counts as u32; a larger one would lose its high bits.
    if (v > UINT32_MAX || m.indices.size() > UINT32_MAX) return "too many vertices or indices";
    if (!m.normals.empty() && m.normals.size() != v) return "normals do not match the positions";
    if (!m.uvs.empty() && m.uvs.size() != v) return "uvs do not match the positions";
    if (!m.colors.empty() && m.colors.size() != v) return "colours do not match the positions";
    if (m.indices.size() % 3 != 0) return "the index count is not a multiple of 3";
    // Without positions v is 0, so even index 0 is refused and the index list has to be empty.
    for (std::uint32_t i : m.indices) {
        if (i >= v) return "an index is past the last vertex";
    }
    for (const Mesh::SubMesh& s : m.submeshes) {
        // Added in 64 bits: in 32 bits, first index 4294967295 with count 2 would wrap to 1 and
        // pass.
        if (static_cast<std::uint64_t>(s.firstIndex) + s.indexCount > m.indices.size()) {
            return "a submesh runs past the last index";
        }
    }
    return {};
}

bool Finite(float f) { return std::isfinite(f); }

}  // namespace

bool MeshFile::Write(const std::filesystem::path& file, const Mesh& mesh) {
    // Tested before anything touches the disk, so a refused mesh leaves an existing file as it
    // was.
    if (std::string why = Disagreement(mesh); !why.empty()) {
        Log::Error("{}: cannot write mesh \"{}\": {}", file.string(), mesh.name(), why);
        return false;
    }
    Writer w;
    w.bytes.insert(w.bytes.end(), kMagic, kMagic + 4);
    w.U32(kVersion);
    w.U32(static_cast<std::uint32_t>(mesh.positions.size()));
    w.U32(static_cast<std::uint32_t>(mesh.normals.size()));
    w.U32(static_cast<std::uint32_t>(mesh.uvs.size()));
    w.U32(static_cast<std::uint32_t>(mesh.colors.size()));
    w.U32(static_cast<std::uint32_t>(mesh.indices.size()));
    w.U32(static_cast<std::uint32_t>(mesh.submeshes.size()));
    for (const Vec3& p : mesh.positions) { w.F32(p.x); w.F32(p.y); w.F32(p.z); }
    for (const Vec3& n : mesh.normals) { w.F32(n.x); w.F32(n.y); w.F32(n.z); }
    for (const Vec2& t : mesh.uvs) { w.F32(t.x); w.F32(t.y); }
    for (const Color& c : mesh.colors) { w.F32(c.r); w.F32(c.g); w.F32(c.b); w.F32(c.a); }
    for (std::uint32_t i : mesh.indices) w.U32(i);
    for (const Mesh::SubMesh& s : mesh.submeshes) { w.U32(s.firstIndex); w.U32(s.indexCount); }

    std::string reason;
    // A view into the writer's buffer, not a copy, so w must stay alive and unchanged until
    // ReplaceFile returns.
    const std::string_view bytes(reinterpret_cast<const char*>(w.bytes.data()), w.bytes.size());
    if (!ReplaceFile(file, bytes, reason)) {
        Log::Error("{}: cannot write the mesh file{}", file.string(), reason.empty() ? "" : ": " + reason);
        return false;
    }
    return true;
}

std::unique_ptr<Mesh> MeshFile::Read(const std::filesystem::path& file) {
    auto refuse = [&](const std::string& why) -> std::unique_ptr<Mesh> {
        Log::Error("{}: not a mesh file: {}", file.string(), why);
        return nullptr;
    };
    std::error_code ec;
    // The error_code form reports a missing file through ec instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return refuse("cannot be read (" + ec.message() + ")");
    if (size > kMaxFileBytes) return refuse("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    {
        std::ifstream in(file, std::ios::binary);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A failed open and a read that ends early, as when the file shrank after its size was
        // taken, both leave the stream in a failed state.
        if (!in) return refuse("cannot be read");
    }
    return Parse(bytes, file);
}

std::unique_ptr<Mesh> MeshFile::Parse(const std::vector<std::uint8_t>& bytes, const std::filesystem::path& file) {
    auto refuse = [&](const std::string& why) -> std::unique_ptr<Mesh> {
        Log::Error("{}: not a mesh file: {}", file.string(), why);
        return nullptr;
    };
    // Repeated here because callers may pass bytes that never went through Read.
    if (bytes.size() > kMaxFileBytes) return refuse("larger than " + std::to_string(kMaxFileBytes) + " bytes");
    // Has to come before the magic test and the header reads, which assume 32 bytes are present.
    if (bytes.size() < kHeaderBytes) return refuse("shorter than its 32-byte header");
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) return refuse("it does not start with \"LMSH\"");
    Reader r(bytes);
    r.U32();  // the magic
    const std::uint32_t version = r.U32();
    if (version != kVersion) return refuse("version " + std::to_string(version) + ", this build reads 1");
    // Declarators are evaluated left to right, so these reads follow the header order. The counts
    // are widened to 64 bits for the length sum below.
    const std::uint64_t vertices = r.U32(), normals = r.U32(), uvs = r.U32(), colors = r.U32();
    const std::uint64_t indices = r.U32(), submeshes = r.U32();
    if (normals != 0 && normals != vertices) return refuse("normal count differs from the vertex count");
    if (uvs != 0 && uvs != vertices) return refuse("uv count differs from the vertex count");
    if (colors != 0 && colors != vertices) return refuse("colour count differs from the vertex count");
    if (indices % 3 != 0) return refuse("the index count is not a multiple of 3");
    // Each count is below 2^32, so the sum cannot overflow 64 bits.
    const std::uint64_t expected =
        kHeaderBytes + 4 * (vertices * 3 + normals * 3 + uvs * 2 + colors * 4 + indices + submeshes * 2);
    // After this equality each later read stays inside the buffer, and the resizes are bounded by
    // the real file size. Three bare positions and three indices give 32 + 4 * (9 + 3) = 80 bytes.
    if (bytes.size() != expected) {
        return refuse(fmt::format("{} bytes where its counts say {}", bytes.size(), expected));
    }

    // Only the stem becomes the name: "cars/body.mesh" gives "body".
    auto mesh = std::make_unique<Mesh>(file.stem().string());
    bool finite = true;
    auto vec3 = [&] {
        // Braces fix the evaluation order as x, y, z; parentheses would leave it unspecified and
        // could swap components.
        Vec3 v{r.F32(), r.F32(), r.F32()};
        finite = finite && Finite(v.x) && Finite(v.y) && Finite(v.z);
        return v;
    };
    mesh->positions.resize(vertices);
    for (Vec3& p : mesh->positions) p = vec3();
    mesh->normals.resize(normals);
    for (Vec3& n : mesh->normals) n = vec3();
    mesh->uvs.resize(uvs);
    for (Vec2& t : mesh->uvs) {
        t.x = r.F32();
        t.y = r.F32();
        finite = finite && Finite(t.x) && Finite(t.y);
    }
    mesh->colors.resize(colors);
    for (Color& c : mesh->colors) {
        c = {r.F32(), r.F32(), r.F32(), r.F32()};
        finite = finite && Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a);
    }
    // One test covers all the float lists; reading on past a bad value is harmless because the
    // length is already settled.
    if (!finite) return refuse("a value is not a finite number");
    mesh->indices.resize(indices);
    for (std::uint32_t& i : mesh->indices) {
        i = r.U32();
        if (i >= vertices) return refuse("index " + std::to_string(i) + " is past the last vertex");
    }
    mesh->submeshes.resize(submeshes);
    for (Mesh::SubMesh& s : mesh->submeshes) {
        s.firstIndex = r.U32();
        s.indexCount = r.U32();
        // A run may be empty or end exactly at the last index; the sum is 64-bit so that it cannot
        // wrap.
        if (static_cast<std::uint64_t>(s.firstIndex) + s.indexCount > indices) {
            return refuse("a submesh runs past the last index");
        }
    }
    // Normals stay as read: a file without them yields a mesh without them.
    mesh->RecalculateBounds();
    mesh->Apply();
    return mesh;
}

}  // namespace engine
