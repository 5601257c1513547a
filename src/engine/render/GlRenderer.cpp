/*
 * Draws a frame from the scene's cameras, lights, meshes and lines, then lays the 2D lists over
 * it. RenderFrame gathers the lights once and runs DrawCamera for each camera, which clears its
 * rectangle, collects draw items, and draws opaque items, lines and transparent items in that
 * order. Assets keep their own GL handles, filled on first use and refreshed when their version
 * changes. Screen cameras share one offscreen framebuffer, which is copied to the window at the
 * end and also serves screenshots. GL state carries over between steps, so their order matters.
 */
#include "engine/render/GlRenderer.h"

#include "engine/app/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GpuRelease.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"

#include <epoxy/gl.h>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

// Interleaved mesh vertex: position (m), normal, uv, colour as bytes.
struct GpuVertex {
    // The layout is 12 + 12 + 8 + 4 = 36 bytes. SetupMeshAttributes describes it to GL by offset,
    // so a new or moved field needs a matching change there and in the two places that fill
    // vertices, Upload and DrawLines.
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
};

// Adding 0.5 rounds to the nearest byte instead of cutting down: 0.35 gives 89.75, stored as 89,
// and 0.5 gives 128. The clamp comes first because a value above 1 would not fit the byte.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Returns a compiled stage that the caller must delete. On failure the stage is deleted here and
// the driver's log travels in the exception, so nothing is left for the caller to clean up.
GLuint CompileStage(GLenum stage, const std::string& source, const std::string& shaderName) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // Some drivers report a log length of 0, so the buffer keeps at least one character. The
        // loop below then strips the terminator and trailing newlines.
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(s, length, nullptr, log.data());
        glDeleteShader(s);
        while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
        throw std::runtime_error("shader \"" + shaderName + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " stage) does not compile:\n" + log);
    }
    return s;
}

// Builds a program from two shader bodies, which Shader::Source turns into full stage sources. It
// returns a program the caller owns or throws with the shader's name; the stages made on the way
// are released on the failing paths too.
GLuint Link(const std::string& vertex, const std::string& fragment, const std::string& name) {
    GLuint vs = CompileStage(GL_VERTEX_SHADER, Shader::Source(vertex, false, false), name);
    GLuint fs = 0;
    try {
        fs = CompileStage(GL_FRAGMENT_SHADER, Shader::Source(fragment, false, true), name);
    } catch (...) {
        // The vertex stage already exists when the fragment stage fails to compile, so it has to
        // be freed before the error goes on.
        glDeleteShader(vs);
        throw;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL keeps a deleted stage alive while it is attached to a program, so these calls only give
    // up our hold; the stages go when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(p, length, nullptr, log.data());
        glDeleteProgram(p);
        throw std::runtime_error("shader \"" + name + "\" does not link:\n" + log);
    }
    return p;
}

// Looks a uniform up once per program and remembers the answer, including -1 for a name the linked
// program does not use. Locations belong to one program, which is why Compile empties this cache
// when it links again.
int Uniform(const Shader& s, const std::string& name) {
    auto it = s.gpuUniforms.find(name);
    if (it != s.gpuUniforms.end()) return it->second;
    int loc = glGetUniformLocation(s.gpuProgram, name.c_str());
    s.gpuUniforms.emplace(name, loc);
    return loc;
}

// The UI's 2D pass: pixel positions, uv, vertex colour times texture.
const char* k2DVertex = R"(
layout(location = 0) in vec2 aPosition;   // screen pixels, origin bottom-left
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uScreen;                     // pixels -> GL clip space
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uScreen * vec4(aPosition, 0.0, 1.0);
}
)";
// The texture multiplies the vertex colour, so a command without a texture gets the white one from
// TextureHandle and shows its plain vertex colour.
const char* k2DFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// A light packed into three vec4s, so that ApplyLights can send the chosen lights as plain vec4
// arrays. Directional lights are not stored here; GatherLights reduces them to one sun.
struct PointLight {
    Vec4 positionRange;   // world m, range m
    Vec4 colorKind;       // colour x intensity, 1 for a spot
    Vec4 spot;            // world direction, cos of half the cone
};

}  // namespace

