#include "content/tiles/TileStreetLamps.h"

#include "ambience/LampuJalan.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"

namespace world {
namespace {

void Mark(engine::Transform& t, int& marked) {
    if (t.gameObject().name() == "StreetLamp") {
        if (engine::Transform* head = t.Find("Lampu")) {
            // The lamp's own light is dropped: a city has dozens, the driving scene lends a
            // few to the nearest heads instead.
            for (engine::Light* l : head->gameObject().GetComponents<engine::Light>()) l->setEnabled(false);
            if (!head->gameObject().GetComponent<LampuJalan>()) head->gameObject().AddComponent<LampuJalan>();
            ++marked;
        }
        return;
    }
    for (engine::Transform* child : t.children()) Mark(*child, marked);
}

}  // namespace

int MarkStreetLamps(const std::vector<engine::GameObject*>& roots) {
    int marked = 0;
    for (engine::GameObject* root : roots) {
        if (root) Mark(root->transform(), marked);
    }
    return marked;
}

}  // namespace world
