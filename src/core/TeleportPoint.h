// A marker on a tile's rescue and entry points. cleanTeleport clears the traffic around it,
// so a vehicle put there does not land on or inside an AI car.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

class TeleportPoint : public engine::Behaviour {
public:
    // Radius around the point that cleanTeleport clears, metres.
    static constexpr float kClearRadius = 40.0f;

    static void Reflect(engine::Reflector<TeleportPoint>& r);

    // Destroys at once the object of every collider tagged "Traffic" within kClearRadius of
    // the point (triggers included). Returns how many objects went.
    int cleanTeleport();

protected:
    bool ticks() const override { return false; }
};
