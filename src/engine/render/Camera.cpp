/*
 * Turns a camera's settings into the matrices, pixel rectangles and rays used for drawing and
 * picking. The size of the target gives the pixel rectangle, that gives the aspect ratio, and the
 * aspect ratio feeds the projection, so a change of window, texture or viewport shows in the next
 * call without any cached state. Enabling and disabling keeps a shared list, which main() and
 * all() read.
 */
#include "engine/render/Camera.h"

#include "engine/render/EnabledList.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <algorithm>

namespace engine {
namespace {
EnabledList<Camera>& cameras() {
    // Built on the first call, so a camera enabled during static initialisation still finds a
    // constructed list.
    static EnabledList<Camera> l;
    return l;
}
}  // namespace

void Camera::Reflect(Reflector<Camera>& r) {
    r.field("depth", &Camera::depth);
    r.field("fieldOfView", &Camera::fieldOfView);
    r.field("nearClip", &Camera::nearClip);
    r.field("farClip", &Camera::farClip);
    r.field("clearMode", &Camera::clearMode);
    r.field("backgroundColor", &Camera::backgroundColor);
    r.field("viewport", &Camera::viewport);
    r.field("targetTexture", &Camera::targetTexture);
    r.field("cullingMask", &Camera::cullingMask);
    r.field("invertCulling", &Camera::invertCulling);
    r.field("qualityLevel", &Camera::qualityLevel);
    r.field("drawInterval", &Camera::drawInterval);
    r.field("drawOffset", &Camera::drawOffset);
    r.field("lineWidthScale", &Camera::lineWidthScale);
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale is left out on purpose: a scaled parent or object must not stretch the picture or
    // change view-space distances.
    Mat4 placement = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(placement);
}

Mat4 Camera::projectionMatrix() const {
    if (customProjection_) return projection_;
    // Left-handed: camera-frame +z (forward) goes to GL's depth range -1 (near) .. 1 (far),
    // x and y keep their directions. No axis flips, so faces keep their winding on screen.
    return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect(), nearClip, farClip);
}

void Camera::SetCustomProjection(const Mat4& projection) {
    projection_ = projection;
    customProjection_ = true;
}

void Camera::ResetProjection() { customProjection_ = false; }

int Camera::quality() const {
    const int game = QualitySettings::level();
    // With the game at level 2, a camera set to 1 draws at 1, while one set to 5 stays at 2.
    return qualityLevel < 0 ? game : std::min(game, qualityLevel);
}

bool Camera::DrawsOnFrame(std::uint64_t frame) const {
    if (drawInterval <= 1) return true;
    const auto interval = static_cast<std::uint64_t>(drawInterval);
    // With interval 3 and offset 4 the camera draws when frame % 3 is 1: frames 1, 4, 7. A
    // negative offset counts as 0.
    return frame % interval == static_cast<std::uint64_t>(std::max(drawOffset, 0)) % interval;
}

Vec2 Camera::targetSize() const {
    if (targetTexture && Object::IsAlive(targetTexture)) {
        return {static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())};
    }
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vec4 Camera::pixelRect() const {
    Vec2 size = targetSize();
    Vec4 v = glm::clamp(viewport, Vec4(0), Vec4(1));
    return {v.x * size.x, v.y * size.y, v.z * size.x, v.w * size.y};
}

float Camera::aspect() const {
    Vec4 r = pixelRect();
    // A viewport of no height would divide by zero, so it gets a square aspect.
    return r.w > 0 ? r.z / r.w : 1.0f;
}

Ray Camera::ScreenPointToRay(Vec2 pixels) const {
    Vec4 r = pixelRect();
    // Maps the rectangle to -1..1: in one 800 pixels wide starting at x = 0, pixel 200 gives 200 /
    // 800 * 2 - 1 = -0.5.
    Vec2 ndc{(pixels.x - r.x) / std::max(r.z, 1.0f) * 2.0f - 1.0f, (pixels.y - r.y) / std::max(r.w, 1.0f) * 2.0f - 1.0f};
    Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vec4 nearPoint = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves w other than 1, so both points need the divide before they are
    // world positions.
    Vec3 a = Vec3(nearPoint) / nearPoint.w;
    Vec3 b = Vec3(farPoint) / farPoint.w;
    return {a, Normalized(b - a)};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec4 view = viewMatrix() * Vec4(world, 1.0f);
    Vec4 clip = projectionMatrix() * view;
    Vec4 r = pixelRect();
    // Keeps the divide finite for a point level with the camera. A negative w passes through, so
    // callers must check that z is positive before using x and y.
    float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {r.x + (clip.x / w + 1.0f) * 0.5f * r.z, r.y + (clip.y / w + 1.0f) * 0.5f * r.w, view.z};
}

Camera* Camera::main() {
    for (Camera* c : cameras().items) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

const std::vector<Camera*>& Camera::all() { return cameras().items; }
void Camera::OnEnable() { cameras().Add(this); }
void Camera::OnDisable() { cameras().Remove(this); }

}  // namespace engine

ENGINE_REGISTER_TYPE_AS(engine::Camera, "Camera")
