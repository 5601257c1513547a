/*
 * Saves a material as a JSON object and builds a material back from such text. Write collects the
 * values into one group per property kind and replaces the file only once the whole document is
 * built. Read loads the bytes and hands them to Parse, which first checks every key into a list of
 * entries and then applies that list to a new material. Failures are logged with the file's path
 * and reported as false or null. The two directions must agree on group names, value shapes and
 * defaults.
 */
#include "engine/render/MaterialFile.h"

#include "engine/app/FileWrite.h"

#include "engine/app/JsonInput.h"
#include "engine/app/Log.h"
#include "engine/app/Paths.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAssets.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace engine {
namespace {

using Json = nlohmann::json;

// The constant exists for its initializer, which registers the loader during static
// initialization, before any code here is called.
const bool kLoaderAdded = [] {
    Resources::AddLoader("material", [](const std::filesystem::path& file) -> std::unique_ptr<Object> {
        return MaterialFile::Read(file);
    });
    return true;
}();

// Without Shader::Find's own error line: the file's line says it all.
Shader* KnownShader(const std::string& name) {
    for (Shader* s : Shader::All()) {
        if (s->name() == name) return s;
    }
    // Null makes Parse refuse the file instead of falling back to another shader.
    return nullptr;
}

Json Numbers(Vec4 v, int count) {
    Json out = Json::array();
    for (int i = 0; i < count; ++i) out.push_back(v[i]);
    return out;
}

// `value` as `count` finite numbers (colours may leave alpha out: `minCount` 3).
bool ReadNumbers(const Json& value, std::size_t minCount, std::size_t maxCount, Vec4& out, Vec4 fill) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) return false;
    // Components the array leaves out keep their fill: [1, 0.5, 0] with fill (0, 0, 0, 1) reads as
    // (1, 0.5, 0, 1). After a false return `out` may be partly overwritten, so callers must drop
    // it.
    out = fill;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) return false;
        const float f = value[i].get<float>();
        if (!std::isfinite(f)) return false;
        out[static_cast<int>(i)] = f;
    }
    return true;
}

}  // namespace

bool MaterialFile::Write(const std::filesystem::path& file, const Material& material) {
    // The shader is written even when the material has none, because Parse refuses a file without
    // one.
    Json doc{{"shader", material.shader() ? material.shader()->name() : "Lit"}};
    // A queue of -1 means the shader's own and is left out: Parse starts from -1 and would refuse
    // a negative number.
    if (material.ownRenderQueue() >= 0) doc["renderQueue"] = material.ownRenderQueue();
    Json floats = Json::object(), colors = Json::object(), vectors = Json::object(), textures = Json::object();
    for (const Material::Value& v : material.values()) {
        if (v.isTexture) {
            // The alive check comes before PathOf and name() touch the texture. A null or
            // destroyed one is stored as JSON null, which reads back as a property set to no
            // texture.
            if (!v.texture || !Object::IsAlive(v.texture)) {
                textures[v.name] = nullptr;
                continue;
            }
            std::string path = Resources::PathOf(v.texture);
            // Only a path can be stored, so a texture without one fails the whole save. Nothing
            // has been written yet, so an existing file stays as it was.
            if (path.empty()) {
                Log::Error("{}: cannot write material \"{}\": its texture {} \"{}\" is not a resource", file.string(),
                           material.name(), v.name, v.texture->name());
                return false;
            }
            textures[v.name] = path;
            continue;
        }
        switch (v.kind) {
        case ShaderPropertyKind::Float: floats[v.name] = v.value.x; break;
        case ShaderPropertyKind::Color: colors[v.name] = Numbers(v.value, 4); break;
        default: vectors[v.name] = Numbers(v.value, 4); break;
        }
    }
    // Empty groups are omitted; Parse takes a missing group as no properties of that kind.
    if (!floats.empty()) doc["floats"] = std::move(floats);
    if (!colors.empty()) doc["colors"] = std::move(colors);
    if (!vectors.empty()) doc["vectors"] = std::move(vectors);
    if (!textures.empty()) doc["textures"] = std::move(textures);

    std::string reason;
    if (!ReplaceFile(file, doc.dump(2) + '\n', reason)) {
        Log::Error("{}: cannot write the material file{}", file.string(), reason.empty() ? "" : ": " + reason);
        return false;
    }
    return true;
}

std::unique_ptr<Material> MaterialFile::Read(const std::filesystem::path& file) {
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("{}: not a material file: cannot be read", file.string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file);
}

