// A button's way to another scene: LoadScene("Play") replaces every loaded scene with
// "Play" at the end of the frame, after the click sound. The menu's start button uses it.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <string>

class SceneSwitch : public engine::Behaviour {
public:
    static void Reflect(engine::Reflector<SceneSwitch>& r);

    // False (with the scene manager's error line) when no scene of that name exists; the
    // current scene then stays.
    bool LoadScene(std::string name);

protected:
    bool ticks() const override { return false; }
};
