// "Lampu jalan": street lamp. Marks the head of a street lamp in a tile: where the lamp's
// light would hang. The tiles' lamps carry no lights of their own (a city has dozens, and
// every live light costs each draw near it); StreetLights in the driving scene lends its few
// lights to the heads nearest the player while the lamps burn.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

class LampuJalan : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<LampuJalan>& r);

    // The heads on enabled objects, in the order they came on.
    static const std::vector<LampuJalan*>& all();

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool ticks() const override { return false; }
};
