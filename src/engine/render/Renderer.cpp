/*
 * Keeps what renderers share: the installed instance, the registry of draw sources, and the choice
 * of cameras and meshes for a frame. Install points the main loop and the screenshot command at
 * one renderer. In the headless frame, one new visibility stamp is taken, then Cull runs for each
 * camera in depth order and marks the meshes it keeps.
 */
#include "engine/render/Renderer.h"

#include "engine/app/Automation.h"
#include "engine/app/MainLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <array>
#include <map>

namespace engine {
namespace {
Renderer* currentRenderer = nullptr;

// A function-local static is built on first use, so sources can be added during static
// initialisation. The map runs them in id order, which is the order they were added.
std::map<int, Renderer::DrawSource>& drawSources() {
    static std::map<int, Renderer::DrawSource> s;
    return s;
}

// The six planes of a GL clip-space frustum in world space (a·p + d >= 0 inside), taken
// from the rows of projection x view.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m) {
    // glm indexes columns first, so a row is gathered across the four columns.
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    const Vec4 r3 = row(3);
    return {r3 + row(0), r3 - row(0), r3 + row(1), r3 - row(1), r3 + row(2), r3 - row(2)};
}

bool Touches(const std::array<Vec4, 6>& planes, const Bounds& b) {
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        // The box's half-size along the normal. With n = (1, 0, 0), w = 0 and x extent 2, a centre
        // at x = -3 is culled since -3 < -2. The planes need no normalising, as both sides scale
        // with n.
        const float reach = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w < -reach) return false;
    }
    return true;
}
}  // namespace

Renderer::~Renderer() {
    // If another renderer was installed later, the hooks belong to it and stay.
    if (currentRenderer == this) {
        currentRenderer = nullptr;
        MainLoop::hooks().render = nullptr;
        Automation::screenshot = nullptr;
    }
}

void Renderer::Install() {
    currentRenderer = this;
    MainLoop::hooks().render = [this] { RenderFrame(); };
    Automation::screenshot = [this](const std::filesystem::path& file, std::string& error) {
        return Screenshot(file, &error);
    };
}

Renderer* Renderer::current() { return currentRenderer; }

int Renderer::AddDrawSource(DrawSource source) {
    static int next = 1;
    drawSources()[next] = std::move(source);
    return next++;
}

void Renderer::RemoveDrawSource(int id) { drawSources().erase(id); }

void Renderer::CollectDrawSources(const Camera& camera, std::vector<DrawItem>& out) {
    for (auto& [id, source] : drawSources()) {
        if (source) source(camera, out);
    }
}

std::vector<Camera*> Renderer::CamerasByDepth() {
    std::vector<Camera*> cams;
    const std::uint64_t frame = Time::frameCount();
    for (Camera* c : Camera::all()) {
        if (c->DrawsOnFrame(frame)) cams.push_back(c);
    }
    std::stable_sort(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cams;
}

void Renderer::Cull(const Camera& camera, std::uint64_t stamp, std::vector<MeshRenderer*>& out) {
    const auto planes = FrustumPlanes(camera.projectionMatrix() * camera.viewMatrix());
    const Vec3 eye = camera.transform().position();
    const float reach = camera.farClip * QualitySettings::drawDistanceScale(camera.quality());
    for (MeshRenderer* r : MeshRenderer::all()) {
        // The shift binds tighter than &, so this tests the mask bit of the object's layer.
        if (!r->mesh || !(camera.cullingMask >> r->gameObject().layer() & 1u)) continue;
        const Bounds b = r->worldBounds();
        // Measures to the near side of the box's bounding sphere: centre 120 away, half-diagonal
        // 30 and reach 100 give 90, so it is kept.
        if (glm::length(b.center - eye) - glm::length(b.extents) > reach) continue;
        if (!Touches(planes, b)) continue;
        r->MarkVisible(stamp);
        out.push_back(r);
    }
}

void NullRenderer::RenderFrame() {
    // All cameras share one stamp, so being kept by a single camera is enough to count as visible.
    const std::uint64_t stamp = MeshRenderer::NextVisibilityStamp();
    std::vector<MeshRenderer*> seen;
    stats_ = {};
    for (Camera* camera : CamerasByDepth()) {
        seen.clear();
        Cull(*camera, stamp, seen);
        ++stats_.cameras;
    }
}

bool NullRenderer::Screenshot(const std::filesystem::path& file, std::string* error) {
    if (error) *error = "cannot write " + file.string() + ": the headless renderer draws no pictures";
    return false;
}

}  // namespace engine
