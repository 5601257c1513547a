/*
 * Holds the GLSL bodies of the built-in shaders and a name-keyed registry that owns each Shader.
 * The registry is filled on its first use: bodies with markers pass through WithFog, which pastes
 * in the shared fog and lighting code, and each Shader gets its lighting kind, blending, queue and
 * default properties. Find, Add and All all work on that registry. Nothing is compiled here;
 * Source only joins the version header to a body, so the bodies themselves must not contain a
 * version line.
 */
#include "engine/render/Shader.h"

#include "engine/app/Log.h"

#include <map>
#include <memory>

namespace engine {
namespace {

// Attribute slots every mesh shader shares: 0 position (m, object frame), 1 normal,
// 2 texture coordinate, 3 vertex colour.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;            // object -> world
uniform mat4 uViewProjection;   // world -> GL clip space
uniform mat3 uNormalMatrix;     // object -> world for normals
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Linear fog: with a start of 10 m and an end of 110 m, a point 60 m away gives k = 0.5, half
// surface colour and half fog. The max() keeps the division defined when start and end are equal,
// where fog becomes an almost hard edge. A body that uses applyFog needs the marker above its
// main(), since GLSL wants functions declared before they are called.
const char* kFogFunction = R"(
uniform vec3 uCameraPosition;   // world, m
uniform vec4 uFogColor;
uniform vec3 uFog;              // x: 1 when on, y: start distance (m), z: end distance (m)
vec3 applyFog(vec3 color, vec3 worldPosition) {
    if (uFog.x < 0.5) return color;
    float d = length(worldPosition - uCameraPosition);
    float k = clamp((d - uFog.y) / max(uFog.z - uFog.y, 0.001), 0.0, 1.0);
    return mix(color, uFogColor.rgb, k);
}
)";

// The light reaching a surface of world normal n (unit) at a world point: ambient, sun and
// the draw's point / spot lights. Shared by "Lit" and "Terrain".
const char* kLightFunction = R"(
uniform vec3 uAmbientSky;       // light from above, below and the horizon (flat: all equal)
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform vec3 uSunDirection;     // world, unit, pointing toward the sun
uniform vec3 uSunColor;         // colour x intensity; zero without a sun
uniform int uLightCount;
uniform vec4 uLightPosition[8]; // xyz world position (m), w range (m)
uniform vec4 uLightColor[8];    // rgb colour x intensity, w 1 for a spot
uniform vec4 uLightSpot[8];     // xyz world direction the spot shines, w cos of half its angle
vec3 ambientLight(vec3 n) {
    return n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
}
vec3 lightAt(vec3 n, vec3 worldPosition) {
    vec3 light = ambientLight(n) + uSunColor * max(dot(n, uSunDirection), 0.0);
    for (int i = 0; i < 8; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPosition[i].xyz - worldPosition;
        float d = length(toLight);
        vec3 l = toLight / max(d, 0.0001);
        float r = uLightPosition[i].w;
        // Falls smoothly to nothing at the range, so lights can be dropped past it unseen.
        float f = clamp(1.0 - (d * d) / (r * r), 0.0, 1.0);
        f *= f;
        if (uLightColor[i].w > 0.5) {
            float outer = uLightSpot[i].w;
            f *= smoothstep(outer, mix(outer, 1.0, 0.25), dot(-l, uLightSpot[i].xyz));
        }
        light += uLightColor[i].rgb * max(dot(n, l), 0.0) * f;
    }
    return light;
}
)";

