// Placeholder until the traffic builder lands.
#include "content/traffic/Traffic.h"

namespace world {

bool WriteTraffic(Assets&) { return true; }

}  // namespace world
