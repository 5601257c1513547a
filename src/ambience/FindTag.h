// Collects, on start, every object of the loaded scenes tagged "People" (the walkers and
// idlers of a tile), for whoever wants to reach them all at once.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class GameObject;
}

class FindTag : public engine::Behaviour {
public:
    std::vector<engine::GameObject*> objectTag;

    static void Reflect(engine::Reflector<FindTag>& r);

protected:
    void OnStart() override;
};