// The adjacent literals join into one string, with the two markers left for WithFog to fill. The
// normal is normalised again because interpolation between vertices shortens it. Emission is added
// after the light is multiplied in, so it shows in full darkness, yet before the fog, so distant
// glowing surfaces still fade. Alpha bypasses both light and fog.
const char* kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform sampler2D _EmissionMap;
uniform vec4 _EmissionMapScaleOffset;   // xy scale, zw offset of the emission map's uv
)" "%LIGHT%" "%FOG%" R"(
void main() {
    vec4 albedo = _Color * texture(_MainTex, vUv) * vColor;
    vec3 n = normalize(vNormal);
    vec3 light = lightAt(n, vWorldPosition);
    vec3 emission = _EmissionColor.rgb *
        texture(_EmissionMap, vUv * _EmissionMapScaleOffset.xy + _EmissionMapScaleOffset.zw).rgb;
    fragColor = vec4(applyFog(albedo.rgb * light + emission, vWorldPosition), albedo.a);
}
)";

// Takes the same inputs as the lit body because both are paired with kMeshVertex; vNormal is
// simply not read. It has no light marker, so the program declares none of the light uniforms.
const char* kUnlitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
)" "%FOG%" R"(
void main() {
    vec4 c = _Color * texture(_MainTex, vUv) * vColor;
    fragColor = vec4(applyFog(c.rgb, vWorldPosition), c.a);
}
)";

// A cloud layer: the picture's alpha is the cover, its colour shaded by 3 − _Density (the
// day-night cycle sets _Density from the sky's exposure, so the clouds darken with the sky).
const char* kCloudsFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Density;
)" "%FOG%" R"(
void main() {
    vec4 c = _Color * texture(_MainTex, vUv) * vColor;
    float shade = clamp(3.0 - _Density, 0.0, 1.0);
    fragColor = vec4(applyFog(c.rgb * shade, vWorldPosition), c.a);
}
)";

// One triangle that covers the screen, at the far plane.
const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the direction between the two points,
// so the camera's position cancels out. Each point must be divided by its own w first, as a
// perspective inverse does not leave w at 1. The square root makes the colour change fastest near
// the horizon: at dir.y = 0.25 the mix is already 0.5.
const char* kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;
uniform mat4 uInverseViewProjection;   // GL clip space -> world
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform vec4 _GroundColor;
uniform float _Exposure;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    vec3 c = dir.y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, sqrt(dir.y))
                          : mix(_HorizonColor.rgb, _GroundColor.rgb, sqrt(-dir.y));
    fragColor = vec4(c * _Exposure, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix. Colour stays in slot 3, as in the
// mesh shaders, and slots 1 and 2 are unused.
const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;   // world, m
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Alpha is multiplied along with the colour, so either the vertices or _Color can fade a line. Fog
// is not applied.
const char* kLineFragment = R"(
in vec4 vColor;
out vec4 fragColor;
uniform vec4 _Color;
void main() { fragColor = vColor * _Color; }
)";

// Terrain patches (engine/render/TerrainPatches.h): every patch draws the same grid mesh,
// whose x and z are grid numbers and y is 1 on the skirt; heights come from _TerrainHeights.
const char* kTerrainVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;            // patch grid -> world: cells along x and z, metres along y
uniform mat4 uViewProjection;
uniform sampler2D _TerrainHeights;   // rg: height in 16 bits over _HeightRange; ba: normal x, z
uniform vec4 _HeightRange;      // x: lowest height (m), y: highest minus lowest (m)
uniform vec4 _TerrainSize;      // x, y: size along x and z (m); z: samples per side
uniform vec4 _WorldToTerrain0;  // rows of world -> terrain-local (m)
uniform vec4 _WorldToTerrain1;
uniform vec4 _WorldToTerrain2;
out vec3 vWorldPosition;
out highp vec2 vMap;            // 0..1 across the terrain along its +x and +z
void main() {
    // The patch's corner in the terrain's frame: x, z its place, y the depth of its skirt.
    vec4 cornerWorld = vec4(uModel[3].xyz, 1.0);
    vec3 corner = vec3(dot(_WorldToTerrain0, cornerWorld), dot(_WorldToTerrain1, cornerWorld),
                       dot(_WorldToTerrain2, cornerWorld));
    vec2 cell = _TerrainSize.xy / (_TerrainSize.z - 1.0);
    vec2 grid = floor(corner.xz / cell + 0.5) + aPosition.xz;
    vec4 t = texelFetch(_TerrainHeights, ivec2(grid + 0.5), 0);
    float code = floor(t.r * 255.0 + 0.5) * 256.0 + floor(t.g * 255.0 + 0.5);
    float h = _HeightRange.x + code / 65535.0 * _HeightRange.y - corner.y * (1.0 + aPosition.y);
    vec4 world = uModel * vec4(aPosition.x, h, aPosition.z, 1.0);
    vWorldPosition = world.xyz;
    vMap = grid / (_TerrainSize.z - 1.0);
    gl_Position = uViewProjection * world;
}
)";

