// The props' shared assets (façade atlas, building material, glow and lens materials, shared
// meshes) and the street furniture: lamps, signals, bus stops, signs.
#include "content/props/Props.h"

#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/props/Facades.h"
#include "content/props/PropKit.h"
#include "content/props/PropObjects.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>

using engine::Color;
using engine::Vec3;

namespace world {

namespace props {

// The object hangs from the parent's transform, so position and heading are in the parent's frame.
// A heading of exactly 0 skips the rotation call and leaves the rotation the object was created
// with.
engine::GameObject& Place(engine::GameObject& parent, std::string name, Vec3 position, float heading) {
    engine::GameObject& o = engine::GameObject::Create(std::move(name), &parent.transform());
    o.transform().setLocalPosition(position);
    if (heading != 0) o.transform().setLocalEulerAngles({0, heading, 0});
    return o;
}

// Materials pair with submeshes by position, so the list must follow the order in which the mesh
// maker calls BeginSubmesh.
engine::MeshRenderer& Draw(engine::GameObject& o, engine::Mesh* mesh, std::initializer_list<engine::Material*> materials) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials.assign(materials.begin(), materials.end());
    return r;
}

engine::BoxCollider& Solid(engine::GameObject& o, Vec3 centre, Vec3 size) {
    auto& c = o.AddComponent<engine::BoxCollider>();
    c.setSize(size);
    c.setCenter(centre);
    return c;
}

// The centre goes into the object's position and the collider stays at its origin, so a heading
// turns the box about its own middle rather than swinging it round the parent.
engine::GameObject& SolidPart(engine::GameObject& parent, std::string name, Vec3 centre, Vec3 size, float heading) {
    engine::GameObject& o = Place(parent, std::move(name), centre, heading);
    Solid(o, {0, 0, 0}, size);
    return o;
}

}  // namespace props

using namespace props;

