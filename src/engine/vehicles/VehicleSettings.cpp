/*
 * Computes engine torque from a curve of points and lists every tuning field by name for the
 * reflector. VehicleController reads these values both when it applies them to the body and wheels
 * and while driving, so some edits act at once and others wait for ApplySettings.
 */
#include "engine/vehicles/VehicleSettings.h"

#include <algorithm>

namespace engine {

// Walks the points in order, so they must be sorted by rising rpm. An empty curve gives no drive
// at all.
float EngineSettings::TorqueAt(float rpm) const {
    if (torqueCurve.empty()) return 0;
    if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
    for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vec2 a = torqueCurve[i - 1], b = torqueCurve[i];
        // At 2,000 rpm the default points (1500, 115) and (2500, 130) give 122.5 N·m. Two points
        // at the same rpm make a step: exactly there the earlier torque holds, and just above it
        // the later one.
        if (rpm <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x) : b.y;
    }
    // A curve that ends below the red line therefore stops pulling at its last point.
    return 0;
}

void EngineSettings::Reflect(Reflector<EngineSettings>& r) {
    r.field("torqueCurve", &EngineSettings::torqueCurve);
    r.field("idleRpm", &EngineSettings::idleRpm);
    r.field("redlineRpm", &EngineSettings::redlineRpm);
    r.field("engineBrakeTorque", &EngineSettings::engineBrakeTorque);
    r.field("launchRpm", &EngineSettings::launchRpm);
}

void GearboxSettings::Reflect(Reflector<GearboxSettings>& r) {
    r.field("forwardRatios", &GearboxSettings::forwardRatios);
    r.field("reverseRatio", &GearboxSettings::reverseRatio);
    r.field("finalDrive", &GearboxSettings::finalDrive);
    r.field("efficiency", &GearboxSettings::efficiency);
    // Keep this well above downshiftRpm, since an upshift lowers the revs: 5,500 in second becomes
    // about 3,763 in third.
    r.field("upshiftRpm", &GearboxSettings::upshiftRpm);
    r.field("downshiftRpm", &GearboxSettings::downshiftRpm);
    r.field("shiftSeconds", &GearboxSettings::shiftSeconds);
    r.field("minSecondsInGear", &GearboxSettings::minSecondsInGear);
}

void SteeringSettings::Reflect(Reflector<SteeringSettings>& r) {
    r.field("maxSteerAngle", &SteeringSettings::maxSteerAngle);
    r.field("fullLockSpeed", &SteeringSettings::fullLockSpeed);
    r.field("highSpeedSteerAngle", &SteeringSettings::highSpeedSteerAngle);
    r.field("highSpeed", &SteeringSettings::highSpeed);
    r.field("steerSpeed", &SteeringSettings::steerSpeed);
    r.field("ackermann", &SteeringSettings::ackermann);
}

void BrakeSettings::Reflect(Reflector<BrakeSettings>& r) {
    r.field("brakeTorque", &BrakeSettings::brakeTorque);
    // Expected within 0 to 1, as the rear wheels receive the remainder and a larger value would
    // turn their torque negative.
    r.field("frontShare", &BrakeSettings::frontShare);
    r.field("handbrakeTorque", &BrakeSettings::handbrakeTorque);
}

void ChassisSettings::Reflect(Reflector<ChassisSettings>& r) {
    r.field("mass", &ChassisSettings::mass);
    r.field("setCenterOfMass", &ChassisSettings::setCenterOfMass);
    r.field("centerOfMassHeight", &ChassisSettings::centerOfMassHeight);
    r.field("centerOfMassForward", &ChassisSettings::centerOfMassForward);
    r.field("antiRollStiffness", &ChassisSettings::antiRollStiffness);
    r.field("dragArea", &ChassisSettings::dragArea);
    r.field("topSpeed", &ChassisSettings::topSpeed);
    r.field("maxReverseSpeed", &ChassisSettings::maxReverseSpeed);
}

void WheelSettings::Reflect(Reflector<WheelSettings>& r) {
    r.field("radius", &WheelSettings::radius);
    r.field("suspensionDistance", &WheelSettings::suspensionDistance);
    r.field("mass", &WheelSettings::mass);
    // Must be above zero, because the static sag divides by its square.
    r.field("rideFrequency", &WheelSettings::rideFrequency);
    r.field("dampingRatio", &WheelSettings::dampingRatio);
    r.field("forwardFriction", &WheelSettings::forwardFriction);
    r.field("sidewaysFriction", &WheelSettings::sidewaysFriction);
    r.field("rearSideGrip", &WheelSettings::rearSideGrip);
}

// Each part describes its own fields in its own Reflect, so a new setting is added there and only
// a new group belongs here.
void VehicleSettings::Reflect(Reflector<VehicleSettings>& r) {
    r.field("engine", &VehicleSettings::engine);
    r.field("gearbox", &VehicleSettings::gearbox);
    r.field("steering", &VehicleSettings::steering);
    r.field("brakes", &VehicleSettings::brakes);
    r.field("chassis", &VehicleSettings::chassis);
    r.field("wheels", &VehicleSettings::wheels);
}

}  // namespace engine