std::unique_ptr<Material> MaterialFile::Parse(std::string_view text, const std::filesystem::path& file) {
    auto refuse = [&](const std::string& why) -> std::unique_ptr<Material> {
        Log::Error("{}: not a material file: {}", file.string(), why);
        return nullptr;
    };
    Json doc;
    std::string why;
    if (!JsonInput::Parse(text, doc, why)) return refuse("not valid JSON: " + why);
    if (!doc.is_object()) return refuse("expected a JSON object");

    // Everything is checked before the material is made, so a refused file builds nothing.
    Shader* shader = nullptr;
    int queue = -1;
    // One checked property waiting to be applied. Textures stay as paths here, so none is loaded
    // for a file that a later key gets refused.
    struct Entry {
        std::string name;
        ShaderPropertyKind kind;
        Vec4 value{0};
        std::string texture;   // resource path; empty: none
    };
    std::vector<Entry> entries;
    for (auto& [key, value] : doc.items()) {
        if (key == "shader") {
            if (!value.is_string()) return refuse("\"shader\" must be a shader name");
            shader = KnownShader(value.get<std::string>());
            if (!shader) return refuse("unknown shader \"" + Log::Excerpt(value.get<std::string>()) + "\"");
        } else if (key == "renderQueue") {
            // The range is tested as long long before the value is narrowed to int, so 5000000000
            // is refused rather than wrapped. 2500.0 is refused too, as it is not stored as an
            // integer.
            if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() > 100000) {
                return refuse("\"renderQueue\" must be a whole number from 0 to 100000");
            }
            queue = value.get<int>();
        } else if (key == "floats" || key == "colors" || key == "vectors" || key == "textures") {
            if (!value.is_object()) return refuse("\"" + key + "\" must map property names to values");
            for (auto& [name, v] : value.items()) {
                const std::string where = key + "." + Log::Excerpt(name);
                Entry e{name, ShaderPropertyKind::Float, Vec4(0), {}};
                if (key == "floats") {
                    // Finite as a float: 1e300 is a double the shader cannot take.
                    if (!v.is_number() || !std::isfinite(v.get<float>())) return refuse(where + " must be a finite number");
                    // A float travels in x alone, the component Write saves and SetFloat receives
                    // below.
                    e.value.x = v.get<float>();
                } else if (key == "colors") {
                    e.kind = ShaderPropertyKind::Color;
                    if (!ReadNumbers(v, 3, 4, e.value, Vec4(0, 0, 0, 1))) return refuse(where + " must be [r, g, b] or [r, g, b, a]");
                } else if (key == "vectors") {
                    e.kind = ShaderPropertyKind::Vector;
                    if (!ReadNumbers(v, 4, 4, e.value, Vec4(0))) return refuse(where + " must be [x, y, z, w]");
                } else {
                    e.kind = ShaderPropertyKind::Texture;
                    // Null leaves the path empty, and the entry is still added, so the property is
                    // set explicitly to no texture.
                    if (!v.is_null()) {
                        if (!v.is_string() || !Paths::IsSafeRelative(v.get<std::string>())) {
                            return refuse(where + " must be a plain resource path or null");
                        }
                        e.texture = v.get<std::string>();
                    }
                }
                entries.push_back(std::move(e));
            }
        } else {
            // Unknown keys are errors, so a misspelt group name cannot silently drop its
            // properties. A new key in Write needs a branch here as well.
            return refuse("unknown key \"" + Log::Excerpt(key) + "\"");
        }
    }
    // Tested after the loop because the shader key may come after other keys.
    if (!shader) return refuse("no \"shader\"");

    // The name is not stored in the file; it comes from the file name without its last extension,
    // so "brick.material" gives "brick". Renaming the file renames the material.
    auto material = std::make_unique<Material>(shader, file.stem().string());
    material->setRenderQueue(queue);
    for (const Entry& e : entries) {
        switch (e.kind) {
        case ShaderPropertyKind::Float: material->SetFloat(e.name, e.value.x); break;
        case ShaderPropertyKind::Color: material->SetColor(e.name, {e.value.x, e.value.y, e.value.z, e.value.w}); break;
        case ShaderPropertyKind::Vector: material->SetVector(e.name, e.value); break;
        case ShaderPropertyKind::Texture:
            material->SetTexture(e.name, e.texture.empty() ? nullptr : TextureAssets::Load(e.texture));
            break;
        }
    }
    return material;
}

}  // namespace engine
