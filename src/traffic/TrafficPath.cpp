/*
 * Registers a component that reflects no fields and no operations.
 */
#include "traffic/TrafficPath.h"

void TrafficPath::Reflect(engine::Reflector<TrafficPath>&) {}

ENGINE_REGISTER_TYPE(TrafficPath)
