// Switches on, when the tile is created, the parts of it that stay off while the tile is
// edited (they would clutter the editor's view or run there): the road barriers, the traffic,
// the cinematic camera points and the navigation graph, in that order. A missing one is
// skipped.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class ContentManager : public engine::Component {
public:
    engine::GameObject* Pembatas = nullptr;   // road barriers (pembatas: divider)
    engine::GameObject* Cinematic = nullptr;
    engine::GameObject* Traffic = nullptr;
    engine::GameObject* GPS = nullptr;

    static void Reflect(engine::Reflector<ContentManager>& r);

protected:
    void OnCreate() override;
    bool ticks() const override { return false; }
};
