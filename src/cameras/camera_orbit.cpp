// The touch-orbit camera mode: a finger drags the camera round the vehicle, two fingers pinch
// the distance; the camera stays in front of obstacles.
#include "cameras/CameraController.h"

#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiSystem.h"
#include "engine/vehicles/VehicleController.h"
#include "vehicle/VehicleView.h"

#include <algorithm>
#include <cmath>
#include <vector>

using engine::Object;
using engine::Transform;
using engine::Vec3;

namespace {

// Euler angles read back in 0..360; a camera tilted up reads 350, not −10.
float Signed180(float degrees) { return degrees > 180.0f ? degrees - 360.0f : degrees; }

}  // namespace

void CameraMouseOrbit::Reflect(engine::Reflector<CameraMouseOrbit>& r) {
    r.field("distance", &CameraMouseOrbit::distance);
    r.field("distanceMin", &CameraMouseOrbit::distanceMin);
    r.field("distanceMax", &CameraMouseOrbit::distanceMax);
    r.field("pivotHeight", &CameraMouseOrbit::pivotHeight);
    r.field("rotation", &CameraMouseOrbit::rotation);
    r.field("velocityX", &CameraMouseOrbit::velocityX);
    r.field("velocityY", &CameraMouseOrbit::velocityY);
    r.field("eventSystem", &CameraMouseOrbit::eventSystem);
}

void CameraMouseOrbit::SetViewConfig(VehicleView& view) {
    // Only the goal changes here; orbitDistance_ eases toward it in Step, so a new view distance
    // glides in. The pivot sits at half the view height: 4 m gives a pivot 2 m above the vehicle's
    // origin.
    distance = view.viewDistance;
    pivotHeight = 0.5f * view.viewHeight;
    Spion_ = view.Spion;
}

Vec3 CameraMouseOrbit::Pivot(const Transform& target) const { return target.position() + engine::Axis::Up * pivotHeight; }

void CameraMouseOrbit::Initialize(Transform& self) {
    controller_ = self.GetComponent<CameraController>();
    camera_ = self.gameObject().GetComponentInChildren<engine::Camera>(true);
    const Vec3 e = self.eulerAngles();
    // Starting from the present pose keeps the first Step from jumping. The pitch must be signed,
    // or a slight upward tilt, read as 350 instead of -10, would meet the pitch clamp as a huge
    // downward one.
    rotationYAxis_ = e.y;
    rotationXAxis_ = Signed180(e.x);
    orbitDistance_ = distance;
    if (!Object::IsAlive(eventSystem)) {
        const auto canvases = engine::UiSystem::RootCanvases();
        eventSystem = canvases.empty() ? nullptr : canvases.front();
    }
}

void CameraMouseOrbit::Enter(Transform&, Transform*, const Vec3&) { engine::Show(Spion_, false); }

void CameraMouseOrbit::Reset(Transform&, Transform* target, const Vec3&) {
    // Also the switch for collisions: Place tests for obstacles only when the target carries a
    // VehicleController.
    vehicle_ = Object::IsAlive(target) ? target->GetComponent<engine::VehicleController>() : nullptr;
}

bool CameraMouseOrbit::PointerOverUi() const {
    // The mouse is touch 0 on the desktop; fingers 0 to 2 are the ones the orbit reads.
    for (int id = 0; id < 3; ++id) {
        if (engine::UiEvents::IsPointerOverUi(id)) return true;
    }
    return false;
}

