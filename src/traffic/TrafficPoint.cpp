/*
 * Registers a point marker whose reflection lists no fields or operations.
 */
#include "traffic/TrafficPoint.h"

void TrafficPoint::Reflect(engine::Reflector<TrafficPoint>&) {}

ENGINE_REGISTER_TYPE(TrafficPoint)
