// A GPU program by name, with the material properties it reads and their defaults.
//
// Built-in shaders:
//   "Lit"                diffuse: _Color x _MainTex x vertex colour, lit by the ambient, the
//                        sun and up to 8 point / spot lights (nearest first), plus emission
//                        _EmissionColor x _EmissionMap (at uv * _EmissionMapScaleOffset.xy +
//                        _EmissionMapScaleOffset.zw); fog
//   "Unlit"              _Color x _MainTex x vertex colour; fog
//   "Transparent"        "Lit" blended by alpha, drawn after the opaque queue, back to front
//   "Transparent/Unlit"  "Unlit" blended by alpha
//   "Sky"                vertical gradient _GroundColor .. _HorizonColor .. _SkyColor, times
//                        _Exposure; drawn behind everything by cameras that clear to the sky
//   "Clouds"             "Transparent/Unlit" shaded by clamp(3 − _Density, 0, 1): a cloud layer
//                        that darkens with the sky
//   "Line"               vertex colour x _Color, blended (line renderers)
//   "Terrain"            the splat shader of Terrain (engine/render/Terrain.h): _Splat0..3
//                        repeated every _SplatTile.x..w metres, blended by _Control's r, g, b,
//                        a, times _Color; heights and normals from _TerrainHeights; lit like
//                        "Lit" (no emission); fog
//
// Bodies are written once in the GLSL subset that GLSL ES 3.00 also accepts; the renderer
// prepends "#version 330 core" on desktop and "#version 300 es" with default precision on
// GLES.
#pragma once
#include "engine/math/Math.h"
#include "engine/scene/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class ShaderPropertyKind { Float, Color, Vector, Texture };

struct ShaderProperty {
    std::string name;              // uniform name, as materials name it ("_Color")
    ShaderPropertyKind kind = ShaderPropertyKind::Float;
    Vec4 defaultValue{0};          // float in x; colour as r, g, b, a
    bool defaultBlackTexture = false;   // unset textures read white unless this is set
};

enum class ShaderLighting { Lit, Unlit, Sky, Line };

class Shader : public Object {
public:
    Shader(std::string name, std::string vertexBody, std::string fragmentBody, ShaderLighting lighting,
           bool blended, int renderQueue, std::vector<ShaderProperty> properties);

    // A built-in or added shader by name; null with an error line for an unknown name.
    static Shader* Find(std::string_view name);
    // Adds a shader of the game's own (before the renderer starts: it compiles every shader
    // known at start-up). Replaces one of the same name.
    static Shader& Add(std::unique_ptr<Shader> shader);
    static std::vector<Shader*> All();

    const std::string& name() const { return name_; }
    const std::string& vertexBody() const { return vertex_; }
    const std::string& fragmentBody() const { return fragment_; }
    ShaderLighting lighting() const { return lighting_; }
    bool blended() const { return blended_; }       // alpha blending, no depth writes
    int renderQueue() const { return queue_; }
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* property(std::string_view name) const;

    // The text handed to the GL compiler: version line (and precision for GLES) + body.
    static std::string Source(const std::string& body, bool gles, bool fragment);

    // GPU program and uniform locations, renderer only.
    mutable unsigned gpuProgram = 0;
    mutable std::unordered_map<std::string, int> gpuUniforms;

private:
    std::string name_, vertex_, fragment_;
    ShaderLighting lighting_;
    bool blended_;
    int queue_;
    std::vector<ShaderProperty> properties_;
};

}  // namespace engine
