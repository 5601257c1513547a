// The name board of a tile's city (the city hall's, the welcome arch's): on start each of its
// two labels shows the name of the city of its tile, N from the scene's name "Terrain N".
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class TextPlate;
}

class CityManager : public engine::Behaviour {
public:
    std::string currentScene;                   // the scene's name, read on start
    int currentSceneID = 0;                     // its tile number N
    engine::TextPlate* textMeshPro1 = nullptr;  // the board's two faces; either may be missing
    engine::TextPlate* textMeshPro2 = nullptr;

    static void Reflect(engine::Reflector<CityManager>& r);

protected:
    void OnStart() override;
};