// The layer weights are divided by their sum, so 0.2, 0.2, 0, 0 blends as two equal halves; where
// all four are zero the max() avoids a division by zero and the albedo is black. Only x and z of
// the normal are stored, and y is rebuilt as the positive root, which suits a height field because
// its normals point up. The lookup aims at texel centres: with 5 samples a side, vMap 0, 0.5 and 1
// read at 0.1, 0.5 and 0.9.
const char* kTerrainFragment = R"(
in vec3 vWorldPosition;
in highp vec2 vMap;
out vec4 fragColor;
uniform vec4 _Color;
uniform sampler2D _Splat0;      // layers 0..3: grass, hill grass, rock, sand on our tiles
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
uniform vec4 _SplatTile;        // metres per repeat of each layer's picture
uniform sampler2D _Control;     // layer weights in r, g, b, a
uniform sampler2D _TerrainHeights;
uniform highp vec4 _TerrainSize;    // highp as in the vertex stage: GLSL ES needs them equal
uniform highp mat3 uNormalMatrix;   // patch grid -> world, for normals
)" "%LIGHT%" "%FOG%" R"(
void main() {
    highp vec2 metres = vMap * _TerrainSize.xy;
    vec4 w = texture(_Control, vMap);
    w /= max(dot(w, vec4(1.0)), 0.001);
    vec3 albedo = texture(_Splat0, metres / _SplatTile.x).rgb * w.x + texture(_Splat1, metres / _SplatTile.y).rgb * w.y +
                  texture(_Splat2, metres / _SplatTile.z).rgb * w.z + texture(_Splat3, metres / _SplatTile.w).rgb * w.w;
    // The full map's normal at every pixel, whatever level the patch is drawn at; the grid's
    // cell scale is put back before the normal matrix (which divides by it).
    float n = _TerrainSize.z;
    vec2 nxz = texture(_TerrainHeights, (vMap * (n - 1.0) + 0.5) / n).ba * 2.0 - 1.0;
    vec3 local = vec3(nxz.x, sqrt(max(1.0 - dot(nxz, nxz), 0.0)), nxz.y);
    vec2 cell = _TerrainSize.xy / (n - 1.0);
    vec3 normal = normalize(uNormalMatrix * (local * vec3(cell.x, 1.0, cell.y)));
    vec3 c = albedo * _Color.rgb * lightAt(normal, vWorldPosition);
    fragColor = vec4(applyFog(c, vWorldPosition), 1.0);
}
)";

// Puts the shared fog (and, where asked for, lighting) functions into a body.
std::string WithFog(const char* body) {
    std::string s = body;
    // Optional: only the lit bodies carry this marker. The 7 is the marker's length and must
    // change with its text.
    if (auto at = s.find("%LIGHT%"); at != std::string::npos) s.replace(at, 7, kLightFunction);
    // Not optional: without the marker, find() returns npos and replace() throws
    // std::out_of_range, so bodies without fog must not be passed here. Only the first marker is
    // replaced.
    s.replace(s.find("%FOG%"), 5, kFogFunction);
    return s;
}