namespace {

const Color kPoleGrey = Color::Bytes(120, 124, 126);
const Color kConcrete = Color::Bytes(176, 174, 168);

// Street light: concrete foot, tapered pole, an arm curving out over the road (+z) to a
// luminaire whose underside glows (second submesh).
void MakeStreetLamp(MeshBuilder& b) {
    {
        Plain plain(b);
        plain->color = kConcrete;
        Block(*plain, {0, 0.25f, 0}, {0.45f, 0.5f, 0.45f});
        plain->color = kPoleGrey;
        plain->Frustum({0, 0.5f, 0}, {0, 1, 0}, 0.11f, 0.07f, 8.2f, 8, false);
        plain->Beam({0, 8.5f, 0}, {0, 8.95f, 0.55f}, 0.1f, 0.1f);
        plain->Beam({0, 8.95f, 0.5f}, {0, 9.02f, 2.0f}, 0.1f, 0.1f);
        plain->color = Color::Bytes(90, 94, 98);
        plain->Box({0, 9.0f, 2.3f}, {0.36f, 0.16f, 0.8f});
    }
    // The closing brace above has already run the Plain guard's destructor, which puts the pole in
    // the first submesh. Without that inner scope its faces would arrive after this call and be
    // drawn with the glow material.
    b.BeginSubmesh();
    Plain glow(b);
    glow->color = Color::White();
    // The luminaire's underside is at 9.0 − 0.08 = 8.92, so this face hangs 5 mm below it and the
    // two do not flicker against each other.
    glow->QuadFacing({-0.15f, 8.915f, 1.95f}, {0.15f, 8.915f, 1.95f}, {0.15f, 8.915f, 2.65f}, {-0.15f, 8.915f, 2.65f}, {0, -1, 0});
}

// Signal: a pole with the head on a bracket in front of it (+z), black housing on a yellow
// backboard, three dark lenses under visors. The lit lenses are separate objects.
constexpr float kLensY[3] = {4.33f, 4.0f, 3.67f};   // red, amber, green
// The dark lenses end at z = 0.3 + 0.01 = 0.31; a lit lens sits 5 mm in front, covering the dark
// one while shown and revealing it when hidden.
constexpr float kLensZ = 0.315f;

void MakeTrafficLight(MeshBuilder& b) {
    Plain plain(b);
    plain->color = kConcrete;
    Block(*plain, {0, 0.15f, 0}, {0.4f, 0.3f, 0.4f});
    plain->color = Color::Bytes(70, 74, 78);
    plain->Cylinder({0, 0.3f, 0}, {0, 1, 0}, 0.085f, 4.4f, 8);
    plain->Box({0, 4.5f, 0.08f}, {0.1f, 0.1f, 0.2f});
    plain->Box({0, 3.5f, 0.08f}, {0.1f, 0.1f, 0.2f});
    plain->color = Color::Bytes(236, 196, 30);
    // Depths are stacked along z: the backboard fills 0.155 to 0.185 and the housing starts where
    // it ends, reaching 0.305. Move one and the brackets, lenses, visors and kLensZ must follow.
    plain->Box({0, 4.0f, 0.17f}, {0.6f, 1.3f, 0.03f});
    plain->color = Color::Bytes(26, 28, 30);
    plain->Box({0, 4.0f, 0.245f}, {0.4f, 1.08f, 0.12f});
    // TrafficLight() places the lit lenses from the same heights, so both sets stay aligned.
    for (float y : kLensY) {
        plain->color = Color::Bytes(40, 40, 40);
        plain->Cylinder({0, y, 0.3f}, {0, 0, 1}, 0.125f, 0.01f, 12);
        plain->color = Color::Bytes(22, 22, 24);
        plain->Box({0, y + 0.14f, 0.4f}, {0.32f, 0.025f, 0.2f});   // visor
    }
}

// Bus shelter: floor, four posts, a roof sloping toward the road with a "HALTE" fascia,
// a glass back wall, a bench, and the sign on its own post at the +x end.
void MakeBusStop(MeshBuilder& b) {
    {
        Plain plain(b);
        plain->color = Color::Bytes(160, 158, 152);
        Block(*plain, {0, 0.075f, -0.9f}, {6.0f, 0.15f, 1.8f});
        plain->color = Color::Bytes(40, 90, 150);
        for (float x : {-2.85f, 2.85f}) {
            Block(*plain, {x, 1.35f, -0.15f}, {0.1f, 2.4f, 0.1f});
            Block(*plain, {x, 1.45f, -1.65f}, {0.1f, 2.6f, 0.1f});
        }
        {
            // Translate stands left of RotateX, so the roof tilts about its own centre before
            // being lifted into place. The braces keep the tilt to the roof alone.
            auto tilted = plain->Transformed(Translate({0, 2.66f, -0.9f}) * RotateX(-6));
            plain->Box({0, 0, 0}, {6.2f, 0.08f, 2.0f});
        }
        plain->color = Color::Bytes(150, 180, 196);
        plain->Box({0, 1.4f, -1.7f}, {5.6f, 1.8f, 0.04f});   // glass back wall
        plain->color = Color::Bytes(60, 60, 64);
        plain->Box({0, 0.47f, -1.3f}, {3.2f, 0.05f, 0.42f});   // bench
        for (float x : {-1.4f, 1.4f}) plain->Box({x, 0.3f, -1.3f}, {0.06f, 0.3f, 0.36f});
        plain->color = kPoleGrey;
        plain->Cylinder({3.4f, 0, -0.1f}, {0, 1, 0}, 0.04f, 2.9f, 6);
        plain->color = Color::Bytes(24, 80, 170);
        // The two x faces are left out because the pictures added below lie exactly in those
        // planes, x = 3.38 and 3.42.
        BoxFaces(*plain, {3.38f, 2.48f, -0.6f}, {3.42f, 2.76f, 0.4f}, kFront | kBack | kTop | kBottom);
        // Masking out kFront leaves the z = −0.01 plane free for the HALTE picture.
        BoxFaces(*plain, {-1.3f, 2.28f, -0.06f}, {1.3f, 2.62f, -0.01f}, kAll & ~unsigned(kFront));
    }
    b.color = Color::White();
    const AtlasRect halte = WholeCell(FacadeCell::HalteSign);
    // Someone facing this side has +x on their left, so the origin is the +x corner and the width
    // runs toward −x: 1.3 − 2.6 = −1.3, the fascia's other end.
    FaceQuad(b, {1.3f, 2.28f, -0.01f}, {0, 0, 1}, {0, 1, 0}, 2.6f, 0.34f, halte);
    // The post's board reads along the road, both ways.
    FaceQuad(b, {3.42f, 2.48f, -0.6f}, {1, 0, 0}, {0, 1, 0}, 1.0f, 0.28f, halte);
    // Seen from −x the left end is at z = 0.4, the opposite end from the face above, so the word
    // is not mirrored.
    FaceQuad(b, {3.38f, 2.48f, 0.4f}, {-1, 0, 0}, {0, 1, 0}, 1.0f, 0.28f, halte);
}

// Direction sign: two posts, a board 2 m up with the picture on its front.
void MakeSign(MeshBuilder& b) {
    {
        Plain plain(b);
        plain->color = kPoleGrey;
        for (float x : {-0.8f, 0.8f}) plain->Cylinder({x, 0, 0}, {0, 1, 0}, 0.05f, 3.15f, 6);
        plain->color = Color::Bytes(150, 150, 150);
        // The board's back at z = 0.05 just touches the front of the posts, whose radius is 0.05.
        // Its front is left open for the picture at z = 0.09.
        BoxFaces(*plain, {-1.2f, 2.0f, 0.05f}, {1.2f, 3.2f, 0.09f}, kAll & ~unsigned(kFront));
    }
    b.color = Color::White();
    FaceQuad(b, {1.2f, 2.0f, 0.09f}, {0, 0, 1}, {0, 1, 0}, 2.4f, 1.2f, WholeCell(FacadeCell::DirectionBoard));
}

}  // namespace

