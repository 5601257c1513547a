// The driver's-seat camera mode: the camera sits on the vehicle's driver point with the
// mirror set shown.
#include "cameras/CameraController.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Show.h"
#include "engine/scene/Transform.h"
#include "vehicle/VehicleView.h"

using engine::Object;
using engine::Transform;
using engine::Vec3;

void CameraAttachTo::Reflect(engine::Reflector<CameraAttachTo>& r) { r.field("attachTarget", &CameraAttachTo::attachTarget); }

// Overwrites any seat point set through the reflected field, and keeps the mirror set that Enter
// shows.
void CameraAttachTo::SetViewConfig(VehicleView& view) {
    attachTarget = view.driverView;
    Spion_ = view.Spion;
}

void CameraAttachTo::Initialize(Transform& self) { camera_ = self.gameObject().GetComponentInChildren<engine::Camera>(true); }

void CameraAttachTo::Enter(Transform&, Transform*, const Vec3&) { engine::Show(Spion_, true); }

void CameraAttachTo::Step(Transform& self, Transform* target, const Vec3&) {
    // A vehicle without a live driver point still gets a view, from its own origin and heading;
    // with neither alive, the camera stays where it was.
    Transform* point = Object::IsAlive(attachTarget) ? attachTarget : target;
    if (!Object::IsAlive(point)) return;
    if (Object::IsAlive(camera_)) camera_->fieldOfView = kFieldOfView;
    // The pose is copied undamped, so the view stays rigid with the seat through every turn and
    // bump.
    self.SetPositionAndRotation(point->position(), point->rotation());
}

ENGINE_REGISTER_TYPE(CameraAttachTo)
