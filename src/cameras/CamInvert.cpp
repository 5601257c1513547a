/*
 * Puts a mirrored projection on the camera beside it and takes it off again when disabled.
 */
#include "cameras/CamInvert.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include <glm/ext/matrix_transform.hpp>

using engine::Object;

engine::Mat4 CamInvert::Mirrored(const engine::Mat4& projection) {
    // The flip stands on the right, so it acts before the projection: the camera-space point (2,
    // 1, -5) is projected as (-2, 1, -5).
    return projection * glm::scale(engine::Mat4(1), engine::Vec3(-1, 1, 1));
}

void CamInvert::OnStart() { camera_ = GetComponent<engine::Camera>(); }

void CamInvert::Apply() {
    if (!Object::IsAlive(camera_)) camera_ = GetComponent<engine::Camera>();
    if (!camera_) return;
    // Must come first: flipping last frame's mirrored projection again would cancel the mirror.
    camera_->ResetProjection();
    camera_->SetCustomProjection(Mirrored(camera_->projectionMatrix()));
    camera_->invertCulling = true;
}

void CamInvert::OnDisable() {
    if (!Object::IsAlive(camera_)) return;
    camera_->ResetProjection();
    camera_->invertCulling = false;
}

ENGINE_REGISTER_TYPE(CamInvert)