using Kind = ShaderPropertyKind;
// White, so a material that leaves it alone does not change the texture or vertex colour it
// multiplies.
const ShaderProperty kColor{"_Color", Kind::Color, {1, 1, 1, 1}};
// For a texture the four numbers are not a picture; defaultBlackTexture stays false, so an unset
// slot reads white.
const ShaderProperty kMainTex{"_MainTex", Kind::Texture, {1, 1, 1, 1}};

// The transparent comparator std::less<> lets find() take a string_view without building a
// std::string. Holding the shaders by unique_ptr keeps their addresses fixed while the map grows,
// which the raw pointers given out by Find and All depend on.
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& registry() {
    // Built once, on the first call from anywhere, so static initialisers in other units can use
    // it in any order. The map is never deleted, so shaders remain usable while other statics are
    // destroyed at exit.
    static auto* shaders = [] {
        auto* m = new std::map<std::string, std::unique_ptr<Shader>, std::less<>>();
        // std::move is only a cast here: s is emptied inside the assignment, after its name has
        // been read for the key.
        auto add = [&](std::unique_ptr<Shader> s) { (*m)[s->name()] = std::move(s); };
        // Shared by "Lit" and "Transparent". Emission defaults to black, so the white default map
        // adds nothing until a material sets a colour, and scale 1, 1 with offset 0, 0 leaves the
        // uv unchanged.
        const std::vector<ShaderProperty> lit = {
            kColor, kMainTex, {"_EmissionColor", Kind::Color, {0, 0, 0, 1}},
            {"_EmissionMap", Kind::Texture, {1, 1, 1, 1}}, {"_EmissionMapScaleOffset", Kind::Vector, {1, 1, 0, 0}}};
        const std::vector<ShaderProperty> unlit = {kColor, kMainTex};
        add(std::make_unique<Shader>("Lit", kMeshVertex, WithFog(kLitFragment), ShaderLighting::Lit, false, 2000, lit));
        add(std::make_unique<Shader>("Unlit", kMeshVertex, WithFog(kUnlitFragment), ShaderLighting::Unlit, false, 2000,
                                     unlit));
        // Same body and properties as "Lit"; just the blend flag and the queue differ, so an edit
        // to kLitFragment changes both shaders.
        add(std::make_unique<Shader>("Transparent", kMeshVertex, WithFog(kLitFragment), ShaderLighting::Lit, true,
                                     3000, lit));
        add(std::make_unique<Shader>("Transparent/Unlit", kMeshVertex, WithFog(kUnlitFragment), ShaderLighting::Unlit,
                                     true, 3000, unlit));
        // The default _Density of 2 gives a shade of 3 - 2 = 1, full brightness; 2.5 gives one
        // half, and 3 or more gives black.
        add(std::make_unique<Shader>("Clouds", kMeshVertex, WithFog(kCloudsFragment), ShaderLighting::Unlit, true, 3000,
                                     std::vector<ShaderProperty>{kColor, kMainTex, {"_Density", Kind::Float, {2, 0, 0, 0}}}));
        // The sky body goes in without WithFog because it has no fog marker. kSkyVertex makes its
        // corners from gl_VertexID, so this shader reads no vertex attributes.
        add(std::make_unique<Shader>("Sky", kSkyVertex, kSkyFragment, ShaderLighting::Sky, false, 1000,
                                     std::vector<ShaderProperty>{{"_SkyColor", Kind::Color, {0.32f, 0.55f, 0.92f, 1}},
                                                                 {"_HorizonColor", Kind::Color, {0.82f, 0.87f, 0.92f, 1}},
                                                                 {"_GroundColor", Kind::Color, {0.36f, 0.34f, 0.31f, 1}},
                                                                 {"_Exposure", Kind::Float, {1, 0, 0, 0}}}));
        const ShaderProperty white{"", Kind::Texture, {1, 1, 1, 1}};
        // Copies the nameless white template under the given name, which keeps the list below to
        // one short call per texture.
        auto tex = [&](const char* name) {
            ShaderProperty p = white;
            p.name = name;
            return p;
        };
        // The defaults stay valid before Terrain::UpdateMaterial fills them in: a sample count of
        // 2 makes the vertex shader divide by 2 - 1 = 1 instead of 0, and the three
        // _WorldToTerrain rows form an identity transform.
        add(std::make_unique<Shader>(
            "Terrain", kTerrainVertex, WithFog(kTerrainFragment), ShaderLighting::Lit, false, 2000,
            std::vector<ShaderProperty>{kColor, tex("_Splat0"), tex("_Splat1"), tex("_Splat2"), tex("_Splat3"),
                                        {"_SplatTile", Kind::Vector, {15, 15, 15, 15}}, tex("_Control"),
                                        tex("_TerrainHeights"), {"_HeightRange", Kind::Vector, {0, 0, 0, 0}},
                                        {"_TerrainSize", Kind::Vector, {1, 1, 2, 0}},
                                        {"_WorldToTerrain0", Kind::Vector, {1, 0, 0, 0}},
                                        {"_WorldToTerrain1", Kind::Vector, {0, 1, 0, 0}},
                                        {"_WorldToTerrain2", Kind::Vector, {0, 0, 1, 0}}}));
        add(std::make_unique<Shader>("Line", kLineVertex, kLineFragment, ShaderLighting::Line, true, 3000,
                                     std::vector<ShaderProperty>{kColor}));
        return m;
    }();
    return *shaders;
}

}  // namespace

