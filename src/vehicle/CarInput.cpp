#include "vehicle/CarInput.h"

#include "core/StoreKeys.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/store/SettingsStore.h"
#include "engine/vehicles/VehicleController.h"
#include "vehicle/GameInput.h"
#include "vehicle/Setir.h"
#include "vehicle/Transmisi.h"

#include <string>

void CarInput::Reflect(engine::Reflector<CarInput>&) {}

void CarInput::OnStart() { vehicle_ = GetComponent<engine::VehicleController>(); }

void CarInput::OnPhysicsStep() {
    GetInput();
    ApplyInput();
}

void CarInput::GetInput() {
    // Read every step so a mode changed in the store takes effect on the next step.
    const std::string mode = engine::SettingsStore::Instance().GetString(StoreKeys::Setir);
    if (mode == "Tombol") {
        steer_ = engine::MoveTowards(steer_, GameInput::steerAmount, kSteerRate);
    } else if (mode == "Tilt") {
        steer_ = engine::MoveTowards(steer_, engine::Input::acceleration().x, kSteerRate);
    } else {
        // The wheel already returns to centre on its own; smoothing it again would lag.
        steer_ = Setir::GetInput();
    }
    accell_ = engine::MoveTowards(accell_, GameInput::accelAmount, kAccelRate);
    brake_ = engine::MoveTowards(brake_, GameInput::brakeAmount, kBrakeRate);
    handbrake_ = engine::MoveTowards(handbrake_, GameInput::handbrakeAmount, kHandbrakeRate);
}

void CarInput::ApplyInput() {
    if (!vehicle_) return;
    vehicle_->setSteer(steer_);
    vehicle_->setThrottle(accell_);
    vehicle_->setBrake(brake_);
    // The gear selector's hold (P, handbrake) wins over the pedal value in every step.
    vehicle_->setHandbrake(Transmisi::HandbrakeHold(*vehicle_).value_or(handbrake_));
}

ENGINE_REGISTER_TYPE(CarInput)