// Holds the GL objects the renderer owns itself, the state of the camera being drawn, and work
// lists. The work lists are members so that their memory is reused from one camera and frame to
// the next; they are cleared before use and carry no meaning in between.
struct GlRenderer::Impl {
    Window& window;
    // The frame everything draws into before it reaches the window.
    GLuint frameBuffer = 0, frameColor = 0, frameDepth = 0;
    int frameW = 0, frameH = 0;
    GLuint emptyVertexArray = 0;    // the sky's triangle comes from gl_VertexID
    GLuint lineArray = 0, lineBuffer = 0;
    GLuint array2D = 0, buffer2D = 0, index2D = 0;
    std::unique_ptr<Shader> shader2D;
    std::unique_ptr<Texture> white;
    std::unique_ptr<Material> lineMaterial;
    // Lists in queued2D come from Draw2D and last for one frame; overlays is handed to
    // overlaySource, when there is one, in each frame.
    std::vector<DrawList2D> queued2D, overlays;
    std::vector<PointLight> pointLights;
    Vec3 sunDirection{0, 1, 0};
    Vec3 sunColor{0};
    // Counts cameras drawn, over the renderer's whole life. DrawCamera raises it before anything
    // is drawn, so the 0 that a new programPass entry starts with does not match and the shader
    // gets its values.
    unsigned pass = 0;
    std::unordered_map<const Shader*, unsigned> programPass;   // camera pass the uniforms were set for
    const Camera* camera = nullptr;
    Mat4 viewProjection{1};
    std::vector<MeshRenderer*> visible;
    std::vector<DrawItem> items;
    // The pointers lead into pointLights, so that vector must not change while a choice is in use.
    // GatherLights is what fills it, before the first camera.
    std::vector<std::pair<float, const PointLight*>> lightChoice;
    std::vector<Vec3> strip;
    std::vector<GpuVertex> stripVertices;
    bool warnedNoCamera = false;
    // Frames drawn so far: the game's first frame runs before its start scene has loaded (the
    // load completes at the end of it), so a missing camera then is no fault.
    std::uint64_t framesDrawn = 0;
    // Offscreen, the fence behind the last frame drawn (see EndOffscreenFrame).
    GLsync lastFrameDone = nullptr;
    bool warnedStalled = false;

    explicit Impl(Window& w) : window(w) {}

    // A swap is what makes a driver finish a frame, and nothing swaps offscreen: the software
    // driver then queues frame after frame of draws (up to 64, gigabytes of them) and stalls
    // for seconds when it catches up. So each offscreen frame ends as a swap of a
    // double-buffered window does: a fence behind the frame, sent to the GPU at once, and a
    // wait for the fence of the frame before, so one frame works on the GPU while the next
    // is built. Fences are in GLES 3.0 too.
    void EndOffscreenFrame() {
        GLsync done = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        // The first offscreen frame has no earlier fence. From the second on, frame N waits for
        // frame N - 1, after its own commands were sent, so the GPU has work while the CPU waits.
        if (lastFrameDone) WaitFor(lastFrameDone);
        lastFrameDone = done;
    }

