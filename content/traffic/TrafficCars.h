// The AI traffic cars: one low-poly model per template, laid out in its body frame (metres,
// y up from the ground, +z forward, +x to the right, the origin on the ground at the middle
// of the body's length), and made ready for CarMove by CarWheels.Configure.
//
// A model is a root object carrying the body's BoxCollider, the rigid body, CarMove and
// CarWheels; a "Body" child with the painted shell, trim, glass and lamps; and the four
// wheel meshes "WheelFR", "WheelFL", "WheelRR", "WheelRL" (axle along x, centred on their
// object) whose colliders Configure adds.
#pragma once
#include "engine/math/Math.h"
#include "engine/vehicles/CarMove.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace world {

class Assets;

namespace traffic {

enum class BodyStyle { Sedan, Hatchback, Mpv, Pickup, Van, Taxi, BoxTruck, Bus, Tanker };

struct CarModel {
    std::string path;          // resource path of the template, "Traffic/Car01-Sedan"
    BodyStyle style;
    engine::Color paint;       // body colour: the template's own body material
    engine::Color accent;      // stripes, cargo box, tank (the slow set); roof sign (taxi)
    float length, width, height;   // overall body, m
    float wheelbase;           // m between the axles
    float axleShift;           // m the axles' midpoint lies ahead of the body's middle
    float tyreRadius;          // m, of the tyre mesh (the collider is 92 % of it)
    float tyreWidth;           // m; twin rear tyres are twice as wide
    bool twinRear;
    float mass;                // kg as modelled (Configure raises it to at least 2000)
    float centreOfMassY;       // m above the ground
    // CarMove
    engine::CarDrive drive;
    float torque;              // N·m over the driven wheels at full accelerator
    float brakeTorque;         // N·m per wheel at full footbrake
    float topSpeed;            // m/s
    float maxSteerAngle;       // degrees
    int gears;
};

// The fast set ("Traffic/", cruise 24 m/s) and the slow set ("TrafficSlow/", 14 m/s), each
// in the name order the pool loads them in.
const std::vector<CarModel>& FastCars();
const std::vector<CarModel>& SlowCars();

// Body clearance: the collider's underside above the ground (m).
float BodyClearance(const CarModel& model);

// Builds the live car at the origin and runs CarWheels.Configure on it.
engine::GameObject& BuildCar(Assets& assets, const CarModel& model);

}  // namespace traffic
}  // namespace world
