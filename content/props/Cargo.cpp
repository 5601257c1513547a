/*
 * Builds a cargo object whose mesh is stacked from coloured boxes and drawn with the shared
 * vertex-colour material. The mesh is looked up by a path made from the cargo kind and modelled
 * only when no stored one loads, so a changed shape here does not show while the old mesh still
 * loads. Both kinds of goods start from the same pallet and stack up from its top.
 */
#include "content/props/Cargo.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

namespace world {

namespace {

constexpr float kWidth = 1.6f, kLength = 1.9f, kPallet = 0.14f;

void Pallet(MeshBuilder& b) {
    b.color = engine::Color::Bytes(150, 112, 70);
    // The deck spans y 0.10 to 0.14, so its top is exactly kPallet; the runners below fill 0 to
    // 0.10.
    b.Box({0, kPallet - 0.02f, 0}, {kWidth, 0.04f, kLength});
    b.color = engine::Color::Bytes(118, 86, 52);
    for (float x : {-0.7f, 0.0f, 0.7f}) b.Box({x, (kPallet - 0.04f) * 0.5f, 0}, {0.12f, kPallet - 0.04f, kLength});
}

void Crates(MeshBuilder& b) {
    Pallet(b);
    const engine::Color shades[] = {engine::Color::Bytes(176, 134, 80), engine::Color::Bytes(160, 120, 70),
                                    engine::Color::Bytes(188, 146, 92)};
    int k = 0;
    for (float x : {-0.4f, 0.4f}) {
        for (float z : {-0.62f, 0.0f, 0.62f}) {
            b.color = shades[k++ % 3];
            b.Box({x, kPallet + 0.26f, z}, {0.74f, 0.52f, 0.58f});
            b.color = engine::Color::Bytes(110, 78, 44);
            // A band 0.02 larger than the crate in x and z stands 0.01 proud on each side, which
            // keeps the faces from coinciding and flickering.
            b.Box({x, kPallet + 0.26f, z}, {0.76f, 0.06f, 0.6f});
        }
    }
}

void Sacks(MeshBuilder& b) {
    Pallet(b);
    int k = 0;
    for (int layer = 0; layer < 2; ++layer) {
        for (float x : {-0.38f, 0.38f}) {
            for (float z : {-0.55f, 0.1f, 0.7f}) {
                b.color = (k++ % 2) ? engine::Color::Bytes(226, 220, 200) : engine::Color::Bytes(210, 204, 182);
                // The layers shift opposite ways, leaving the upper sacks 0.1 off the lower ones.
                const float lean = (layer % 2) ? 0.05f : -0.05f;
                b.Box({x + lean, kPallet + 0.13f + 0.26f * static_cast<float>(layer), z}, {0.7f, 0.24f, 0.56f});
            }
        }
    }
}

engine::Mesh* CargoMesh(Assets& assets, CargoKind kind) {
    // Indexed by the enum's value, so the order must match CargoKind.
    const char* names[] = {"Crates", "Sacks", "Pallet"};
    const std::string path = std::string("Meshes/Cargo/") + names[static_cast<int>(kind)];
    if (engine::Resources::Exists(path)) {
        if (auto* m = engine::Resources::Load<engine::Mesh>(path)) return m;
    }
    MeshBuilder b;
    switch (kind) {
        case CargoKind::Crates: Crates(b); break;
        case CargoKind::Sacks: Sacks(b); break;
        case CargoKind::Placeholder: Pallet(b); break;
    }
    return assets.Mesh(path, b.Finish(names[static_cast<int>(kind)]));
}

}  // namespace

engine::GameObject& BuildCargo(Assets& assets, const std::string& name, engine::Transform* parent, CargoKind kind) {
    engine::GameObject& o = engine::GameObject::Create(name, parent);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = CargoMesh(assets, kind);
    r.setSharedMaterial(assets.VertexLit());
    return o;
}

}  // namespace world
