// The device's memory readout (memori: memory): on creation it reads the device's memory
// size in megabytes and shows it as a whole number in its label. `deviceMemNeeded` is the
// amount the game is made for, kept for the scene to show beside it; nothing compares them.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}

class MemoriManager : public engine::Component {
public:
    int deviceMem = 0;            // MB, read on creation
    int deviceMemNeeded = 2048;   // MB
    engine::Text* memoriText = nullptr;

    static void Reflect(engine::Reflector<MemoriManager>& r);

protected:
    void OnCreate() override;
    bool ticks() const override { return false; }
};