// Stores text and settings without any GL call, so a Shader can be created before a GL context
// exists; gpuProgram stays 0 until the renderer sets it.
Shader::Shader(std::string name, std::string vertexBody, std::string fragmentBody, ShaderLighting lighting, bool blended,
               int renderQueue, std::vector<ShaderProperty> properties)
    : name_(std::move(name)), vertex_(std::move(vertexBody)), fragment_(std::move(fragmentBody)), lighting_(lighting),
      blended_(blended), queue_(renderQueue), properties_(std::move(properties)) {}

// The registry keeps ownership. The pointer stays good until a shader of the same name is added.
Shader* Shader::Find(std::string_view name) {
    auto& r = registry();
    if (auto it = r.find(name); it != r.end()) return it->second.get();
    Log::Error("shader \"{}\" does not exist", name);
    return nullptr;
}

Shader& Shader::Add(std::unique_ptr<Shader> shader) {
    // Taken before the move below, which leaves the parameter null. The argument itself must not
    // be null.
    Shader& ref = *shader;
    // Assigning over an existing name destroys the old Shader, so pointers to it obtained earlier
    // must not be used again.
    registry()[shader->name()] = std::move(shader);
    return ref;
}

std::vector<Shader*> Shader::All() {
    std::vector<Shader*> out;
    // The map is sorted, so the result is in name order, not in the order of registration. The
    // pointers do not own the shaders.
    for (auto& [name, s] : registry()) out.push_back(s.get());
    return out;
}

// A linear search with an exact, case-sensitive match, leading underscore included. The result
// points into properties_ and lives as long as the shader; null means the shader has no such
// property.
const ShaderProperty* Shader::property(std::string_view name) const {
    for (const auto& p : properties_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

std::string Shader::Source(const std::string& body, bool gles, bool fragment) {
    // GLSL requires the version directive ahead of all other code, hence a header in front of the
    // body.
    std::string head = gles ? "#version 300 es\n" : "#version 330 core\n";
    // GLSL ES gives fragment shaders no default float precision, so a body without this line would
    // not compile there. Since the two stages get different defaults, a float uniform declared in
    // both needs an explicit matching qualifier, as _TerrainSize has in the terrain body.
    if (gles) head += fragment ? "precision mediump float;\nprecision mediump int;\n" : "precision highp float;\n";
    return head + body;
}

}  // namespace engine