    // Waits for a fence, then deletes it and nulls the caller's variable whatever the outcome, so
    // a fence is waited for once. A timeout or failed wait is logged the first time only, and
    // drawing carries on.
    void WaitFor(GLsync& fence) {
        // Nanoseconds. A frame that takes this long means a GPU that hangs; the game goes on
        // rather than freezing with it.
        constexpr GLuint64 kPatience = 10'000'000'000ull;
        const GLenum r = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, kPatience);
        if ((r == GL_TIMEOUT_EXPIRED || r == GL_WAIT_FAILED) && !warnedStalled) {
            Log::Warning("the GPU has not finished a frame in 10 s ({})", r == GL_WAIT_FAILED ? "wait failed" : "timed out");
            warnedStalled = true;
        }
        glDeleteSync(fence);
        fence = nullptr;
    }

    // Makes the shared framebuffer fit the window. GL names are created once; a new size only
    // replaces the storage behind them, and an unchanged size returns at once. It throws if the
    // driver rejects the result. After a resize the old picture is gone, so this must run before
    // the frame's drawing.
    void ResizeFrame(int w, int h) {
        if (frameBuffer && w == frameW && h == frameH) return;
        if (!frameBuffer) {
            glGenFramebuffers(1, &frameBuffer);
            glGenTextures(1, &frameColor);
            glGenRenderbuffers(1, &frameDepth);
        }
        frameW = w;
        frameH = h;
        glBindTexture(GL_TEXTURE_2D, frameColor);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindRenderbuffer(GL_RENDERBUFFER, frameDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frameColor, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, frameDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            throw std::runtime_error("the GPU refuses a " + std::to_string(w) + "x" + std::to_string(h) + " frame");
        }
    }

    // Deletes the GL objects whose handles were queued in GpuRelease. Owners can then give up a
    // handle at a time when GL may not be called, and the deletion happens here with the context
    // current.
    void ReleaseQueued() {
        for (auto [kind, handle] : GpuRelease::Take()) {
            GLuint h = handle;
            switch (kind) {
            case GpuRelease::Kind::Buffer: glDeleteBuffers(1, &h); break;
            case GpuRelease::Kind::VertexArray: glDeleteVertexArrays(1, &h); break;
            case GpuRelease::Kind::Texture: glDeleteTextures(1, &h); break;
            case GpuRelease::Kind::Framebuffer: glDeleteFramebuffers(1, &h); break;
            case GpuRelease::Kind::Renderbuffer: glDeleteRenderbuffers(1, &h); break;
            }
        }
    }

    // ---- uploads ----

    void PrepareTarget(const RenderTexture& rt) {
        // The framebuffer is the last object to be created, so its handle marks the target as
        // already built.
        if (rt.gpuFramebuffer) return;
        glGenTextures(1, &rt.gpuHandle);
        glBindTexture(GL_TEXTURE_2D, rt.gpuHandle);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        const GLint filter = rt.filter == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR;
        // There are no mipmaps here, and GL's default minifying filter expects them: without this
        // setting the texture would be incomplete and could not be sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        // Clamping stops linear filtering at one border from mixing in pixels of the opposite
        // border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &rt.gpuDepthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, rt.gpuDepthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, rt.width(), rt.height());
        glGenFramebuffers(1, &rt.gpuFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, rt.gpuFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, rt.gpuHandle, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rt.gpuDepthBuffer);
        rt.gpuVersion = rt.version();
    }

    // Returns the GL texture for an asset, uploading it when it has none yet or when its version
    // has moved on. A null or destroyed texture becomes the white one, so a shader can multiply by
    // it without a special case. An upload binds the texture to the active unit, so callers select
    // the unit before calling.
    GLuint TextureHandle(const Texture* t) {
        if (!t || !Object::IsAlive(t)) t = white.get();
        // Render textures are filled by cameras and not from pixels in memory, so they have to
        // leave before the upload path below.
        if (const auto* rt = dynamic_cast<const RenderTexture*>(t)) {
            PrepareTarget(*rt);
            return rt->gpuHandle;
        }
        if (t->gpuHandle && t->gpuVersion == t->version()) return t->gpuHandle;
        if (!t->gpuHandle) glGenTextures(1, &t->gpuHandle);
        glBindTexture(GL_TEXTURE_2D, t->gpuHandle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        // Filter, wrap and mipmaps are read only during an upload. A change to one of them
        // therefore reaches the GPU together with the next change of version.
        const bool nearest = t->filter == TextureFilter::Nearest;
        GLint minFilter = nearest ? GL_NEAREST : GL_LINEAR;
        if (t->mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
            // The filter that reads mipmaps is chosen only after they were generated; linear
            // textures also blend between two levels, which softens the step between them with
            // distance.
            minFilter = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        const GLint wrap = t->wrap == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        t->gpuVersion = t->version();
        return t->gpuHandle;
    }

    // Records the GpuVertex layout in the bound vertex array. Each pointer call also captures the
    // buffer bound to GL_ARRAY_BUFFER at that moment, so both the array and its buffer must be
    // bound first. Meshes and lines share this layout, which lets one shader draw either.
    static void SetupMeshAttributes() {
        const auto stride = static_cast<GLsizei>(sizeof(GpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, uv)));
        glEnableVertexAttribArray(3);
        // The normalise flag turns bytes back into 0..1, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(GpuVertex, color)));
    }

    // Brings a mesh's GPU buffers up to date with its version. The positions set the vertex count;
    // normals, uvs and colours may be shorter, and a vertex beyond their end gets an up normal, uv
    // 0 and white.
    void Upload(const Mesh& m) {
        if (m.gpuVertexArray && m.gpuVersion == m.version()) return;
        if (!m.gpuVertexArray) {
            glGenVertexArrays(1, &m.gpuVertexArray);
            glGenBuffers(1, &m.gpuVertexBuffer);
            glGenBuffers(1, &m.gpuIndexBuffer);
        }
        std::vector<GpuVertex> v(m.positions.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            const Vec3& p = m.positions[i];
            const Vec3 n = i < m.normals.size() ? m.normals[i] : Axis::Up;
            const Vec2 uv = i < m.uvs.size() ? m.uvs[i] : Vec2(0);
            const Color c = i < m.colors.size() ? m.colors[i] : Color::White();
            v[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
        }
        // The index buffer binding is stored in the vertex array, so the array is bound before it
        // and released afterwards. Otherwise a later index buffer bind would replace this mesh's.
        glBindVertexArray(m.gpuVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, m.gpuVertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(GpuVertex)), v.data(), GL_STATIC_DRAW);
        SetupMeshAttributes();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gpuIndexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        m.gpuVersion = m.version();
    }

    // ---- per frame ----

    void GatherLights() {
        sunColor = Vec3(0);
        sunDirection = Axis::Up;
        pointLights.clear();
        // Starting below zero lets even a black directional light, with strength 0, set the
        // direction.
        float brightest = -1;
        for (Light* l : Light::all()) {
            const Vec3 c = Vec3(l->color.r, l->color.g, l->color.b) * l->intensity;
            const Transform& t = l->transform();
            if (l->type == LightType::Directional) {
                const float strength = c.x + c.y + c.z;
                if (strength > brightest) {
                    brightest = strength;
                    sunColor = c;
                    sunDirection = -t.forward();   // toward the light
                }
                continue;
            }
            const bool spot = l->type == LightType::Spot;
            // The range is kept above zero. The cone is stored as the cosine of its half angle, so
            // a 60 degree spot gives cos 30 = 0.866, which can be compared directly with a dot
            // product. Point lights carry a cosine too, but colorKind.w = 0 marks it as
            // meaningless.
            pointLights.push_back({Vec4(t.position(), std::max(l->range, 0.001f)), Vec4(c, spot ? 1.0f : 0.0f),
                                   Vec4(t.forward(), std::cos(0.5f * l->spotAngle * kDegToRad))});
        }
    }

    // Gives the three ambient colours, scaled by the intensity. They come from the sky material
    // only in Sky mode and while that material is alive; otherwise the flat colour fills all
    // three, so shaders need no second path.
    void Ambient(Vec3& sky, Vec3& equator, Vec3& ground) const {
        const float k = RenderSettings::ambientIntensity;
        const Material* skyMat = RenderSettings::skyMaterial;
        if (RenderSettings::ambientMode == AmbientMode::Sky && skyMat && Object::IsAlive(skyMat)) {
            auto rgb = [&](const char* name) {
                Color c = skyMat->GetColor(name);
                return Vec3(c.r, c.g, c.b) * k;
            };
            sky = rgb("_SkyColor");
            equator = rgb("_HorizonColor");
            ground = rgb("_GroundColor");
            return;
        }
        const Color& c = RenderSettings::ambientColor;
        sky = equator = ground = Vec3(c.r, c.g, c.b) * k;
    }

    // Binds the shader; sets what is the same for every draw of this camera once per pass.
    void Use(const Shader& s) {
        glUseProgram(s.gpuProgram);
        unsigned& done = programPass[&s];
        // Uniforms stay with a program after it is unbound, so a second draw with this shader
        // under the same camera can skip the rest. Values that differ per object, such as the
        // model matrix and lights, must not be set below this line.
        if (done == pass) return;
        done = pass;
        auto set3 = [&](const char* n, const Vec3& v) {
            if (int loc = Uniform(s, n); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(v));
        };
        // A shader may leave out uniforms it does not need; their location is then -1 and they are
        // skipped here.
        if (int loc = Uniform(s, "uViewProjection"); loc >= 0)
            glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(viewProjection));
        set3("uCameraPosition", camera->transform().position());
        Vec3 sky, equator, ground;
        Ambient(sky, equator, ground);
        set3("uAmbientSky", sky);
        set3("uAmbientEquator", equator);
        set3("uAmbientGround", ground);
        set3("uSunDirection", sunDirection);
        set3("uSunColor", sunColor);
        const Color& fc = RenderSettings::fogColor;
        if (int loc = Uniform(s, "uFogColor"); loc >= 0) glUniform4f(loc, fc.r, fc.g, fc.b, fc.a);
        // Packed as on/off, start, end: fog from 50 to 400 m is sent as (1, 50, 400), and with fog
        // off the first number is 0.
        set3("uFog", Vec3(RenderSettings::fog ? 1.0f : 0.0f, RenderSettings::fogStartDistance,
                          RenderSettings::fogEndDistance));
    }

    // The material's values (or the shader's defaults) into the bound program.
    void ApplyMaterial(const Shader& s, const Material& m) {
        int unit = 0;
        for (const ShaderProperty& p : s.properties()) {
            const int loc = Uniform(s, p.name);
            if (p.kind == ShaderPropertyKind::Texture) {
                // The unit is selected before TextureHandle runs, because an upload in there binds
                // to the active unit and would otherwise replace the texture set for the previous
                // property.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                glBindTexture(GL_TEXTURE_2D, TextureHandle(m.GetTexture(p.name)));
                if (loc >= 0) glUniform1i(loc, unit);
                // The unit advances even when the program does not use the sampler, so numbers
                // follow the property order alone.
                ++unit;
                continue;
            }
            if (loc < 0) continue;
            const Vec4 v = m.GetVector(p.name);
            if (p.kind == ShaderPropertyKind::Float) glUniform1f(loc, v.x);
            else glUniform4fv(loc, 1, glm::value_ptr(v));
        }
        // Code elsewhere binds textures without choosing a unit, so unit 0 is made active again.
        glActiveTexture(GL_TEXTURE0);
    }

    // Sends the nearest local lights that can reach an object, up to the limit of the camera's
    // quality level. Shaders without uLightCount skip the search. The uniforms are set for each
    // draw because the choice depends on the object's bounds.
    void ApplyLights(const Shader& s, const Bounds& b) {
        const int countLoc = Uniform(s, "uLightCount");
        if (countLoc < 0) return;
        lightChoice.clear();
        const float reach = glm::length(b.extents);
        for (const PointLight& l : pointLights) {
            const float d = glm::length(Vec3(l.positionRange) - b.center);
            // Treats the object as a sphere around its bounds: at distance 12 with a reach of 3, a
            // light of range 10 is kept, since 12 - 3 = 9 is below 10. The test may keep a light
            // that misses the box, but not drop one that touches it.
            if (d - reach < l.positionRange.w) lightChoice.emplace_back(d, &l);
        }
        const auto n = std::min<std::size_t>(lightChoice.size(), static_cast<std::size_t>(QualitySettings::pixelLightCount(camera->quality())));
        // Only the n nearest need to be in order, so the rest of the list is left unsorted.
        std::partial_sort(lightChoice.begin(), lightChoice.begin() + static_cast<std::ptrdiff_t>(n), lightChoice.end(),
                          [](const auto& a, const auto& c) { return a.first < c.first; });
        // The arrays have a fixed size, so pixelLightCount must not return more than
        // kMaxPixelLights.
        Vec4 pos[QualitySettings::kMaxPixelLights], col[QualitySettings::kMaxPixelLights], spot[QualitySettings::kMaxPixelLights];
        for (std::size_t i = 0; i < n; ++i) {
            pos[i] = lightChoice[i].second->positionRange;
            col[i] = lightChoice[i].second->colorKind;
            spot[i] = lightChoice[i].second->spot;
        }
        glUniform1i(countLoc, static_cast<GLint>(n));
        // The count is already 0 in the shader, so stale light values left in the arrays are not
        // read.
        if (n == 0) return;
        glUniform4fv(Uniform(s, "uLightPosition"), static_cast<GLsizei>(n), glm::value_ptr(pos[0]));
        glUniform4fv(Uniform(s, "uLightColor"), static_cast<GLsizei>(n), glm::value_ptr(col[0]));
        glUniform4fv(Uniform(s, "uLightSpot"), static_cast<GLsizei>(n), glm::value_ptr(spot[0]));
    }

    // Draws one item with its material. DrawCamera sets depth, blend and cull state beforehand, so
    // the same code serves opaque and transparent items. Items whose shader is missing, has no
    // program, or is made for sky or lines are left out.
    void DrawItemNow(const DrawItem& it, FrameStats& stats) {
        const Shader* s = it.material->shader();
        if (!s || !s->gpuProgram || s->lighting() == ShaderLighting::Sky || s->lighting() == ShaderLighting::Line) return;
        Upload(*it.mesh);
        Use(*s);
        ApplyMaterial(*s, *it.material);
        if (int loc = Uniform(*s, "uModel"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(it.model));
        if (int loc = Uniform(*s, "uNormalMatrix"); loc >= 0) {
            // The inverse transpose keeps normals perpendicular under uneven scale: a model
            // stretched by 2 along x multiplies a normal's x by 0.5. The shader still has to
            // normalise the result.
            const Mat3 normal = glm::transpose(glm::inverse(Mat3(it.model)));
            glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(normal));
        }
        ApplyLights(*s, it.worldBounds);
        const std::uint32_t total = static_cast<std::uint32_t>(it.mesh->indices.size());
        // Clamping first keeps the unsigned subtraction below from wrapping. An index count of 0
        // means the rest of the mesh: with 300 indices and first = 240, both a count of 0 and a
        // count of 120 draw 60.
        const std::uint32_t first = std::min(it.firstIndex, total);
        const std::uint32_t count = it.indexCount ? std::min(it.indexCount, total - first) : total - first;
        if (count == 0) return;
        glBindVertexArray(it.mesh->gpuVertexArray);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * sizeof(std::uint32_t)));
        ++stats.drawCalls;
        stats.triangles += count / 3;
    }

    // Fills the camera's rectangle with the sky, straight after the clear and before any geometry.
    // It sets its own matrix and does not go through Use, so it leaves no mark in programPass.
    // Depth testing and culling stay off on return; DrawCamera turns them on again before drawing
    // items.
    void DrawSky(const Material& sky, FrameStats& stats) {
        const Shader* s = sky.shader();
        if (!s || !s->gpuProgram) return;
        glUseProgram(s->gpuProgram);
        ApplyMaterial(*s, sky);
        // The inverse takes clip-space corners back to the world, from which a shader can work out
        // the direction seen through each pixel.
        const Mat4 inv = glm::inverse(viewProjection);
        if (int loc = Uniform(*s, "uInverseViewProjection"); loc >= 0)
            glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(inv));
        glDisable(GL_DEPTH_TEST);
        // Without this the sky could leave depth values that hide the scene drawn after it.
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVertexArray);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        ++stats.drawCalls;
    }

    // Draws the line renderers of the layers this camera sees. The strips are rebuilt for each
    // camera because their shape depends on the eye position and the camera's width scale.
    // Positions are sent with identity matrices, so BuildStrip has to deliver them in world space.
    void DrawLines(FrameStats& stats) {
        const Vec3 eye = camera->transform().position();
        for (LineRenderer* line : LineRenderer::all()) {
            if (!(camera->cullingMask >> line->gameObject().layer() & 1u)) continue;
            strip.clear();
            line->BuildStrip(eye, strip, camera->lineWidthScale);
            // Four vertices make the shortest ribbon, one quad; anything less has no area to draw.
            if (strip.size() < 4) continue;
            const Material* m = line->material && Object::IsAlive(line->material) ? line->material : lineMaterial.get();
            const Shader* s = m->shader();
            if (!s || !s->gpuProgram) continue;
            stripVertices.resize(strip.size());
            const Color& c = line->color;
            for (std::size_t i = 0; i < strip.size(); ++i) {
                stripVertices[i] = {{strip[i].x, strip[i].y, strip[i].z}, {0, 1, 0}, {0, 0},
                                    {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
            }
            Use(*s);
            ApplyMaterial(*s, *m);
            if (int loc = Uniform(*s, "uModel"); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(Mat4(1)));
            if (int loc = Uniform(*s, "uNormalMatrix"); loc >= 0)
                glUniformMatrix3fv(loc, 1, GL_FALSE, glm::value_ptr(Mat3(1)));
            // The same program may just have drawn a lit mesh, and its light count would still be
            // set. Lines do not choose lights, so it is reset to 0.
            if (int loc = Uniform(*s, "uLightCount"); loc >= 0) glUniform1i(loc, 0);
            glBindVertexArray(lineArray);
            glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
            // New storage for each line lets the driver keep the previous line's data until the
            // GPU has drawn it, instead of waiting.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(stripVertices.size() * sizeof(GpuVertex)),
                         stripVertices.data(), GL_STREAM_DRAW);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(stripVertices.size()));
            ++stats.drawCalls;
            // In a strip each vertex after the second adds a triangle, so 10 vertices make 8.
            stats.triangles += static_cast<long long>(stripVertices.size()) - 2;
        }
    }

    // Draws one camera from clear to transparent items. The target, its rectangle and
    // viewProjection have to be set up first, since the clear, the sky and Use depend on them.
    void DrawCamera(const Camera& cam, std::uint64_t stamp, FrameStats& stats) {
        camera = &cam;
        ++pass;
        // Camera::targetSize makes the same check, so the pixel rectangle and the bound
        // framebuffer agree when a target texture has been destroyed: both fall back to the
        // screen.
        const RenderTexture* target = cam.targetTexture && Object::IsAlive(cam.targetTexture) ? cam.targetTexture : nullptr;
        if (target) {
            PrepareTarget(*target);
            // PrepareTarget returns early for a target that is already built and then binds
            // nothing, so the bind is done here.
            glBindFramebuffer(GL_FRAMEBUFFER, target->gpuFramebuffer);
        } else {
            glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        }
        const Vec4 r = cam.pixelRect();
        const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
        const auto w = std::max<GLsizei>(1, static_cast<GLsizei>(r.z)), h = std::max<GLsizei>(1, static_cast<GLsizei>(r.w));
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        // glClear ignores the viewport but obeys the scissor. Without it, a small
        // picture-in-picture camera would wipe the whole target.
        glEnable(GL_SCISSOR_TEST);
        viewProjection = cam.projectionMatrix() * cam.viewMatrix();

        const Material* sky = RenderSettings::skyMaterial && Object::IsAlive(RenderSettings::skyMaterial)
                                  ? RenderSettings::skyMaterial : nullptr;
        // glClear also obeys the depth mask, so depth writes must be on or the old depth would
        // survive the clear.
        glDepthMask(GL_TRUE);
        switch (cam.clearMode) {
        case CameraClear::Sky:
        case CameraClear::Color: {
            const Color& c = cam.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            if (cam.clearMode == CameraClear::Sky && sky) DrawSky(*sky, stats);
            break;
        }
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClear::Nothing: break;
        }

        visible.clear();
        items.clear();
        Renderer::Cull(cam, stamp, visible);
        for (MeshRenderer* mr : visible) {
            const Mesh* mesh = mr->mesh;
            const Mat4& model = mr->transform().localToWorld();
            const Bounds b = mr->worldBounds();
            for (std::size_t i = 0; i < mr->sharedMaterials.size(); ++i) {
                // A slot whose asset failed to load shows as magenta rather than a gap.
                const Material* mat = mr->drawMaterial(i);
                if (!mat) mat = Material::Error();
                DrawItem it{mesh, mat, model, b, 0, 0};
                if (!mesh->submeshes.empty()) {
                    // A renderer may have more materials than the mesh has submeshes; the extra
                    // ones draw the last submesh again. With 2 submeshes and 3 materials, the
                    // slots draw submeshes 0, 1 and 1.
                    const auto& sm = mesh->submeshes[std::min(i, mesh->submeshes.size() - 1)];
                    it.firstIndex = sm.firstIndex;
                    it.indexCount = sm.indexCount;
                }
                items.push_back(it);
            }
        }
        // Sources other than mesh renderers add their items to the same list, before the split and
        // the sorting, so they take their place among the rest.
        Renderer::CollectDrawSources(cam, items);

        const Vec3 eye = cam.transform().position();
        // Splits the list in place: opaque items come before split and are drawn first, so their
        // depth can hide what lies behind them when the transparent ones follow.
        auto split = std::partition(items.begin(), items.end(), [](const DrawItem& it) {
            return it.mesh && it.material && !it.material->isTransparent();
        });
        // After the render queue, items are grouped by shader and then by material. The pointer
        // order means nothing in itself; it only brings equal ones together so the program changes
        // less often.
        std::sort(items.begin(), split, [](const DrawItem& a, const DrawItem& b) {
            const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
            if (qa != qb) return qa < qb;
            if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
            return a.material < b.material;
        });
        // Blending depends on order, so within a queue the farthest item goes first. Distance is
        // measured to the centre of the bounds, which makes the order approximate for large or
        // intersecting objects.
        std::sort(split, items.end(), [&](const DrawItem& a, const DrawItem& b) {
            const int qa = a.material->renderQueue(), qb = b.material->renderQueue();
            if (qa != qb) return qa < qb;
            return glm::length(a.worldBounds.center - eye) > glm::length(b.worldBounds.center - eye);
        });

        glEnable(GL_DEPTH_TEST);
        // Less-or-equal lets a second material on the same surface pass, where its depth equals
        // the one already stored.
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Clockwise faces are the front here, the opposite of GL's default. A mirrored projection
        // reverses the winding on screen, so the front is swapped rather than the culled side.
        glFrontFace(cam.invertCulling ? GL_CCW : GL_CW);
        glDisable(GL_BLEND);
        for (auto it = items.begin(); it != split; ++it) DrawItemNow(*it, stats);

        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over an opaque 1 gives 0.5
        // + 1 * 0.5 = 1. With the colour factors it would fall to 0.75 and leave holes in a render
        // texture's alpha.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Blended surfaces are still hidden by opaque ones in front, but do not write depth, so
        // they cannot block each other.
        glDepthMask(GL_FALSE);
        // Line strips have no fixed front side, so culling is off while they are drawn and on
        // again for the transparent meshes.
        glDisable(GL_CULL_FACE);
        DrawLines(stats);
        glEnable(GL_CULL_FACE);
        for (auto it = split; it != items.end(); ++it) {
            if (it->mesh && it->material) DrawItemNow(*it, stats);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        // A scissor left on would also cut later clears and the copy to the window.
        glDisable(GL_SCISSOR_TEST);
        ++stats.cameras;
    }

    // Draws one 2D list, replacing the contents of the shared buffers. RenderFrame has already set
    // the program, blending and projection. Commands run in list order, so later ones cover
    // earlier ones.
    void Draw2DList(const DrawList2D& list, FrameStats& stats) {
        if (list.indices.empty() || list.vertices.empty()) return;
        glBindVertexArray(array2D);
        glBindBuffer(GL_ARRAY_BUFFER, buffer2D);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(Vertex2D)),
                     list.vertices.data(), GL_STREAM_DRAW);
        // This binding is stored in array2D, so the vertex array must be bound before it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index2D);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
        for (const DrawCommand2D& c : list.commands) {
            // Commands that start past the end are dropped, which also keeps the subtraction in
            // the count below from wrapping.
            if (c.indexCount == 0 || c.firstIndex >= list.indices.size()) continue;
            // A clip of (10, 20, 110, 70) becomes a scissor at 10, 20 of 100 x 50 pixels. A
            // rectangle without width or height turns clipping off for that command.
            const bool clipped = c.clip.z > c.clip.x && c.clip.w > c.clip.y;
            if (clipped) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(c.clip.x), static_cast<GLint>(c.clip.y),
                          static_cast<GLsizei>(c.clip.z - c.clip.x), static_cast<GLsizei>(c.clip.w - c.clip.y));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glBindTexture(GL_TEXTURE_2D, TextureHandle(c.texture));
            const auto count = std::min<std::size_t>(c.indexCount, list.indices.size() - c.firstIndex);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
            ++stats.drawCalls;
        }
        glDisable(GL_SCISSOR_TEST);
    }
};

