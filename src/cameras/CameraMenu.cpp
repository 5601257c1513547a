/*
 * Drives the menu's orbit camera and the look-around turns. For the orbit, the frame tick records
 * whether the UI holds a touch, and the late tick uses that answer, turns touches and wheel into
 * velocities and a wanted distance, then places the camera. Drags change the velocities, not the
 * angles, so the view glides on after the finger lifts. The look-around buttons start routines
 * that turn their object a little per frame.
 */
#include "cameras/CameraMenu.h"

#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/UiEvents.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

namespace {

// Euler angles read back in 0..360; signed, a turn to the left reads −10, not 350.
float Signed180(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

// ---- CameraMenu ----------------------------------------------------------------------------

void CameraMenu::Reflect(engine::Reflector<CameraMenu>& r) {
    r.field("target", &CameraMenu::target);
    r.field("distance", &CameraMenu::distance);
    r.field("distanceMin", &CameraMenu::distanceMin);
    r.field("distanceMax", &CameraMenu::distanceMax);
    r.field("wheelStep", &CameraMenu::wheelStep);
    r.field("smoothTime", &CameraMenu::smoothTime);
    r.field("velocityX", &CameraMenu::velocityX);
    r.field("velocityY", &CameraMenu::velocityY);
    r.field("AutoRotate", &CameraMenu::AutoRotate);
    r.field("orbitingSpeed", &CameraMenu::orbitingSpeed);
    r.operation("ResetValues", &CameraMenu::ResetValues);
}

// The signed pitch matters for the clamp: a camera tilted up by 10 degrees reads 350, becomes −10
// and clamps to 0, where the raw 350 would clamp to 50 and throw the view high above the vehicle.
void CameraMenu::ResetValues() {
    const Vec3 e = transform().eulerAngles();
    yaw_ = e.y;
    pitch_ = engine::Clamp(Signed180(e.x), kMinPitch, kMaxPitch);
    velocityX = 0;
    velocityY = 0;
}

void CameraMenu::OnStart() {
    ResetValues();
    // Starting the eased distance at the wanted one avoids a zoom on the first frames.
    current_ = distance;
    if (auto* body = gameObject().GetComponent<engine::RigidBody>()) body->setFreezeRotation(true);
}

void CameraMenu::OnFrame() {
    // The mouse is touch 0 on the desktop; fingers 0 to 2 are the ones the orbit reads. A
    // touch that went down on the UI stays the UI's until it ends, wherever it moves.
    blocked_ = false;
    for (int id = 0; id < 3; ++id) {
        if (engine::UiEvents::IsPointerOverUi(id)) blocked_ = true;
    }
}

void CameraMenu::OnLateFrame() {
    // Without a target nothing is read or eased, so angles and velocities wait unchanged.
    if (!engine::Object::IsAlive(target)) return;
    const float dt = engine::Time::delta();
    const bool blocked = blocked_;
    const auto& touches = engine::Input::touches();

    if (touches.size() == 1 && !blocked) {
        const engine::Touch& t = touches[0];
        // Movement over the touch's own time is finger speed, and dt turns that into movement per
        // frame. The 0.001 keeps the division finite when deltaTime is 0. With both times at 0.016
        // the factor is about 0.047, so a movement of 10 adds 0.47 degrees per frame.
        const float factor = dt / (t.deltaTime + 0.001f) * 0.05f;
        velocityX += t.deltaPosition.x * factor;
        velocityY += t.deltaPosition.y * factor;
    } else if (touches.size() == 2 && !blocked) {
        const engine::Touch& a = touches[0];
        const engine::Touch& b = touches[1];
        // Taking off each finger's last movement gives the earlier gap. Spreading fingers make
        // before − now negative, which drives the distance toward distanceMin.
        const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        const float now = glm::length(a.position - b.position);
        // The huge gain makes any pinch drive the distance to one of its limits.
        const float wanted = engine::Clamp(distance + (before - now) * 100000.0f, distanceMin, distanceMax);
        distance = engine::Lerp(distance, wanted, dt * smoothTime);
    }
    if (const float notches = engine::Input::scrollDelta(); notches != 0.0f && !blocked)
        distance -= notches * wheelStep;
    // Repeated here because the wheel step above is not limited, and the limits may have changed
    // since the last frame.
    distance = engine::Clamp(distance, distanceMin, distanceMax);

    yaw_ += velocityX;
    pitch_ = engine::Clamp(pitch_ - velocityY, kMinPitch, kMaxPitch);
    const engine::Quat rotation = engine::Euler(pitch_, yaw_, 0.0f);
    current_ = engine::Lerp(current_, distance, smoothTime * dt);
    transform().setRotation(rotation);
    // Backing off along the view's own axis keeps the target in the picture's centre at any yaw
    // and pitch.
    transform().setPosition(target->position() + rotation * Vec3(0, 0, -current_));

    // Both pulls on velocityX have the same rate, so they balance near half of orbitingSpeed: 0.2
    // settles at about 0.098 degrees per frame with dt 0.016 and smoothTime 2.
    if (AutoRotate) velocityX = engine::Lerp(velocityX, orbitingSpeed, dt * smoothTime);
    velocityX = engine::Lerp(velocityX, 0.0f, dt * smoothTime);
    velocityY = engine::Lerp(velocityY, 0.0f, dt * smoothTime);
}

ENGINE_REGISTER_TYPE(CameraMenu)

// ---- CameraRotate --------------------------------------------------------------------------

void CameraRotate::Reflect(engine::Reflector<CameraRotate>& r) {
    r.operation("KeKiri", &CameraRotate::KeKiri);
    r.operation("KeKanan", &CameraRotate::KeKanan);
    r.operation("NoKiri", &CameraRotate::NoKiri);
    r.operation("NoKanan", &CameraRotate::NoKanan);
}

float CameraRotate::heading() const { return Signed180(transform().localEulerAngles().y); }

void CameraRotate::KeKiri() { StartRoutine(Turn(-kStep)); }
void CameraRotate::KeKanan() { StartRoutine(Turn(kStep)); }
void CameraRotate::NoKiri() { StartRoutine(Back(-1.0f)); }
void CameraRotate::NoKanan() { StartRoutine(Back(1.0f)); }

// The step is per frame and not scaled by time, so the angle is fixed and the duration follows the
// frame rate.
engine::Routine CameraRotate::Turn(float step) {
    for (int frame = 0; frame < kFrames; ++frame) {
        transform().Rotate(Vec3(0, step, 0));
        co_await engine::Wait::NextFrame();
    }
}

// From −3 with side −1 it turns 2, then 1, and ends at 0. The frame limit also caps the way back
// at 40 degrees a call.
engine::Routine CameraRotate::Back(float side) {
    for (int frame = 0; frame < kFrames; ++frame) {
        // How far the heading still is on `side`; at centre or past it, the way back ends.
        const float off = side * heading();
        if (off <= 0.0f) break;
        transform().Rotate(Vec3(0, -side * std::min(kStep, off), 0));
        co_await engine::Wait::NextFrame();
    }
}

ENGINE_REGISTER_TYPE(CameraRotate)
