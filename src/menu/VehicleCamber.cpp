/*
 * Turns camber angles and a ride height into wheel pivot rotations and a body offset. On creation
 * the car index is copied first, because the store keys need it; then the authored pose is
 * captured and the values are loaded and applied. SetValues replaces the values without storing
 * them. Late frames rework only the leans, so a new height shows after the next Apply.
 */
#include "menu/VehicleCamber.h"

#include "core/StoreKeys.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/WheelCollider.h"
#include "vehicle/VehicleView.h"

ENGINE_REGISTER_TYPE(VehicleCamber)

void VehicleCamber::Reflect(engine::Reflector<VehicleCamber>& r) {
    r.field("vehicleView", &VehicleCamber::vehicleView);
    r.field("carID", &VehicleCamber::carID);
    r.field("AirSus", &VehicleCamber::AirSus);
    r.field("WheelFL", &VehicleCamber::WheelFL);
    r.field("WheelFR", &VehicleCamber::WheelFR);
    r.field("WheelRL", &VehicleCamber::WheelRL);
    r.field("WheelRR", &VehicleCamber::WheelRR);
    r.field("WheelRL2", &VehicleCamber::WheelRL2);
    r.field("WheelRR2", &VehicleCamber::WheelRR2);
    r.field("CamberFL", &VehicleCamber::CamberFL);
    r.field("CamberFR", &VehicleCamber::CamberFR);
    r.field("CamberRL", &VehicleCamber::CamberRL);
    r.field("CamberRR", &VehicleCamber::CamberRR);
    r.field("AirSusValue", &VehicleCamber::AirSusValue);
    r.operation("Apply", &VehicleCamber::Apply);
}

void VehicleCamber::OnCreate() {
    vehicleView = GetComponent<VehicleView>();
    if (vehicleView) carID = vehicleView->carID;
    TakeAuthoredPose();
    Load();
    Apply();
}

void VehicleCamber::TakeAuthoredPose() {
    // Apply calls this as well, and a second capture would take the leaned pose as the authored
    // one: a 5 degree lean would become 10 on a standing wheel.
    if (taken_) return;
    taken_ = true;
    engine::GameObject* wheels[6] = {WheelFL, WheelFR, WheelRL, WheelRR, WheelRL2, WheelRR2};
    for (int i = 0; i < 6; ++i) {
        pivots_[i].object = wheels[i];
        if (wheels[i]) pivots_[i].authored = wheels[i]->transform().localRotation();
    }
    if (AirSus) bodyAuthored_ = AirSus->transform().localPosition();
}

void VehicleCamber::Load() {
    const auto& store = engine::SettingsStore::Instance();
    using W = StoreKeys::Wheel;
    CamberFL = store.GetFloat(StoreKeys::CamberKey(W::FL, carID));
    CamberFR = store.GetFloat(StoreKeys::CamberKey(W::FR, carID));
    CamberRL = store.GetFloat(StoreKeys::CamberKey(W::RL, carID));
    CamberRR = store.GetFloat(StoreKeys::CamberKey(W::RR, carID));
    AirSusValue = store.GetFloat(StoreKeys::AirSusKey(carID));
}

void VehicleCamber::SetValues(float front, float rear, float height) {
    CamberFL = front;
    // The mirrored sign tilts both sides alike: a front value of -3 gives -3 on the left and 3 on
    // the right.
    CamberFR = -front;
    CamberRL = rear;
    CamberRR = -rear;
    AirSusValue = height;
    Apply();
}

void VehicleCamber::Lean(const Pivot& pivot, float degrees) const {
    if (!pivot.object) return;
    engine::Transform& t = pivot.object->transform();
    const engine::Quat lean = engine::AngleAxis(degrees, {0, 0, 1});
    engine::Transform* wheel = t.parent();
    // The rolling wheel's turn R and the same wheel without its roll S (the body's turn and
    // the steering): the pivot's turn R⁻¹·S·lean·S⁻¹·R·authored leans it about S's forward
    // axis, whatever the roll. Standing still (R = S) this is lean·authored.
    const engine::VehicleController* dynamics = GetComponent<engine::VehicleController>();
    const engine::VehicleWheel* entry = nullptr;
    if (dynamics && wheel)
        for (const engine::VehicleWheel& w : dynamics->wheels)
            if (w.visual == wheel && w.collider) entry = &w;
    // Without a controller wheel whose visual is the pivot's parent, there is no roll or steering
    // to account for, so the lean goes straight onto the authored turn.
    if (!entry) {
        t.setLocalRotation(lean * pivot.authored);
        return;
    }
    const engine::RigidBody* body = GetComponent<engine::RigidBody>();
    const engine::Quat bodyTurn = body ? body->rotation() : transform().rotation();
    const engine::Quat R = wheel->rotation();
    // Multiplying on the right turns the steering about the body's own up axis, so S carries the
    // body's pose and the steer angle but no roll.
    const engine::Quat S = bodyTurn * engine::AngleAxis(entry->collider->steerAngle(), {0, 1, 0});
    // With R = S·roll the product is roll⁻¹·lean·roll·authored. Placed under the wheel it becomes
    // S·lean·roll·authored, so the lean acts outside the roll. The result starts from the authored
    // turn each time, so frames don't add up.
    t.setLocalRotation(glm::normalize(glm::conjugate(R) * S * lean * glm::conjugate(S) * R * pivot.authored));
}

void VehicleCamber::ApplyLeans() {
    // The order must match the wheels array in TakeAuthoredPose; the last two entries give the
    // second rear axle the first one's angles.
    const float lean[6] = {CamberFL, CamberFR, CamberRL, CamberRR, CamberRL, CamberRR};
    for (int i = 0; i < 6; ++i) Lean(pivots_[i], lean[i]);
}

void VehicleCamber::Apply() {
    TakeAuthoredPose();
    ApplyLeans();
    // Added to the authored position, not the current one, so repeated calls don't stack: 0.5 with
    // a value of 0.1 stays at 0.6.
    if (AirSus) AirSus->transform().setLocalPosition(bodyAuthored_ + engine::Vec3{0, AirSusValue, 0});
}

void VehicleCamber::OnLateFrame() { ApplyLeans(); }