// Prepares what the first frame needs, with the window's GL context current. Registered shaders
// are compiled here, so an error in one stops the start instead of appearing in the middle of a
// game.
GlRenderer::GlRenderer(Window& window) : impl_(std::make_unique<Impl>(window)) {
    for (Shader* s : Shader::All()) Compile(*s);
    impl_->shader2D = std::make_unique<Shader>("2D", k2DVertex, k2DFragment, ShaderLighting::Unlit, true, 4000,
                                               std::vector<ShaderProperty>{});
    Compile(*impl_->shader2D);
    impl_->white = Texture::Solid(Color::White(), "white");
    // Has to be set before the first upload, which is when TextureHandle reads it.
    impl_->white->mipmaps = false;
    impl_->lineMaterial = std::make_unique<Material>(Shader::Find("Line"), "line");
    impl_->ResizeFrame(window.width(), window.height());

    glGenVertexArrays(1, &impl_->emptyVertexArray);
    glGenVertexArrays(1, &impl_->lineArray);
    glGenBuffers(1, &impl_->lineBuffer);
    glBindVertexArray(impl_->lineArray);
    // The attribute setup below ties the vertex array to this buffer. DrawLines later replaces the
    // buffer's contents but keeps its name, so the setup holds for good.
    glBindBuffer(GL_ARRAY_BUFFER, impl_->lineBuffer);
    Impl::SetupMeshAttributes();

    glGenVertexArrays(1, &impl_->array2D);
    glGenBuffers(1, &impl_->buffer2D);
    glGenBuffers(1, &impl_->index2D);
    glBindVertexArray(impl_->array2D);
    glBindBuffer(GL_ARRAY_BUFFER, impl_->buffer2D);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    // Unlike mesh vertices, 2D vertices keep their colour as four floats, so there is no
    // normalising.
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
    // Gives cameras a real screen size before the first RenderFrame, for code that asks for a ray
    // or an aspect early on.
    Screen::SetSize(window.width(), window.height());
}

