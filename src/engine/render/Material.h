// How a surface looks: a shader and named properties ("_Color", "_MainTex", "_EmissionColor",
// "_EmissionMap", "_EmissionMapScaleOffset", "_Exposure", "_Density" …). A property the
// material does not set reads the shader's default. Materials are assets: one object shared
// by every renderer that names it (Resources can hold it by path); a renderer that changes
// its own copy asks MeshRenderer::material(), which copies the shared one.
#pragma once
#include "engine/math/Math.h"
#include "engine/render/Shader.h"
#include "engine/scene/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

class Material : public Object {
public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    // Queues from here on are blended and drawn back to front.
    static constexpr int kFirstTransparentQueue = 2500;

    // Null shader: "Lit".
    explicit Material(Shader* shader = nullptr, std::string name = "material");
    explicit Material(std::string_view shaderName, std::string name = "material");
    // An instance: same shader, properties and queue, its own identity.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Shader* shader() const { return shader_; }
    void setShader(Shader* shader);

    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    void SetVector(std::string_view name, Vec4 value);
    void SetTexture(std::string_view name, Texture* texture);
    float GetFloat(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    Texture* GetTexture(std::string_view name) const;   // null: the shader's default (white)
    // Set on this material, or read by its shader.
    bool HasProperty(std::string_view name) const;

    // The common ones.
    Color color() const { return GetColor("_Color"); }
    void setColor(Color c) { SetColor("_Color", c); }
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(Texture* t) { SetTexture("_MainTex", t); }

    // Draw order: lower first. -1 (the default) takes the shader's queue.
    int renderQueue() const;
    void setRenderQueue(int queue) { queue_ = queue; }
    // The queue set on this material; -1 when it takes the shader's.
    int ownRenderQueue() const { return queue_; }
    // Blended by alpha, drawn after opaque surfaces and sorted back to front.
    bool isTransparent() const;

    // Every value set on the material (the renderer reads them through the shader's list).
    struct Value {
        std::string name;
        Vec4 value{0};
        Texture* texture = nullptr;
        bool isTexture = false;
        ShaderPropertyKind kind = ShaderPropertyKind::Float;   // how it was set (material files)
    };
    const std::vector<Value>& values() const { return values_; }
    const Value* Find(std::string_view name) const;

    // Shown where a renderer's material is missing (an asset that failed to load): plain
    // magenta, unlit, so the gap is obvious on screen. Lives for the whole run.
    static Material* Error();

private:
    Value& Slot(std::string_view name, ShaderPropertyKind kind);

    std::string name_;
    Shader* shader_ = nullptr;
    int queue_ = -1;
    std::vector<Value> values_;
};

}  // namespace engine
