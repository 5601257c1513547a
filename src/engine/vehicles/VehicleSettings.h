// The tuning of a player vehicle: engine, gearbox, steering, brakes, suspension, tyres and
// air drag. The member initialisers are a small car; each vehicle's own table lives with its
// model (the game's in content/vehicles), written as designated initialisers that name only
// what differs from these defaults.
// Units: kg, metres, seconds, N·m, rev/min, degrees, m/s unless a name says km/h.
#pragma once
#include "engine/math/Math.h"
#include "engine/reflect/Reflect.h"
#include "engine/vehicles/WheelCollider.h"

#include <vector>

namespace engine {

struct EngineSettings {
    // Full-throttle torque at the crankshaft, (rpm, N·m) points by rising rpm; linear in
    // between, flat before the first point, zero past the last.
    std::vector<Vec2> torqueCurve{{700, 95}, {1500, 115}, {2500, 130}, {4500, 140}, {5500, 138}, {6000, 115}, {6400, 0}};
    float idleRpm = 700;
    float redlineRpm = 6000;       // the limiter cuts the torque above it
    // With the throttle closed the engine holds back with this crank torque at the red
    // line, less toward idle (N·m).
    float engineBrakeTorque = 35;
    // At a standstill the clutch (or torque converter) lets the engine rise to this with
    // full throttle, so the vehicle pulls away on the torque there.
    float launchRpm = 2200;

    float TorqueAt(float rpm) const;   // N·m at full throttle
    static void Reflect(Reflector<EngineSettings>& r);
};

struct GearboxSettings {
    std::vector<float> forwardRatios{3.2f, 1.9f, 1.3f, 1.0f, 0.8f};
    float reverseRatio = 3.3f;
    float finalDrive = 3.9f;
    float efficiency = 0.85f;      // share of the engine torque reaching the wheels
    float upshiftRpm = 5500;
    float downshiftRpm = 2200;
    float shiftSeconds = 0.3f;     // the drive is cut while a shift is under way
    float minSecondsInGear = 0.8f; // against hunting between two gears
    static void Reflect(Reflector<GearboxSettings>& r);
};

struct SteeringSettings {
    float maxSteerAngle = 36;      // degrees, full lock up to fullLockSpeed
    float fullLockSpeed = 15;      // km/h
    float highSpeedSteerAngle = 5; // degrees of full lock at highSpeed
    float highSpeed = 80;          // km/h; the lock stays there above it
    float steerSpeed = 120;        // degrees per second the wheels turn toward the input
    bool ackermann = true;         // inner wheel turns further, both on one turning centre
    static void Reflect(Reflector<SteeringSettings>& r);
};

struct BrakeSettings {
    float brakeTorque = 3300;      // N·m over all brake wheels at full brake
    float frontShare = 0.7f;       // of brakeTorque on wheels ahead of the axle midpoint
    float handbrakeTorque = 2000;  // N·m on each handbrake wheel at full handbrake
    static void Reflect(Reflector<BrakeSettings>& r);
};

struct ChassisSettings {
    float mass = 1300;             // kg; 0 leaves the body's mass as it is
    // Centre of mass above the ground under the resting wheels, and ahead of the midpoint
    // between the axles (metres); applied when setCenterOfMass is true.
    bool setCenterOfMass = true;
    float centerOfMassHeight = 0.55f;
    float centerOfMassForward = 0.15f;
    float antiRollStiffness = 12000;   // N per metre of travel difference across an axle
    float dragArea = 0.72f;        // drag coefficient × frontal area, m²
    float topSpeed = 0;            // km/h the governor holds; 0 = none (air drag decides)
    float maxReverseSpeed = 20;    // km/h
    static void Reflect(Reflector<ChassisSettings>& r);
};

struct WheelSettings {
    float radius = 0.31f;
    float suspensionDistance = 0.22f;
    float mass = 18;               // kg
    float rideFrequency = 1.6f;    // Hz: springs follow from the load on each wheel
    float dampingRatio = 0.35f;    // of critical damping
    FrictionCurve forwardFriction{0.2f, 1.0f, 0.8f, 0.75f, 1.0f};
    FrictionCurve sidewaysFriction{0.15f, 1.0f, 0.6f, 0.8f, 1.0f};
    // Side grip of the wheels that do not steer, relative to the steered ones: a little
    // more keeps the vehicle understeering at the limit instead of spinning.
    float rearSideGrip = 1.15f;
    static void Reflect(Reflector<WheelSettings>& r);
};

// Every part has an initialiser, so a table may name only the parts it changes.
struct VehicleSettings {
    EngineSettings engine{};
    GearboxSettings gearbox{};
    SteeringSettings steering{};
    BrakeSettings brakes{};
    ChassisSettings chassis{};
    WheelSettings wheels{};

    static void Reflect(Reflector<VehicleSettings>& r);
};

}  // namespace engine
