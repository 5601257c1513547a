/*
 * Turns freshly made objects into files under dir_ and, for textures, meshes and materials, into
 * registered resources whose pointers later steps can use. Prepare maps a resource path to a file
 * path, and the callers add the extension, so the registry key stays without one. Templates go
 * another way: they are written from live objects, which are then destroyed, and loaded back from
 * disk. Failures gather in ok_, which the writing methods here can clear but not set again.
 */
#include "content/common/Assets.h"

#include "engine/app/FileWrite.h"
#include "engine/app/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"

#include <stb_image_write.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace world {

// Encodes into memory before touching the disk, so a failed encoding never reaches ReplaceFile.
// Rows must be packed without padding: 1024 RGBA pixels take 4096 bytes.
bool WritePng(const fs::path& file, int width, int height, int channels, const std::uint8_t* topDownPixels) {
    std::string bytes;
    // The lambda captures nothing, so it converts to the plain function pointer stb expects; the
    // string arrives through context.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    std::string reason;
    if (!stbi_write_png_to_func(append, &bytes, width, height, channels, topDownPixels, width * channels)) {
        reason = "the picture could not be encoded";
    } else if (engine::ReplaceFile(file, bytes, reason)) {
        return true;
    }
    engine::Log::Error("{}: cannot write the picture{}{}", file.string(), reason.empty() ? "" : ": ", reason);
    return false;
}

Assets::Assets(fs::path resources) : dir_(std::move(resources)) {}

fs::path Assets::Prepare(const std::string& relative) {
    fs::path file = dir_ / relative;
    std::error_code ec;
    // With an error code this does not throw; a folder that could not be made shows up as the
    // failed write that follows.
    fs::create_directories(file.parent_path(), ec);
    return file;
}

engine::Texture* Assets::Texture(const std::string& path, std::unique_ptr<engine::Texture> t) {
    t->wrap = engine::TextureWrap::Repeat;
    // PNG rows run top to bottom, Texture's bottom to top.
    const int w = t->width(), h = t->height();
    std::vector<std::uint8_t> flipped(t->pixels().size());
    const auto row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // Row y comes from row h - 1 - y: with four rows, output row 0 is texture row 3.
        std::copy_n(&t->pixels()[static_cast<std::size_t>(h - 1 - y) * row], row, &flipped[static_cast<std::size_t>(y) * row]);
    }
    // The write stands left of && so it still runs after an earlier failure. It must also come
    // before the move into the registry.
    ok_ = WritePng(Prepare(path + ".png"), w, h, 4, flipped.data()) && ok_;
    return static_cast<engine::Texture*>(&engine::Resources::Register(path, std::move(t)));
}

engine::Mesh* Assets::Mesh(const std::string& path, std::unique_ptr<engine::Mesh> m) {
    ok_ = engine::MeshFile::Write(Prepare(path + ".mesh"), *m) && ok_;
    return static_cast<engine::Mesh*>(&engine::Resources::Register(path, std::move(m)));
}

engine::Mesh* Assets::SharedMesh(const std::string& path, const std::function<std::unique_ptr<engine::Mesh>()>& make) {
    // make is not called when the mesh loads; a path that exists but loads as null falls through
    // to making it.
    if (engine::Resources::Exists(path))
        if (auto* written = engine::Resources::Load<engine::Mesh>(path)) return written;
    return Mesh(path, make());
}

engine::Material* Assets::Material(const std::string& path, const char* shader, engine::Color color,
                                   engine::Texture* texture) {
    // The material is named after the last part of its path: "Materials/VertexLit" gives
    // "VertexLit".
    auto m = std::make_unique<engine::Material>(engine::Shader::Find(shader), fs::path(path).filename().string());
    m->setColor(color);
    if (texture) m->setMainTexture(texture);
    return Save(path, std::move(m));
}

engine::Material* Assets::Save(const std::string& path, std::unique_ptr<engine::Material> m) {
    ok_ = engine::MaterialFile::Write(Prepare(path + ".material"), *m) && ok_;
    return static_cast<engine::Material*>(&engine::Resources::Register(path, std::move(m)));
}

engine::GameObject* Assets::Template(const std::string& path, engine::GameObject& root) {
    const fs::path file = Prepare(path + ".json");
    const bool written = engine::SceneWriter::Write(file, {&root});
    // Runs whether or not the write succeeded, so the caller must not use root afterwards.
    engine::DestroyNow(&root);
    if (!written) {
        ok_ = false;
        return nullptr;
    }
    engine::GameObject* back = engine::Resources::LoadTemplate(path);
    if (!back) ok_ = false;
    return back;
}

engine::Material* Assets::VertexLit() {
    if (!vertexLit_) vertexLit_ = Material("Materials/VertexLit", "Lit", engine::Color::White());
    return vertexLit_;
}

}  // namespace world