// Only a reference is kept, so the Assets object must outlive this one.
Props::Props(Assets& assets) : assets_(assets) {}

// An asset already at the path wins, so changed colours in a maker have no effect until that asset
// is gone. If it exists but does not load as a material, `make` runs as well. `make` must save
// under the same path, or later calls will not find its result.
engine::Material* Props::SharedMaterial(const std::string& path, const std::function<engine::Material*()>& make) {
    if (engine::Resources::Exists(path)) {
        if (auto* m = engine::Resources::Load<engine::Material>(path)) return m;
    }
    return make();
}

// The atlas is looked up separately from the material, so the costly picture is made only when it
// cannot be loaded, even if the material is new.
engine::Material* Props::BuildingMaterial() {
    return SharedMaterial("Materials/Buildings", [this] {
        engine::Texture* atlas = engine::Resources::Exists("Textures/Facades")
                                     ? engine::Resources::Load<engine::Texture>("Textures/Facades")
                                     : nullptr;
        if (!atlas) atlas = assets_.Texture("Textures/Facades", MakeFacadeAtlas());
        return assets_.Material("Materials/Buildings", "Lit", Color::White(), atlas);
    });
}

namespace {
// The material's name is the last part of the path: "Materials/Props/LampGlow" gives "LampGlow". A
// path without a slash is used whole, since npos + 1 wraps to 0. Ownership passes to Assets and
// the caller gets a plain pointer.
engine::Material* Emissive(Assets& assets, const std::string& path, Color color, Color emission) {
    auto m = std::make_unique<engine::Material>(engine::Shader::Find("Lit"), path.substr(path.rfind('/') + 1));
    m->setColor(color);
    m->SetColor("_EmissionColor", emission);
    return assets.Save(path, std::move(m));
}
}  // namespace

engine::Material* Props::GlowMaterial() {
    return SharedMaterial("Materials/Props/LampGlow",
                          [this] { return Emissive(assets_, "Materials/Props/LampGlow", Color(1, 0.95f, 0.85f), Color(1.0f, 0.9f, 0.7f)); });
}

engine::Material* Props::LensMaterial(int lens) {
    struct Lens {
        const char* path;
        Color color, emission;
    };
    static const std::array<Lens, 3> kLenses{{
        {"Materials/Props/SignalRed", Color(1, 0.2f, 0.15f), Color(1.0f, 0.12f, 0.06f)},
        {"Materials/Props/SignalAmber", Color(1, 0.7f, 0.1f), Color(1.0f, 0.6f, 0.05f)},
        {"Materials/Props/SignalGreen", Color(0.2f, 1, 0.5f), Color(0.1f, 0.95f, 0.45f)},
    }};
    // Out-of-range numbers are clamped, so −1 gives red and 7 gives green. The table order must
    // match kLensY and the names in TrafficLight().
    const Lens& l = kLenses[static_cast<std::size_t>(std::clamp(lens, 0, 2))];
    return SharedMaterial(l.path, [&] { return Emissive(assets_, l.path, l.color, l.emission); });
}

