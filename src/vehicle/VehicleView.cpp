#include "vehicle/VehicleView.h"

#include "engine/scene/GameObject.h"
#include "engine/vehicles/VehicleController.h"
#include "vehicle/RigParts.h"

void VehicleView::Reflect(engine::Reflector<VehicleView>& r) {
    r.field("carID", &VehicleView::carID);
    r.field("steeringWheel", &VehicleView::steeringWheel);
    r.field("driverView", &VehicleView::driverView);
    r.field("Spion", &VehicleView::Spion);
    r.field("viewDistance", &VehicleView::viewDistance);
    r.field("viewHeight", &VehicleView::viewHeight);
    r.operation("Generate", &VehicleView::Generate);
}

void VehicleView::Generate() {
    if (engine::GameObject* wheel = RigParts::Find("Setir")) steeringWheel = &wheel->transform();
    if (engine::GameObject* mirrors = RigParts::Find("SpionSet")) Spion = mirrors;
    if (engine::GameObject* seat = RigParts::Find("CameraSopir")) driverView = &seat->transform();
}

void VehicleView::OnEnable() {
    vehicle_ = GetComponent<engine::VehicleController>();
    // The mirrors belong to the driver's-seat view; the camera rig shows them there.
    if (Spion) Spion->SetActive(false);
}

void VehicleView::OnFrame() {
    if (!steeringWheel || !engine::Object::IsAlive(vehicle_)) return;
    const float lock = vehicle_->maxSteerAngle();
    // Half the wheel's turn each way: full right lock (a positive steer angle) shows −210°
    // about the cab wheel's z, full left +210°. The x and y tilt of the column stay.
    const float turn = lock > 0 ? -0.5f * degreesOfRotation_ * (vehicle_->steerAngle() / lock) : 0.0f;
    const engine::Vec3 e = steeringWheel->localEulerAngles();
    steeringWheel->setLocalEulerAngles({e.x, e.y, turn});
}

ENGINE_REGISTER_TYPE(VehicleView)
