// Placeholder until the vehicle builder lands.
#include "content/vehicles/Vehicles.h"

namespace world {

bool WriteVehicles(Assets&) { return true; }

}  // namespace world
