/*
 * Stores what the pedal and steering operations pass in four class-wide targets, unchanged and
 * unclamped; a call on one instance therefore acts for all, and the last write stands until
 * another write or Release replaces it.
 */
#include "vehicle/GameInput.h"

void GameInput::Reflect(engine::Reflector<GameInput>& r) {
    r.operation("VehicleAccel", &GameInput::VehicleAccel);
    r.operation("VehicleSteer", &GameInput::VehicleSteer);
    r.operation("VehicleBrake", &GameInput::VehicleBrake);
    r.operation("VehicleHandbrake", &GameInput::VehicleHandbrake);
}

void GameInput::VehicleAccel(float amount) { accelAmount = amount; }
void GameInput::VehicleSteer(float amount) { steerAmount = amount; }
void GameInput::VehicleBrake(float amount) { brakeAmount = amount; }
void GameInput::VehicleHandbrake(float amount) { handbrakeAmount = amount; }

void GameInput::Release() {
    accelAmount = 0;
    steerAmount = 0;
    brakeAmount = 0;
    handbrakeAmount = 0;
}

ENGINE_REGISTER_TYPE(GameInput)
