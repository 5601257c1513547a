/*
 * Supplies the tuning numbers of the player vehicles and the arithmetic that goes with them.
 * Preset starts from the defaults in the settings structs and overwrites what differs for a
 * vehicle class, with the brake torque worked out from mass, deceleration and tyre radius by a
 * local helper. TorqueAt reads whatever curve the settings then hold. The Reflect functions pass
 * each group's fields to the reflector, and the one of VehicleSettings ties the groups together.
 * Nothing here keeps state between calls.
 */
#include "engine/vehicles/VehicleSettings.h"

#include <algorithm>

namespace engine {

// Interpolates in the first segment whose end reaches rpm, so the points must be listed by rising
// rpm. With the default curve, 2000 rpm lies halfway from (1500, 115) to (2500, 130) and gives
// 122.5 N·m.
float EngineSettings::TorqueAt(float rpm) const {
    if (torqueCurve.empty()) return 0;
    if (rpm <= torqueCurve.front().x) return torqueCurve.front().y;
    for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
        const Vec2 a = torqueCurve[i - 1], b = torqueCurve[i];
        // Earlier segments are already ruled out, so rpm is above a.x here. Two points at the same
        // rpm make a step: at that rpm the first one counts, just above it the second.
        if (rpm <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (rpm - a.x) / (b.x - a.x) : b.y;
    }
    // Reached past the last point, and by a NaN rpm, which fails each comparison above. The
    // default and preset curves end at 0 N·m, so the torque does not jump there.
    return 0;
}

// The strings are separate from the member names, so renaming a member leaves its string as it
// was. A new setting needs a line in its group's Reflect as well as in the struct.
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
    r.field("rideFrequency", &WheelSettings::rideFrequency);
    r.field("dampingRatio", &WheelSettings::dampingRatio);
    r.field("forwardFriction", &WheelSettings::forwardFriction);
    r.field("sidewaysFriction", &WheelSettings::sidewaysFriction);
    r.field("rearSideGrip", &WheelSettings::rearSideGrip);
}

void VehicleSettings::Reflect(Reflector<VehicleSettings>& r) {
    r.field("engine", &VehicleSettings::engine);
    r.field("gearbox", &VehicleSettings::gearbox);
    r.field("steering", &VehicleSettings::steering);
    r.field("brakes", &VehicleSettings::brakes);
    r.field("chassis", &VehicleSettings::chassis);
    r.field("wheels", &VehicleSettings::wheels);
}

namespace {

// Brake torque over all wheels for a deceleration of `g` (in g) with tyres of `radius`.
float BrakesFor(float mass, float g, float radius) { return mass * 9.81f * g * radius; }

}  // namespace

