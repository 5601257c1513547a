// A marker on traffic path objects; no data and no behaviour.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class TrafficPath : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<TrafficPath>& r);
};
