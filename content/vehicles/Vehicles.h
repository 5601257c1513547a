// The drivable vehicles, in garage order (world::kVehicles): a minibus, a city bus with a
// double door, a long-distance coach with a luggage door and a light truck, each a template
// with the model's part names, its rig filled by the rig components' Generate operations,
// the vehicle-dynamics component tuned to its class, its body material (main texture: the
// factory livery) and its body-kit items.
#pragma once
#include "engine/vehicles/VehicleSettings.h"

namespace world {

class Assets;

bool WriteVehicles(Assets& assets);

// The vehicle-dynamics settings of garage vehicle `carID` (0 … 3, clamped), as its template's
// VehicleController carries them.
const engine::VehicleSettings& VehicleTuning(int carID);

}  // namespace world
