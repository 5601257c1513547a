// Placeholder props (plain boxes) until the real ones land.
#include "content/props/Props.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

namespace world {

namespace {
engine::GameObject& Boxed(Props& props, engine::GameObject& parent, const char* name, engine::Vec3 position, float heading,
                          engine::Vec3 size) {
    engine::GameObject& o = engine::GameObject::Create(name, &parent.transform());
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles({0, heading, 0});
    MeshBuilder b;
    b.Box({0, size.y * 0.5f, 0}, size);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = props.assets().Mesh(std::string("Meshes/Props/Stub") + name, b.Finish(name));
    r.setSharedMaterial(props.assets().VertexLit());
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setCenter({0, size.y * 0.5f, 0});
    return o;
}
}  // namespace

void BuildingMesh(MeshBuilder& b, BuildingStyle, float width, float depth, std::uint32_t) {
    b.Box({0, 4, 0}, {width, 8, depth});
}
float BuildingHeight(BuildingStyle, float, float, std::uint32_t) { return 8; }
void TreeMesh(MeshBuilder& b, TreeKind, float scale, std::uint32_t) { b.Box({0, 3 * scale, 0}, {1, 6 * scale, 1}); }
void RiceFieldMesh(MeshBuilder& b, float width, float depth, std::uint32_t) { b.Box({0, 0.05f, 0}, {width, 0.1f, depth}); }
void StallsMesh(MeshBuilder& b, float width, std::uint32_t) { b.Box({0, 1, 0}, {width, 2, 3}); }

Props::Props(Assets& assets) : assets_(assets) {}

engine::GameObject& Props::StreetLamp(engine::GameObject& parent, engine::Vec3 position, float heading) {
    return Boxed(*this, parent, "StreetLamp", position, heading, {0.3f, 9, 0.3f});
}
engine::GameObject& Props::TrafficLight(engine::GameObject& parent, engine::Vec3 position, float heading) {
    engine::GameObject& o = Boxed(*this, parent, "TrafficLight", position, heading, {0.3f, 5, 0.3f});
    for (const char* lamp : {"Merah", "Kuning", "Hijau"}) engine::GameObject::Create(lamp, &o.transform());
    return o;
}
engine::GameObject& Props::PetrolStation(engine::GameObject& parent, engine::Vec3 position, float heading) {
    return Boxed(*this, parent, "PetrolStation", position, heading, {30, 5, 20});
}
engine::GameObject& Props::BusStop(engine::GameObject& parent, engine::Vec3 position, float heading) {
    return Boxed(*this, parent, "BusStop", position, heading, {6, 2.5f, 2});
}
engine::GameObject& Props::Sign(engine::GameObject& parent, engine::Vec3 position, float heading) {
    return Boxed(*this, parent, "Sign", position, heading, {2, 3, 0.2f});
}
engine::GameObject& Props::RailwayCrossing(engine::GameObject& parent, engine::Vec3 position, float heading, float roadWidth) {
    engine::GameObject& o = Boxed(*this, parent, "RailwayCrossing", position, heading, {roadWidth, 0.2f, 3});
    engine::GameObject::Create("PalangKiri", &o.transform());
    engine::GameObject::Create("PalangKanan", &o.transform());
    return o;
}
engine::GameObject& Props::Rails(engine::GameObject& parent, engine::Vec3 from, engine::Vec3 to) {
    return Boxed(*this, parent, "Rails", (from + to) * 0.5f, 0, {glm::length(to - from), 0.2f, 3});
}
engine::GameObject& Props::Harbour(engine::GameObject& parent, engine::Vec3 position, float heading) {
    return Boxed(*this, parent, "Harbour", position, heading, {60, 2, 30});
}
engine::GameObject& Props::Barrier(engine::GameObject& parent, engine::Vec3 position, float heading) {
    return Boxed(*this, parent, "Barrier", position, heading, {20, 1.2f, 1});
}

engine::Material* Props::BuildingMaterial() { return assets_.VertexLit(); }

engine::Mesh* Props::Shared(const std::string& path, void (*make)(MeshBuilder&)) {
    if (auto* m = dynamic_cast<engine::Mesh*>(engine::Resources::LoadObject(path))) return m;
    MeshBuilder b;
    make(b);
    return assets_.Mesh(path, b.Finish(path));
}

}  // namespace world
