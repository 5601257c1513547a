// Marks a centre-line point of a traffic path (a direct child of the path object).
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class TrafficPoint : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<TrafficPoint>& r);
};
