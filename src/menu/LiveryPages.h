// The livery grid's pages: one page of thumbnails in view at a time, stepped by the page keys
// (no wrap past the first or the last), with "2/6" in the page text.
#pragma once
#include "engine/reflect/Reflect.h"
#include "engine/scene/Behaviour.h"

#include <vector>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class LiveryPages : public engine::Behaviour {
public:
    std::vector<engine::GameObject*> pages;
    engine::Text* pageText = nullptr;
    int page = 0;   // the page in view, 0-based

    void NextPage();
    void PrevPage();
    void ShowPage(int index);   // clamped into the pages there are

    static void Reflect(engine::Reflector<LiveryPages>& r);

protected:
    void OnStart() override;
};
