// A city-name sign at a tile's end: on start it shows the names of the tile's city and of
// its two neighbours, N from the scene's name "Terrain N". Each label it has shows its name;
// a sign at the west end carries the current city for the traffic coming in and the previous
// one for the traffic going out, a sign at the east end the current and the next.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class TextPlate;
}

class SignManager : public engine::Behaviour {
public:
    std::string currentScene;
    int beforeSceneID = 0;    // N - 1
    int currentSceneID = 0;   // N
    int nextSceneID = 0;      // N + 1
    engine::TextPlate* textCurrent = nullptr;
    engine::TextPlate* textNext = nullptr;
    engine::TextPlate* textBefore = nullptr;

    static void Reflect(engine::Reflector<SignManager>& r);

protected:
    void OnStart() override;
};
