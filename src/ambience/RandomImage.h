// A UI picture that shows one of its pictures, drawn at random on start (a billboard's
// advert, a poster): the Image on the same object gets it. No pictures or no Image: nothing.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class Texture;
}

class RandomImage : public engine::Behaviour {
public:
    std::vector<engine::Texture*> sprites;

    static void Reflect(engine::Reflector<RandomImage>& r);

protected:
    void OnStart() override;
};