GlRenderer::~GlRenderer() {
    // The context goes with the window; objects still holding handles keep stale numbers,
    // so forget them here for a renderer made later in the same run (tests).
    for (Shader* s : Shader::All()) {
        if (s->gpuProgram) glDeleteProgram(s->gpuProgram);
        s->gpuProgram = 0;
        s->gpuUniforms.clear();
    }
    if (impl_->lastFrameDone) glDeleteSync(impl_->lastFrameDone);
    // The calls in this destructor need the GL context, so the window must outlive the renderer.
    impl_->ReleaseQueued();
}

// Replaces a shader's program. The handle and the uniform cache are reset before linking, so if
// Link throws, the shader is left with no program and the draw functions skip it.
void GlRenderer::Compile(const Shader& shader) {
    if (shader.gpuProgram) glDeleteProgram(shader.gpuProgram);
    shader.gpuProgram = 0;
    shader.gpuUniforms.clear();
    shader.gpuProgram = Link(shader.vertexBody(), shader.fragmentBody(), shader.name());
}

// Keeps a copy, so the caller may clear or reuse its list at once. It is drawn by the next
// RenderFrame and then dropped.
void GlRenderer::Draw2D(const DrawList2D& list) { impl_->queued2D.push_back(list); }

// Runs one frame: releases and resizes first, then the cameras, then the 2D pass, then the
// hand-over to the window or the offscreen fence. Lights and the visibility stamp are taken once
// and shared by the cameras.
void GlRenderer::RenderFrame() {
    Impl& m = *impl_;
    m.ReleaseQueued();
    m.ResizeFrame(m.window.width(), m.window.height());
    // Cameras compute their rectangle and aspect from Screen, so it must match the framebuffer
    // before any of them draws.
    Screen::SetSize(m.window.width(), m.window.height());
    stats_ = {};
    m.GatherLights();
    const std::uint64_t stamp = MeshRenderer::NextVisibilityStamp();
    const std::vector<Camera*> cameras = CamerasByDepth();
    if (cameras.empty()) {
        if (!m.warnedNoCamera && m.framesDrawn > 0) {
            Log::Warning("no camera is drawing: the frame stays black");
            m.warnedNoCamera = true;
        }
        // Normally the cameras clear the frame. With none, the previous picture would stay, so it
        // is cleared to black here.
        glBindFramebuffer(GL_FRAMEBUFFER, m.frameBuffer);
        glViewport(0, 0, m.frameW, m.frameH);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ++m.framesDrawn;
    for (Camera* c : cameras) m.DrawCamera(*c, stamp, stats_);

    // The 2D pass over the whole screen.
    glBindFramebuffer(GL_FRAMEBUFFER, m.frameBuffer);
    glViewport(0, 0, m.frameW, m.frameH);
    if (overlaySource) overlaySource(m.overlays);
    else m.overlays.clear();
    // Skips the state changes when there is nothing 2D to draw.
    if (!m.queued2D.empty() || !m.overlays.empty()) {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(m.shader2D->gpuProgram);
        // Maps pixels to clip space with y up: in a frame 1280 wide, x = 0 goes to -1, 640 to 0
        // and 1280 to 1.
        const Mat4 screen = glm::ortho(0.0f, static_cast<float>(m.frameW), 0.0f, static_cast<float>(m.frameH), -1.0f, 1.0f);
        glUniformMatrix4fv(Uniform(*m.shader2D, "uScreen"), 1, GL_FALSE, glm::value_ptr(screen));
        glUniform1i(Uniform(*m.shader2D, "uTexture"), 0);
        glActiveTexture(GL_TEXTURE0);
        // Overlays are drawn first, so the queued lists appear on top of them.
        for (const DrawList2D& l : m.overlays) m.Draw2DList(l, stats_);
        for (const DrawList2D& l : m.queued2D) m.Draw2DList(l, stats_);
        glDisable(GL_BLEND);
    }
    m.queued2D.clear();
    glBindVertexArray(0);

    if (!m.window.offscreen()) {
        // The window gets a plain copy. The picture also stays in frameBuffer, where CaptureFrame
        // can read it after the swap, when the window's own back buffer is no longer defined.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, m.frameW, m.frameH, 0, 0, m.frameW, m.frameH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m.window.Present();
    } else {
        m.EndOffscreenFrame();
    }
}

// Reads the last frame back into a texture, in GL's order with the bottom row first. glReadPixels
// has to wait until the GPU has finished drawing, so this is slow for use in every frame.
std::unique_ptr<Texture> GlRenderer::CaptureFrame() {
    Impl& m = *impl_;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(m.frameW) * static_cast<std::size_t>(m.frameH) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.frameBuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m.frameW, m.frameH, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return std::make_unique<Texture>(m.frameW, m.frameH, std::move(pixels), "frame");
}

// Saves the last frame as a PNG. On failure it logs the reason, copies it to error when given, and
// returns false. The picture is written under a temporary name and renamed at the end, so an
// existing screenshot is not replaced by a half-written one.
bool GlRenderer::Screenshot(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Log::Error("{}", why);
        return false;
    };
    std::unique_ptr<Texture> frame = CaptureFrame();
    const int w = frame->width(), h = frame->height();
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // PNG rows run top to bottom; the frame's bottom to top.
    std::vector<std::uint8_t> flipped(frame->pixels().size());
    for (int y = 0; y < h; ++y) {
        // In a picture 3 rows high, source row 0 goes to row 2, 1 stays, and 2 goes to 0.
        std::memcpy(&flipped[static_cast<std::size_t>(h - 1 - y) * row], &frame->pixels()[static_cast<std::size_t>(y) * row], row);
    }
    std::error_code ec;
    // An error here is not checked on its own: if the folder is missing, writing the file fails
    // and is reported below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path temp = file;
    // Appends to the full name, so shot.png is written as shot.png.writing in the same folder,
    // where a rename does not have to cross file systems.
    temp += ".writing";
    // Opaque pictures: the alpha left by blending means nothing on its own.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(temp.c_str(), w, h, 4, flipped.data(), static_cast<int>(row))) {
        std::filesystem::remove(temp, ec);
        return fail("cannot write screenshot " + file.string());
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return fail("cannot write screenshot " + file.string() + ": " + ec.message());
    }
    return true;
}

}  // namespace engine