// Takes a bare function, so it suits shapes without parameters; sized shapes go through SharedMesh
// with a capturing lambda.
engine::Mesh* Props::Shared(const std::string& path, void (*make)(MeshBuilder&)) {
    return SharedMesh(path, [make](MeshBuilder& b) { make(b); });
}

// The path is the only key: two shapes under one path would both get whichever was made first.
// Makers with a size therefore put it in the path, as the track pieces do with their length in
// centimetres.
engine::Mesh* Props::SharedMesh(const std::string& path, const std::function<void(MeshBuilder&)>& make) {
    if (engine::Resources::Exists(path)) {
        if (auto* m = engine::Resources::Load<engine::Mesh>(path)) return m;
    }
    MeshBuilder b;
    make(b);
    return assets_.Mesh(path, b.Finish(path.substr(path.rfind('/') + 1)));
}

engine::GameObject& Props::StreetLamp(engine::GameObject& parent, Vec3 position, float heading) {
    engine::GameObject& o = Place(parent, "StreetLamp", position, heading);
    Draw(o, Shared("Meshes/Props/StreetLamp", MakeStreetLamp), {BuildingMaterial(), GlowMaterial()});
    // The box covers only the upright, as wide as the foot and 0 to 9 m high; the arm over the
    // road has no collider.
    Solid(o, {0, 4.5f, 0}, {0.45f, 9.0f, 0.45f});
    // The light hangs about 0.3 m below the glowing face, at the middle of the luminaire (z =
    // 2.3).
    engine::GameObject& lamp = Place(o, "Lampu", {0, 8.6f, 2.3f});
    auto& light = lamp.AddComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = Color(1.0f, 0.86f, 0.62f);
    light.intensity = 1.0f;
    light.range = 20.0f;
    return o;
}

engine::GameObject& Props::TrafficLight(engine::GameObject& parent, Vec3 position, float heading) {
    engine::GameObject& o = Place(parent, "TrafficLight", position, heading);
    Draw(o, Shared("Meshes/Props/TrafficLight", MakeTrafficLight), {BuildingMaterial()});
    // The height matches the pole's top, 0.3 + 4.4 = 4.7 m; the head in front of the pole sticks
    // out of the box.
    Solid(o, {0, 2.35f, 0}, {0.4f, 4.7f, 0.4f});
    engine::Mesh* lens = Shared("Meshes/Props/SignalLens", MakeLensDisc);
    const char* names[3] = {"Merah", "Kuning", "Hijau"};
    for (int k = 0; k < 3; ++k) {
        engine::GameObject& l = Place(o, names[k], {0, kLensY[k], kLensZ});
        Draw(l, lens, {LensMaterial(k)});
    }
    // The lookup goes by name, so it must follow the loop and match the entry in `names`; the
    // result is used without a null check.
    o.transform().Find("Kuning")->gameObject().SetActive(false);
    return o;
}

engine::GameObject& Props::BusStop(engine::GameObject& parent, Vec3 position, float heading) {
    engine::GameObject& o = Place(parent, "BusStop", position, heading);
    Draw(o, Shared("Meshes/Props/BusStop", MakeBusStop), {BuildingMaterial()});
    // One solid box fills the whole shelter, including the open space under the roof. It ends at x
    // = 3.1, so the sign post at 3.4 is outside it.
    Solid(o, {0, 1.4f, -0.9f}, {6.2f, 2.8f, 1.8f});
    return o;
}

engine::GameObject& Props::Sign(engine::GameObject& parent, Vec3 position, float heading) {
    engine::GameObject& o = Place(parent, "Sign", position, heading);
    Draw(o, Shared("Meshes/Props/Sign", MakeSign), {BuildingMaterial()});
    // The box runs from the ground to the board's top at 3.2 m, so the gap between the posts is
    // solid too.
    Solid(o, {0, 1.6f, 0.04f}, {2.4f, 3.2f, 0.2f});
    return o;
}

}  // namespace world
