// A direction arrow of the GPS (authored content): on start it turns its own object half a
// turn about its own up axis.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class Arrow : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<Arrow>&) {}

protected:
    void OnStart() override;
};
