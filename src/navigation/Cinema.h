// The cinematic camera points of a tile, on its "CinematicFolder": the roadside points the
// cinematic camera mode picks from (the one nearest the vehicle watches it). The graph
// generator fills the list from every object tagged "Cinematic".
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class GameObject;
}

class Cinema : public engine::Behaviour {
public:
    std::vector<engine::GameObject*> cinematic;   // camera points, each looking at the road

    static void Reflect(engine::Reflector<Cinema>& r);

protected:
    bool ticks() const override { return false; }
};
