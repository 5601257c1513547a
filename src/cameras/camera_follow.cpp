// The chase camera mode: behind and above the vehicle, turning toward the way it travels.
#include "cameras/CameraController.h"

#include "engine/math/Math.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "vehicle/VehicleView.h"

#include <algorithm>
#include <cmath>

using engine::Object;
using engine::Transform;
using engine::Vec3;

namespace {

// Heading about +y in degrees: 0 faces +z, 90 faces +x.
float Heading(const Transform& t) { return t.eulerAngles().y; }

}  // namespace

void CameraSmoothFollow::Reflect(engine::Reflector<CameraSmoothFollow>& r) {
    r.field("distance", &CameraSmoothFollow::distance);
    r.field("height", &CameraSmoothFollow::height);
    r.field("viewHeightRatio", &CameraSmoothFollow::viewHeightRatio);
    r.field("heightDamping", &CameraSmoothFollow::heightDamping);
    r.field("rotationDamping", &CameraSmoothFollow::rotationDamping);
    r.field("followVelocity", &CameraSmoothFollow::followVelocity);
    r.field("velocityDamping", &CameraSmoothFollow::velocityDamping);
}

void CameraSmoothFollow::SetViewConfig(VehicleView& view) {
    distance = view.viewDistance;
    height = view.viewHeight;
    Spion_ = view.Spion;
}

void CameraSmoothFollow::Enter(Transform&, Transform*, const Vec3&) { engine::Show(Spion_, false); }

void CameraSmoothFollow::Reset(Transform&, Transform* target, const Vec3& offset) {
    if (!Object::IsAlive(target)) return;
    lastTargetPosition_ = target->position() + offset;
    // A small push along the nose, so the first frames of a slow start turn the right way.
    smoothedVelocity_ = target->forward() * 2.0f;
    heading_ = Heading(*target);
}

void CameraSmoothFollow::Step(Transform& self, Transform* target, const Vec3& offset) {
    if (!Object::IsAlive(target)) return;
    const float dt = engine::Time::delta();
    const Vec3 targetPosition = target->position() + offset;

    if (dt > 0.0f) {
        Vec3 velocity = (targetPosition - lastTargetPosition_) / dt;
        velocity.y = 0.0f;
        lastTargetPosition_ = targetPosition;
        if (engine::Magnitude(velocity) > kMinTurnSpeed) {
            smoothedVelocity_ = engine::Lerp(smoothedVelocity_, velocity, std::min(1.0f, velocityDamping * dt));
            heading_ = std::atan2(smoothedVelocity_.x, smoothedVelocity_.z) * engine::kRadToDeg;
        }
    }
    if (!followVelocity) heading_ = Heading(*target);

    const float cameraHeading = engine::LerpAngle(Heading(self), heading_, rotationDamping * dt);
    // Not scaled by dt: with the default damping of 2 the height follows at once.
    const float cameraHeight = engine::Lerp(self.position().y, targetPosition.y + height, engine::Clamp01(heightDamping));

    Vec3 position = targetPosition - (engine::AngleAxis(cameraHeading, engine::Axis::Up) * engine::Axis::Forward) * distance;
    position.y = cameraHeight;
    self.setPosition(position);
    self.LookAt(targetPosition + engine::Axis::Up * (height * viewHeightRatio));
}

ENGINE_REGISTER_TYPE(CameraSmoothFollow)
