// Materials as files: data/resources/<path>.material, read through Resources ("material"
// loader, added when the program starts). JSON:
//
//   { "shader": "Lit",                    a shader by name (engine/render/Shader.h)
//     "renderQueue": 2000,                optional; absent: the shader's queue
//     "floats":   { "_Exposure": 1.2 },
//     "colors":   { "_Color": [r, g, b, a] },          0..1, alpha optional
//     "vectors":  { "_EmissionMapScaleOffset": [x, y, z, w] },
//     "textures": { "_MainTex": "Livery/Livery-0" } }  resource paths; null: none
//
// Every group is optional. Textures load through TextureAssets, so a missing picture shows
// the magenta checker (with its own error line) while the material itself loads.
#pragma once
#include <filesystem>
#include <memory>
#include <string_view>

namespace engine {

class Material;

class MaterialFile {
public:
    // Temporary file, then rename. False with one error line naming the file when a texture
    // of the material is not a resource (nothing could name it) or the file cannot be written.
    static bool Write(const std::filesystem::path& file, const Material& material);
    // The material, named after the file, or null with one error line naming the file when it
    // is not JSON, has an unknown key or shader, or a value of the wrong kind or length.
    static std::unique_ptr<Material> Read(const std::filesystem::path& file);
    // The same for the file's text in memory; `file` names the material and the messages.
    static std::unique_ptr<Material> Parse(std::string_view text, const std::filesystem::path& file);
};

}  // namespace engine