// Tuned against the vehicle figures the game is built on: masses, engine torque and rpm
// range, gear count, top speeds, tyre sizes, centre-of-mass heights (about 40 % of the
// body height for cars, 30 % for buses with the engine under the floor), steering locks
// and full-brake decelerations (about 0.8 g for cars, 0.5 g for a loaded bus). Buses,
// coaches and trucks are governed at their top speed, the others run into their air drag.
VehicleSettings VehicleSettings::Preset(VehicleClass c) {
    // A case sets only what differs, so changing a struct default also changes each preset that
    // leaves that field alone. No case sets minSecondsInGear or highSpeed, for example.
    VehicleSettings s;   // the defaults are the traffic car
    // With no default case, a value outside the enum returns the plain defaults, including their
    // brakeTorque of 3300.
    switch (c) {
    case VehicleClass::Car:
        // 1300 × 9.81 × 0.8 × 0.31 ≈ 3163 N·m. Mass and radius are read from s, so this follows
        // the defaults; the other cases pass literal numbers, which do not follow an edit to their
        // mass or radius.
        s.brakes.brakeTorque = BrakesFor(s.chassis.mass, 0.8f, s.wheels.radius);
        break;
    case VehicleClass::Minibus:
        // The idle, red line and shift points stay at the defaults (700, 6000, 5500 and 2200 rpm),
        // so this curve has to suit that range.
        s.engine.torqueCurve = {{700, 80}, {1500, 100}, {3000, 115}, {4500, 112}, {5500, 100}, {6000, 80}, {6400, 0}};
        s.gearbox.forwardRatios = {3.6f, 2.1f, 1.4f, 1.0f, 0.82f};
        s.gearbox.finalDrive = 4.3f;
        s.chassis.mass = 1100;
        s.chassis.centerOfMassHeight = 0.75f;
        s.chassis.dragArea = 1.5f;
        s.chassis.antiRollStiffness = 10000;
        s.wheels.radius = 0.30f;
        s.steering.maxSteerAngle = 38;
        s.brakes.brakeTorque = BrakesFor(1100, 0.75f, 0.30f);
        s.brakes.handbrakeTorque = 1500;
        break;
    case VehicleClass::CityBus:
        // At the launchRpm of 1100 this gives 875 N·m, which first gear turns into 875 × 2.8 × 6.2
        // × 0.8 / 0.52 ≈ 23.4 kN at the tyres, about 2 m/s² for 11500 kg.
        s.engine.torqueCurve = {{600, 550}, {1000, 850}, {1200, 900}, {1800, 900}, {2100, 820}, {2400, 650}, {2500, 560}, {2650, 0}};
        s.engine.idleRpm = 600;
        s.engine.redlineRpm = 2500;
        s.engine.launchRpm = 1100;
        s.engine.engineBrakeTorque = 250;
        // An economy shift program: city buses change up early and ride the torque.
        s.gearbox.forwardRatios = {2.8f, 1.8f, 1.35f, 1.0f, 0.85f, 0.73f};
        s.gearbox.reverseRatio = 3.0f;
        s.gearbox.finalDrive = 6.2f;
        s.gearbox.efficiency = 0.8f;
        s.gearbox.upshiftRpm = 1900;
        // Must stay below the rpm an upshift lands on, or the gearbox would be due to shift
        // straight back: 1900 rpm in first becomes 1900 × 1.8 / 2.8 ≈ 1221 in second.
        s.gearbox.downshiftRpm = 1050;
        s.gearbox.shiftSeconds = 0.6f;
        s.chassis.mass = 11500;
        s.chassis.centerOfMassHeight = 1.0f;
        // Negative, so the centre of mass lies behind the midpoint between the axles.
        s.chassis.centerOfMassForward = -0.4f;
        s.chassis.antiRollStiffness = 250000;
        s.chassis.dragArea = 6.0f;
        // At 100 km/h the 0.52 m wheels turn at about 510 rpm and sixth gear puts the engine near
        // 2310, so the governed speed is reached below the red line.
        s.chassis.topSpeed = 100;
        s.chassis.maxReverseSpeed = 10;
        s.wheels.radius = 0.52f;
        s.wheels.suspensionDistance = 0.25f;
        s.wheels.mass = 90;
        s.wheels.rideFrequency = 1.3f;
        s.wheels.dampingRatio = 0.4f;
        s.steering.maxSteerAngle = 42;
        s.steering.fullLockSpeed = 10;
        s.steering.highSpeedSteerAngle = 4;
        // Straight ahead to the 42° lock takes 42 / 80 ≈ 0.53 s, against 0.3 s with the default
        // lock and rate.
        s.steering.steerSpeed = 80;
        s.brakes.brakeTorque = BrakesFor(12000, 0.5f, 0.52f);
        s.brakes.frontShare = 0.55f;
        s.brakes.handbrakeTorque = 20000;
        break;
    case VehicleClass::Coach:
        s.engine.torqueCurve = {{600, 800}, {1000, 1300}, {1100, 1400}, {1600, 1400}, {1900, 1300}, {2200, 1050}, {2400, 800}, {2550, 0}};
        s.engine.idleRpm = 600;
        s.engine.redlineRpm = 2400;
        s.engine.launchRpm = 1100;
        s.engine.engineBrakeTorque = 350;
        s.gearbox.forwardRatios = {3.4f, 2.0f, 1.4f, 1.0f, 0.8f, 0.66f};
        s.gearbox.reverseRatio = 3.2f;
        s.gearbox.finalDrive = 4.8f;
        s.gearbox.efficiency = 0.85f;
        s.gearbox.upshiftRpm = 1900;
        // The margin is small here: 1900 rpm in first becomes 1900 × 2.0 / 3.4 ≈ 1118 in second.
        // An upshiftRpm under 1785 would land below this value.
        s.gearbox.downshiftRpm = 1050;
        s.gearbox.shiftSeconds = 0.6f;
        s.chassis.mass = 14000;
        s.chassis.centerOfMassHeight = 1.05f;
        s.chassis.centerOfMassForward = -0.3f;
        s.chassis.antiRollStiffness = 300000;
        s.chassis.dragArea = 5.0f;
        s.chassis.topSpeed = 110;
        s.chassis.maxReverseSpeed = 10;
        s.wheels.radius = 0.52f;
        s.wheels.suspensionDistance = 0.25f;
        s.wheels.mass = 90;
        // A spring tuned to frequency f sags g / (2πf)² under its own load: about 0.17 m here, out
        // of 0.25 m of travel. At 1.0 Hz the sag would take up nearly all of it.
        s.wheels.rideFrequency = 1.2f;
        s.wheels.dampingRatio = 0.4f;
        s.steering.maxSteerAngle = 42;
        s.steering.fullLockSpeed = 10;
        s.steering.highSpeedSteerAngle = 4;
        s.steering.steerSpeed = 80;
        s.brakes.brakeTorque = BrakesFor(14000, 0.5f, 0.52f);
        s.brakes.frontShare = 0.55f;
        s.brakes.handbrakeTorque = 24000;
        break;
    case VehicleClass::LightTruck:
        s.engine.torqueCurve = {{700, 220}, {1400, 330}, {1800, 350}, {3000, 350}, {3600, 300}, {4000, 250}, {4300, 0}};
        s.engine.redlineRpm = 4000;
        s.engine.launchRpm = 1600;
        s.engine.engineBrakeTorque = 70;
        s.gearbox.forwardRatios = {4.5f, 2.6f, 1.6f, 1.1f, 0.85f};
        s.gearbox.reverseRatio = 4.2f;
        s.gearbox.finalDrive = 4.1f;
        s.gearbox.upshiftRpm = 3600;
        s.gearbox.downshiftRpm = 1600;
        s.gearbox.shiftSeconds = 0.4f;
        s.chassis.mass = 3500;
        s.chassis.centerOfMassHeight = 0.9f;
        s.chassis.antiRollStiffness = 40000;
        s.chassis.dragArea = 3.5f;
        s.chassis.topSpeed = 110;
        s.wheels.radius = 0.38f;
        s.wheels.suspensionDistance = 0.25f;
        s.wheels.mass = 35;
        s.wheels.rideFrequency = 1.5f;
        s.steering.maxSteerAngle = 38;
        s.steering.highSpeedSteerAngle = 4;
        // 3500 × 9.81 × 0.65 × 0.38 ≈ 8481 N·m, of which the default frontShare of 0.7 sends about
        // 5940 to the front.
        s.brakes.brakeTorque = BrakesFor(3500, 0.65f, 0.38f);
        s.brakes.handbrakeTorque = 5000;
        break;
    case VehicleClass::Van:
        s.engine.torqueCurve = {{700, 130}, {1500, 180}, {2000, 200}, {3500, 200}, {4500, 185}, {5000, 160}, {5400, 0}};
        s.engine.redlineRpm = 5000;
        s.engine.launchRpm = 1800;
        s.engine.engineBrakeTorque = 45;
        s.gearbox.forwardRatios = {3.7f, 2.1f, 1.4f, 1.0f, 0.8f};
        s.gearbox.finalDrive = 3.9f;
        s.gearbox.upshiftRpm = 4600;
        s.gearbox.downshiftRpm = 1900;
        s.chassis.mass = 1700;
        s.chassis.centerOfMassHeight = 0.75f;
        s.chassis.antiRollStiffness = 16000;
        // topSpeed stays 0 for this class, so no governor steps in and the drag area weighs
        // directly on how fast it gets.
        s.chassis.dragArea = 1.2f;
        s.wheels.radius = 0.32f;
        s.wheels.mass = 20;
        s.steering.maxSteerAngle = 36;
        s.brakes.brakeTorque = BrakesFor(1700, 0.75f, 0.32f);
        s.brakes.handbrakeTorque = 2500;
        break;
    case VehicleClass::Truck:
        s.engine.torqueCurve = {{600, 380}, {1000, 560}, {1300, 600}, {2000, 600}, {2300, 520}, {2500, 420}, {2650, 0}};
        s.engine.idleRpm = 600;
        s.engine.redlineRpm = 2500;
        s.engine.launchRpm = 1100;
        s.engine.engineBrakeTorque = 180;
        s.gearbox.forwardRatios = {5.0f, 3.0f, 1.9f, 1.35f, 1.0f, 0.78f};
        s.gearbox.reverseRatio = 4.8f;
        s.gearbox.finalDrive = 5.3f;
        s.gearbox.efficiency = 0.82f;
        s.gearbox.upshiftRpm = 2000;
        // The step from 5.0 to 3.0 drops 2000 rpm to 1200, which leaves 100 rpm above this point.
        s.gearbox.downshiftRpm = 1100;
        s.gearbox.shiftSeconds = 0.7f;
        s.chassis.mass = 7000;
        s.chassis.centerOfMassHeight = 1.1f;
        s.chassis.centerOfMassForward = 0.2f;
        s.chassis.antiRollStiffness = 150000;
        s.chassis.dragArea = 6.0f;
        s.chassis.topSpeed = 100;
        s.chassis.maxReverseSpeed = 10;
        s.wheels.radius = 0.48f;
        s.wheels.suspensionDistance = 0.25f;
        s.wheels.mass = 70;
        s.wheels.rideFrequency = 1.4f;
        s.wheels.dampingRatio = 0.4f;
        s.steering.maxSteerAngle = 40;
        s.steering.fullLockSpeed = 10;
        s.steering.highSpeedSteerAngle = 4;
        s.steering.steerSpeed = 90;
        s.brakes.brakeTorque = BrakesFor(7000, 0.5f, 0.48f);
        // Of 7000 × 9.81 × 0.5 × 0.48 ≈ 16481 N·m, some 9890 go ahead of the axle midpoint and
        // 6590 behind it.
        s.brakes.frontShare = 0.6f;
        s.brakes.handbrakeTorque = 12000;
        break;
    }
    return s;
}

}  // namespace engine
