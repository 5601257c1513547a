// A cyclist: an upright town bicycle (a black roadster with a carrier, the wheels and the
// crank jointed) ridden by one of the passenger figures, its feet on the pedals:
//
//   <cyclist>                root, tyres on y = 0, facing +z; moved by its path follower
//     Rangka                 frame, saddle, bars, carrier (one mesh, shared)
//     RodaDepan/RodaBelakang wheels, pivot at the axle
//     Engkol                 crank and pedals, pivot at the bottom bracket
//     Pengendara             the rider (its rig "Tubuh" …)
//
// States "Take 001" (riding: the crank turns once a second, the wheels with it, the legs
// following the pedals), "run" (the same at a sprint), "idle1" (stopped, the left foot down
// on the road).
#pragma once
#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace world {

class Assets;

namespace figures {

struct FigureLook;

// The riding speed (m/s) that matches the clip's wheel turn.
float CyclingSpeed();

// A cyclist riding its way (points added by the caller) round and round, waiting while a
// vehicle stands in its way (BicycleRun on a WaypointMover).
engine::GameObject& BuildCyclist(Assets& assets, const FigureLook& rider, const std::string& name, engine::Transform* parent);

}  // namespace figures
}  // namespace world
