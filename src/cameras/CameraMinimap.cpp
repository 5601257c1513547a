/*
 * Keeps the map camera over the player's vehicle and feeds its drawing to the HUD picture. Start
 * hands the camera its drawing settings and makes the pair of textures. After that the late tick
 * finds the vehicle if needed, lets the textures take turns, and sets the camera's place and
 * projection from the vehicle's heading.
 */
#include "cameras/CameraMinimap.h"

#include "cameras/CameraPicture.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/RawImage.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>
#include <cmath>

using engine::Object;
using engine::Vec3;

void CameraMinimap::Reflect(engine::Reflector<CameraMinimap>& r) {
    r.field("height", &CameraMinimap::height);
    r.field("tilt", &CameraMinimap::tilt);
    r.field("viewSize", &CameraMinimap::viewSize);
    r.field("picture", &CameraMinimap::picture);
    r.field("resolution", &CameraMinimap::resolution);
    r.field("qualityLevel", &CameraMinimap::qualityLevel);
    r.field("lineWidthScale", &CameraMinimap::lineWidthScale);
    r.field("drawInterval", &CameraMinimap::drawInterval);
    r.field("drawOffset", &CameraMinimap::drawOffset);
}

// With h 120 and tilt 45 the pull-back is 120, so heading 90 gives an offset of (−120, 120, 0).
// The lower limit of 10 degrees keeps h / tan(t) from growing without bound.
Vec3 CameraMinimap::CameraPosition(Vec3 position, float heading, float h, float tiltDegrees) {
    const float t = std::clamp(tiltDegrees, 10.0f, 90.0f) * engine::kDegToRad;
    // Near 90 degrees the tangent is huge and rounding can flip its sign, so straight down gets
    // exactly 0.
    const float back = t >= 0.5f * engine::kPi - 1e-4f ? 0.0f : h / std::tan(t);
    const float yaw = heading * engine::kDegToRad;
    return position + Vec3(-std::sin(yaw) * back, h, -std::cos(yaw) * back);
}

// The arguments are x, then z, so that +z gives 0 and +x gives 90.
float CameraMinimap::Heading(const engine::Transform& vehicle) {
    const Vec3 f = vehicle.forward();
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;   // nose straight up or down
    return std::atan2(f.x, f.z) * engine::kRadToDeg;
}

// These settings are copied once, so later changes to the fields do not reach the camera from
// here; height, tilt and viewSize are read again in the late tick.
void CameraMinimap::OnStart() {
    camera_ = GetComponent<engine::Camera>();
    if (camera_) {
        camera_->qualityLevel = qualityLevel;
        camera_->drawInterval = drawInterval;
        camera_->drawOffset = drawOffset;
        camera_->lineWidthScale = lineWidthScale;
        targets_ = std::make_unique<CameraPicture>(camera_, picture, resolution, "minimap");
    }
}

void CameraMinimap::ApplyProjection() {
    if (!Object::IsAlive(camera_)) return;
    if (viewSize <= 0) {
        camera_->ResetProjection();
        return;
    }
    // Left-handed like the camera's own perspective: camera +z goes to the far plane.
    const float s = viewSize, a = camera_->aspect();
    // The half width is the half height times the aspect: viewSize 40 at aspect 2 covers 160 by 80
    // metres.
    camera_->SetCustomProjection(glm::orthoLH_NO(-s * a, s * a, -s, s, camera_->nearClip, camera_->farClip));
}

void CameraMinimap::OnLateFrame() {
    // The vehicle is made by the drive's start and replaced by a new drive: look again while
    // there is none.
    if (!Object::IsAlive(player_)) {
        engine::GameObject* p = engine::FindWithTag("Player");
        player_ = p ? &p->transform() : nullptr;
    }
    // Comes before the return below, so finished drawings still reach the picture while there is
    // no vehicle.
    if (targets_) targets_->Prepare(engine::Time::frameCount());
    if (!player_) return;
    const float heading = Heading(*player_);
    // The tilt is limited to the same range as in CameraPosition; otherwise the view would miss
    // the vehicle.
    transform().SetPositionAndRotation(CameraPosition(player_->position(), heading, height, tilt),
                                       engine::Euler({std::clamp(tilt, 10.0f, 90.0f), heading, 0}));
    ApplyProjection();
}

void CameraMinimap::OnDisable() {
    if (Object::IsAlive(camera_)) camera_->ResetProjection();
}

ENGINE_REGISTER_TYPE(CameraMinimap)
