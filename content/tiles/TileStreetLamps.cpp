#include "content/tiles/TileStreetLamps.h"

#include "ambience/LampuJalan.h"
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

#include <string>

namespace world {
namespace {

// The lens under a lamp head, in the lamp's frame (origin at the pole's foot, the head 2.3 m
// out along +z and 9 m up): a lit box that shows from the side, not only from below.
constexpr engine::Vec3 kLensCentre{0, 8.82f, 2.3f};
constexpr engine::Vec3 kLensSize{0.34f, 0.22f, 0.74f};

struct Found {
    MeshBuilder lenses;
    engine::Material* glow = nullptr;
    int marked = 0;
};

void Mark(engine::Transform& t, Found& found) {
    if (t.gameObject().name() == "StreetLamp") {
        if (engine::Transform* head = t.Find("Lampu")) {
            // The lamp's own light is dropped: a city has dozens, the driving scene lends a
            // few to the nearest heads instead.
            for (engine::Light* l : head->gameObject().GetComponents<engine::Light>()) l->setEnabled(false);
            if (!head->gameObject().GetComponent<LampuJalan>()) head->gameObject().AddComponent<LampuJalan>();
            ++found.marked;
        }
        // The glow material is the post's second (its lamp's).
        const auto* r = t.gameObject().GetComponent<engine::MeshRenderer>();
        if (r && r->sharedMaterials.size() > 1 && !found.glow) found.glow = r->sharedMaterials[1];
        auto g = found.lenses.Transformed(t.localToWorld());
        found.lenses.Box(kLensCentre, kLensSize);
        return;
    }
    for (engine::Transform* child : t.children()) Mark(*child, found);
}

}  // namespace

engine::GameObject* MarkStreetLamps(Assets& assets, int tile, const std::vector<engine::GameObject*>& roots) {
    Found found;
    for (engine::GameObject* root : roots) {
        if (root) Mark(root->transform(), found);
    }
    if (found.marked == 0 || !found.glow) return nullptr;
    engine::GameObject& o = engine::GameObject::Create("Kaca Lampu Jalan");   // kaca: glass
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = assets.Mesh("Meshes/Tiles/Terrain-" + std::to_string(tile) + "/KacaLampu", found.lenses.Finish("KacaLampu"));
    r.sharedMaterials = {found.glow};
    r.castShadows = false;
    return &o;
}

}  // namespace world
