// Writes what the world builder makes into the data folder and registers it by resource
// path, so later steps of the same build (and the scene writer) refer to it by that path:
//
//   Assets assets(staging / "resources");
//   engine::Texture* grass = assets.Texture("Textures/Grass", MakeGrass());
//   engine::Mesh* hull = assets.Mesh("Meshes/Bus/Body", builder.Finish("Body"));
//   engine::Material* paint = assets.Material("Materials/Bus", "Lit", Color::White(), grass);
//   engine::GameObject* bus = assets.Template("Vehicles/CityBus", busRoot);   // file + read back
//
// Every write goes through a temporary file and a rename. A failed write is logged and
// remembered: ok() is false from then on, and the build stops before it renames the world in.
#pragma once
#include "engine/math/Math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace world {

// A PNG file of `width` × `height` pixels of `channels` bytes (3 RGB, 4 RGBA), rows from the
// top, written through a temporary file and a rename (its folder made when missing). False,
// with one error line naming the file, when it cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, int channels, const std::uint8_t* topDownPixels);

class Assets {
public:
    // `resources` is data/resources of the world being built. Resource paths are relative
    // to it; the engine's data folder must be its parent for Template to read files back.
    explicit Assets(std::filesystem::path resources);

    // A PNG (texture rows bottom to top, as engine::Texture holds them), wrap set to repeat.
    engine::Texture* Texture(const std::string& path, std::unique_ptr<engine::Texture> t);
    engine::Mesh* Mesh(const std::string& path, std::unique_ptr<engine::Mesh> m);
    // The mesh at `path` written once a build: the one written before when there is one, else
    // `make()`'s, written now (every later user of a shared part takes the same mesh).
    engine::Mesh* SharedMesh(const std::string& path, const std::function<std::unique_ptr<engine::Mesh>()>& make);
    // A material of a built-in shader ("Lit", "Unlit", "Terrain" …) with a colour and an
    // optional main texture.
    engine::Material* Material(const std::string& path, const char* shader, engine::Color color,
                               engine::Texture* texture = nullptr);
    engine::Material* Save(const std::string& path, std::unique_ptr<engine::Material> m);
    // Writes the hierarchy under `root` as the template `path`, destroys the live objects,
    // and returns the template read back from the file (what the game will load), or null.
    engine::GameObject* Template(const std::string& path, engine::GameObject& root);

    // The shared vertex-colour material ("Materials/VertexLit": Lit, white, no texture) that
    // most props and buildings draw with; made on first use.
    engine::Material* VertexLit();

    const std::filesystem::path& folder() const { return dir_; }
    bool ok() const { return ok_; }
    void fail() { ok_ = false; }

private:
    std::filesystem::path Prepare(const std::string& relative);

    std::filesystem::path dir_;
    bool ok_ = true;
    engine::Material* vertexLit_ = nullptr;
};


}  // namespace world