void CameraMouseOrbit::Place(Transform& self, Transform& target) {
    const Vec3 origin = Pivot(target);
    const bool collide = Object::IsAlive(vehicle_) && Object::IsAlive(controller_) && controller_->cameraCollisions;
    if (!collide) {
        // The camera backs away from the pivot along its own view line. With pitch 30, yaw 0 and
        // distance 10 it stands 5 m above the pivot and 8.66 m behind it.
        self.setPosition(origin + rotation * Vec3(0, 0, -orbitDistance_));
        return;
    }
    const Vec3 back = -(rotation * engine::Axis::Forward);
    const int mask = controller_->collisionMask;
    // The vehicle's own body never pushes the camera in.
    std::vector<engine::Collider*> own = target.gameObject().GetComponentsInChildren<engine::Collider>(true);
    engine::RaycastHit hit;
    // Trigger zones (sensors, stops, finish) are invisible; the camera passes through them.
    constexpr auto kTriggers = engine::QueryTriggers::Ignore;
    if (Object::IsAlive(camera_)) {
        const float nearClip = camera_->nearClip;
        // The sphere covers half the near plane's height plus a 5 cm margin: a near clip of 0.3
        // and a 60 degree view give 0.173 + 0.05 = 0.223 m.
        const float radius = nearClip * std::tan(camera_->fieldOfView * 0.5f * engine::kDegToRad) + 0.05f;
        // The cast ends one near clip short of the orbit distance, and the unblocked camera stands
        // there too: 9.7 m for 10 and 0.3. The floor of 0 keeps a very short orbit from giving a
        // negative length.
        const float length = std::max(0.0f, orbitDistance_ - nearClip);
        const float reach =
            engine::Physics::SphereCast(origin, radius, back, length, hit, mask, kTriggers, own) ? hit.distance : length;
        // Uses the distance the sphere travelled, not the contact point, so the camera stays a
        // radius clear of the surface.
        self.setPosition(origin + back * reach);
    } else {
        const bool blocked = engine::Physics::Raycast(origin, back, orbitDistance_, hit, mask, kTriggers, own);
        self.setPosition(blocked ? hit.point : origin + back * orbitDistance_);
    }
}

void CameraMouseOrbit::Step(Transform& self, Transform* target, const Vec3&) {
    if (!Object::IsAlive(target)) return;
    const float dt = engine::Time::delta();

    // Applies the velocities that touches left in earlier frames, then fades them so a released
    // drag glides out. At dt 0.02 each keeps 90 %, and the orbit distance closes 10 % of its gap.
    rotationYAxis_ += velocityX;
    rotationXAxis_ -= velocityY;
    velocityX = engine::Lerp(velocityX, 0.0f, dt * 5.0f);
    velocityY = engine::Lerp(velocityY, 0.0f, dt * 5.0f);
    orbitDistance_ = engine::Lerp(orbitDistance_, distance, dt * 5.0f);
    rotationXAxis_ = engine::Clamp(rotationXAxis_, kMinPitch, kMaxPitch);

    // Must be set before Place, which reads this member rather than the transform's rotation.
    rotation = engine::Euler(rotationXAxis_, rotationYAxis_, 0.0f);
    self.setRotation(rotation);
    Place(self, *target);

    // Touches read now steer the next frame.
    if (!Object::IsAlive(eventSystem)) {
        eventSystem = nullptr;
        if (engine::Input::touchCount() > 0) {
            const auto canvases = engine::UiSystem::RootCanvases();
            if (!canvases.empty()) eventSystem = canvases.front();
        }
    }
    if (eventSystem) uiBlocking_ = PointerOverUi();
    // Leaving only after the camera is placed means a finger on the HUD blocks new input, while
    // the glide and the following go on.
    if (uiBlocking_) return;

    const auto& touches = engine::Input::touches();
    if (touches.size() == 1) {
        const engine::Touch& t = touches[0];
        // Rescales movement reported over the touch's own interval to this frame; the 0.001 avoids
        // dividing by zero. With dt 0.02 and a touch interval of 0.019 the factor is 1, so 10
        // pixels add 0.3 degrees per frame.
        const float factor = dt / (t.deltaTime + 0.001f);
        velocityX += t.deltaPosition.x * factor * 0.03f;
        velocityY += t.deltaPosition.y * factor * 0.03f;
    } else if (touches.size() == 2) {
        const engine::Touch& a = touches[0];
        const engine::Touch& b = touches[1];
        // Taking each finger's movement back off gives the previous gap. Fingers closing make it
        // larger than the present one, which raises the distance; still fingers leave it
        // unchanged.
        const float before = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
        const float now = glm::length(a.position - b.position);
        // The huge gain makes any pinch drive the distance to one of its limits.
        const float wanted = engine::Clamp(distance + (before - now) * 100000.0f * 3.0f, distanceMin, distanceMax);
        // Eases toward the limit the pinch chose: at dt 0.02 a step covers 3 %, so 10 m heading
        // for 20 becomes 10.3.
        distance = engine::Lerp(distance, wanted, dt * 1.5f);
    }
}

ENGINE_REGISTER_TYPE(CameraMouseOrbit)
