/*
 * Stores a material's property values in a small list searched by name. Setters go through Slot,
 * which finds or adds the entry; getters use the entry if there is one and otherwise fall back to
 * the shader's default, or zero where the shader declares none. The effective queue follows the
 * same pattern and decides whether the material is blended.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

Material::Material(Shader* shader, std::string name) : name_(std::move(name)) { setShader(shader); }

// A null result from Find also ends up as "Lit", through setShader.
Material::Material(std::string_view shaderName, std::string name) : name_(std::move(name)) {
    setShader(Shader::Find(shaderName));
}

// Texture pointers are copied, not the textures, so both materials refer to the same ones.
Material::Material(const Material& other)
    : Object(), name_(other.name_ + " (instance)"), shader_(other.shader_), queue_(other.queue_),
      values_(other.values_) {}

void Material::setShader(Shader* shader) { shader_ = shader ? shader : Shader::Find("Lit"); }

const Material::Value* Material::Find(std::string_view name) const {
    for (const Value& v : values_) {
        if (v.name == name) return &v;
    }
    return nullptr;
}

// Keeps names unique by reusing an entry. The reference points into values_, so use it before
// another Slot call can grow the vector.
Material::Value& Material::Slot(std::string_view name, ShaderPropertyKind kind) {
    for (Value& v : values_) {
        if (v.name == name) {
            v.kind = kind;
            return v;
        }
    }
    Value v{std::string(name)};
    v.kind = kind;
    values_.push_back(std::move(v));
    return values_.back();
}

void Material::SetFloat(std::string_view name, float value) {
    Slot(name, ShaderPropertyKind::Float).value = Vec4(value, 0, 0, 0);
}
void Material::SetColor(std::string_view name, Color value) { Slot(name, ShaderPropertyKind::Color).value = value.vec(); }
void Material::SetVector(std::string_view name, Vec4 value) { Slot(name, ShaderPropertyKind::Vector).value = value; }
void Material::SetTexture(std::string_view name, Texture* texture) {
    Value& v = Slot(name, ShaderPropertyKind::Texture);
    v.texture = texture;
    v.isTexture = true;
}

Material* Material::Error() {
    static Material* error = [] {
        auto* m = new Material(Shader::Find("Unlit"), "error");   // never freed: drawn until exit
        m->setColor({1, 0, 1, 1});
        return m;
    }();
    return error;
}

namespace {
Vec4 DefaultOf(const Shader* shader, std::string_view name) {
    const ShaderProperty* p = shader ? shader->property(name) : nullptr;
    return p ? p->defaultValue : Vec4(0);
}
}  // namespace

float Material::GetFloat(std::string_view name) const {
    const Value* v = Find(name);
    return v ? v->value.x : DefaultOf(shader_, name).x;
}

Color Material::GetColor(std::string_view name) const {
    const Value* v = Find(name);
    Vec4 c = v ? v->value : DefaultOf(shader_, name);
    return {c.x, c.y, c.z, c.w};
}

Vec4 Material::GetVector(std::string_view name) const {
    const Value* v = Find(name);
    return v ? v->value : DefaultOf(shader_, name);
}

Texture* Material::GetTexture(std::string_view name) const {
    const Value* v = Find(name);
    // The texture can be destroyed while its pointer is still stored here, so it is checked on
    // each read.
    return v && Object::IsAlive(v->texture) ? v->texture : nullptr;
}

bool Material::HasProperty(std::string_view name) const {
    return Find(name) || (shader_ && shader_->property(name));
}

int Material::renderQueue() const {
    if (queue_ >= 0) return queue_;
    return shader_ ? shader_->renderQueue() : kOpaqueQueue;
}

// A queue set on the material counts too: 3000 makes it transparent even if its shader's queue is
// 2000.
bool Material::isTransparent() const { return renderQueue() >= kFirstTransparentQueue; }

}  // namespace engine
