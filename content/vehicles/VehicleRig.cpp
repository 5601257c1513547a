#include "content/vehicles/VehicleRig.h"

#include "content/props/Cargo.h"

#include "content/common/Assets.h"
#include "core/SpawnManager.h"
#include "engine/animation/AnimationController.h"
#include "engine/app/Log.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/WheelCollider.h"
#include "menu/T_FrontBumper.h"
#include "menu/T_RearBumper.h"
#include "menu/T_Rings.h"
#include "menu/T_SideSkirt.h"
#include "menu/T_Spoiler.h"
#include "menu/VehicleCamber.h"
#include "trips/FuelManager.h"
#include "trips/KapalManager.h"
#include "trips/PenumpangManager.h"
#include "trips/PickupManager.h"
#include "trips/WaypointManager.h"
#include "vehicle/CarInput.h"
#include "vehicle/ControlStrobo.h"
#include "vehicle/EngineSound.h"
#include "vehicle/LB_Wheel_Deformer.h"
#include "vehicle/StroboLamp.h"
#include "vehicle/VehicleDoors.h"
#include "vehicle/VehicleFeatured.h"
#include "vehicle/VehicleLamp.h"
#include "vehicle/VehicleSound.h"
#include "vehicle/VehicleView.h"
#include "vehicle/VehicleWheelList.h"
#include "vehicle/winchScript.h"
#include "vehicle/VehicleWiper.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace world {

namespace {

// Wheel names in the order of the vehicle controller's wheel list.
const char* const kWheelNames[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR", "WheelRL2", "WheelRR2"};
const char* const kCamberNames[] = {"CamberFL", "CamberFR", "CamberRL", "CamberRR", "CamberRL2", "CamberRR2"};
constexpr int kRimStyles = T_Rings::kDesigns;   // one rim set per design the garage offers

// Takes body coordinates into the frame of a pivot, by inverting the pivot's own placement (turn
// first, then move). With the pivot at (1.2, 0.5, 3) and no rotation, the body point (1.2, 0.5, 2)
// becomes (0, 0, −1).
engine::Mat4 PivotFrame(Vec3 position, Quat rotation) {
    return glm::inverse(glm::translate(engine::Mat4(1.0f), position) * glm::mat4_cast(rotation));
}

const Color kSeam = Color::Bytes(24, 25, 28);
const Color kHandle = Color::Bytes(182, 186, 192);

// Door leaf trim: a dark seam round its edge and a handle at (z, y).
void LeafTrim(kit::PartMesh& leaf, const kit::Opening& o, float halfWidth, float handleZ, float handleY) {
    const float x = static_cast<float>(o.side) * (halfWidth + 0.014f);
    leaf.trim.color = kSeam;
    leaf.trim.Box({x, 0.5f * (o.y0 + o.y1), o.z0 + 0.01f}, {0.012f, o.y1 - o.y0, 0.02f});
    leaf.trim.Box({x, 0.5f * (o.y0 + o.y1), o.z1 - 0.01f}, {0.012f, o.y1 - o.y0, 0.02f});
    leaf.trim.Box({x, o.y0 + 0.01f, 0.5f * (o.z0 + o.z1)}, {0.012f, 0.02f, o.z1 - o.z0});
    leaf.trim.color = kHandle;
    leaf.trim.Box({x + static_cast<float>(o.side) * 0.01f, handleY, handleZ}, {0.02f, 0.04f, 0.16f});
}

// A missing sound is logged and comes back as null; the callers store the result as it is, so the
// build carries on without that clip.
engine::SoundClip* Clip(const char* path) {
    auto* clip = engine::Resources::Load<engine::SoundClip>(path);
    if (!clip) engine::Log::Error("vehicle builder: no sound '{}'", path);
    return clip;
}

// The strobe's flip-book, 4 × 2 tiles of 32 × 32 texels, read top row first: the top row
// sweeps a lit band across the lens, the bottom row flashes it whole, then half and half,
// then dark. White on black: the emission colour tints it.
std::unique_ptr<engine::Texture> StrobeSheet() {
    constexpr int kTile = 32, kW = 4 * kTile, kH = 2 * kTile;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW * kH * 4), 0);
    const auto lit = [](int tile, float u) {
        if (tile < 4) return std::abs(u - (0.125f + 0.25f * static_cast<float>(tile))) < 0.16f;   // a sweeping band
        switch (tile) {
        case 4: return true;
        case 5: return u < 0.5f;
        case 6: return u >= 0.5f;
        default: return false;
        }
    };
    for (int y = 0; y < kH; ++y) {
        // Rows run bottom up: the top row of tiles holds tiles 0..3.
        const int row = y < kTile ? 1 : 0;
        for (int x = 0; x < kW; ++x) {
            const int tile = row * 4 + x / kTile;
            const float u = (static_cast<float>(x % kTile) + 0.5f) / kTile;
            const std::uint8_t v = lit(tile, u) ? 255 : 10;
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kW + x) * 4)];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    auto t = std::make_unique<engine::Texture>(kW, kH, std::move(px), "StrobeSheet");
    t->filter = engine::TextureFilter::Nearest;
    t->mipmaps = false;
    return t;
}

}  // namespace

VehicleMaterials VehicleMaterials::Make(Assets& assets) {
    VehicleMaterials m;
    m.trim = assets.VertexLit();
    m.glass = assets.Material("Materials/Vehicles/Glass", "Transparent", Color(0.42f, 0.52f, 0.58f, 0.42f));
    // A lens that is off is pale grey glass in the day's light, whatever colour it shows
    // when lit; lit lenses glow at full strength, night or day.
    m.lampOff = assets.Material("Materials/Lamps/Off", "Lit", Color(0.62f, 0.63f, 0.66f));
    m.amber = assets.Material("Materials/Lamps/Amber", "Unlit", Color(1.0f, 0.62f, 0.05f));
    m.red = assets.Material("Materials/Lamps/Red", "Unlit", Color(1.0f, 0.07f, 0.04f));
    m.white = assets.Material("Materials/Lamps/White", "Unlit", Color(1.0f, 0.98f, 0.9f));
    // The strobe's flip-book runs on the emission map, which only the lit shader has; the
    // strobe switcher tells on from off by the shader, so off is the other one.
    m.strobeOff = assets.Material("Materials/Lamps/StrobeOff", "Unlit", Color(0.2f, 0.22f, 0.26f));
    auto on = std::make_unique<engine::Material>(engine::Shader::Find("Lit"), "StrobeOn");
    on->setColor(Color(0.15f, 0.15f, 0.18f));
    on->SetColor("_EmissionColor", Color(0.3f, 0.6f, 1.0f));
    m.strobeOn = assets.Save("Materials/Lamps/StrobeOn", std::move(on));
    m.strobeSheet = assets.Texture("Textures/Lamps/StrobeSheet", StrobeSheet());
    return m;
}

VehicleRig::VehicleRig(Assets& assets, const VehicleMaterials& materials, std::string name, int carID,
                       const engine::VehicleSettings& settings, const kit::FactoryPaint& paint)
    : assets_(assets), materials_(materials), name_(std::move(name)), carID_(carID), settings_(settings) {
    engine::Texture* factory =
        assets.Texture("Textures/Vehicles/" + name_ + "-Factory", kit::MakeFactoryPicture(paint, name_ + "-Factory"));
    bodyMaterial_ = assets.Material("Materials/Vehicles/" + name_ + "-Body", "Lit", Color::White(), factory);
    root_ = &GameObject::Create(name_);
    root_->setTag("Player");
    body_ = &GameObject::Create("Body", &root_->transform());
}

// The running number keeps two parts of the same name apart: with the counter at 7, part "Panel"
// of vehicle "Bus" gets "Meshes/Vehicles/Bus/Panel-7". The method doesn't advance the counter, so
// a caller has to raise meshes_ after storing its mesh. The paths thus depend on the order of the
// build calls.
std::string VehicleRig::MeshPath(const std::string& part) const {
    return "Meshes/Vehicles/" + name_ + "/" + part + "-" + std::to_string(meshes_);
}

// The mesh arrives in body coordinates and is shifted by −position, while the object itself is
// placed at position, so under the body it shows up where it was modelled but has its origin at a
// useful point. With position (0, 1, 2), a corner at (0.5, 1.5, 2) is stored as (0.5, 0.5, 0).
// Under another parent, position counts from that parent.
GameObject& VehicleRig::Part(const std::string& name, kit::PartMesh& mesh, Vec3 position, engine::Transform* parent) {
    GameObject& o = GameObject::Create(name, parent ? parent : &body_->transform());
    o.transform().setLocalPosition(position);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = assets_.Mesh(MeshPath(name), mesh.Finish(name, glm::translate(engine::Mat4(1.0f), -position)));
    ++meshes_;
    // The order must follow the submeshes of kit::PartMesh: paint, trim, glass. Swapping two would
    // put the livery on the wrong surfaces.
    r.sharedMaterials = {bodyMaterial_, materials_.trim, materials_.glass};
    return o;
}

// Unlike Part, this leaves the vertices alone: the mesh is modelled around its own origin and
// position carries it into place. A mesh already in body coordinates needs a position of zero.
GameObject& VehicleRig::Single(const std::string& name, MeshBuilder& mesh, engine::Material* material, Vec3 position,
                               engine::Transform* parent) {
    GameObject& o = GameObject::Create(name, parent ? parent : &body_->transform());
    o.transform().setLocalPosition(position);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = assets_.Mesh(MeshPath(name), mesh.Finish(name));
    ++meshes_;
    r.setSharedMaterial(material);
    return o;
}

// The leaf is modelled shut, in body coordinates. Its vertices go through PivotFrame, which
// cancels the pivot's placement, so the door closes exactly where it was drawn and swings about
// the hinge when the pivot turns. The returned object is the pivot, not the panel carrying the
// mesh.
GameObject& VehicleRig::Door(const std::string& name, Vec3 hinge, Quat rotation, kit::PartMesh& leaf) {
    GameObject& pivot = GameObject::Create(name, &body_->transform());
    pivot.transform().setLocalPosition(hinge);
    pivot.transform().setLocalRotation(rotation);
    GameObject& panel = GameObject::Create(name + "_Daun", &pivot.transform());
    auto& r = panel.AddComponent<engine::MeshRenderer>();
    r.mesh = assets_.Mesh(MeshPath(name), leaf.Finish(name, PivotFrame(hinge, rotation)));
    ++meshes_;
    r.sharedMaterials = {bodyMaterial_, materials_.trim, materials_.glass};
    return pivot;
}

GameObject& VehicleRig::SideDoor(const std::string& name, const PaintedSides& sides, const kit::Opening& opening, Vec2 handle,
                                 Hinge hinge) {
    kit::PartMesh leaf;
    kit::PaintedPatch(leaf.paint, sides.outline, sides.halfWidth, sides.bands, sides.along, opening, 0.012f);
    LeafTrim(leaf, opening, sides.halfWidth, handle.x, handle.y);
    // Just outside the skin, so the leaf swings clear of the shell.
    const float x = opening.side < 0 ? -sides.halfWidth - 0.012f : sides.halfWidth + 0.012f;
    if (hinge == Hinge::TopEdge) {
        const Quat quarter = engine::AngleAxis(opening.side < 0 ? -90.0f : 90.0f, {0, 1, 0});
        return Door(name, {x, opening.y1, 0.5f * (opening.z0 + opening.z1)}, quarter, leaf);
    }
    const float z = hinge == Hinge::FrontEdge ? opening.z1 : opening.z0;
    return Door(name, {x, opening.y0, z}, Quat(1, 0, 0, 0), leaf);
}

void VehicleRig::Wheels(const std::vector<Axle>& axles, float tyreWidth) {
    axles_ = axles;
    const float radius = settings_.wheels.radius;
    // One tyre and one set of rim designs per side (the outer face looks outward on both).
    // Twin tyres sit either side of the wheel centre; the rim is on the outer one.
    const float twinOffset = 0.5f * (tyreWidth + 0.04f);
    engine::Mesh* tyres[2][2] = {};
    engine::Mesh* rims[2][2][kRimStyles] = {};
    for (int s = 0; s < 2; ++s) {
        const int side = s == 0 ? -1 : 1;
        for (int twin = 0; twin < 2; ++twin) {
            MeshBuilder b;
            kit::Tyre(b, radius, tyreWidth, side, twin == 1);
            tyres[s][twin] = assets_.Mesh(MeshPath(std::string("Ban") + (side < 0 ? "L" : "R") + (twin ? "2" : "")), b.Finish("Ban"));
            ++meshes_;
            for (int style = 0; style < kRimStyles; ++style) {
                MeshBuilder r;
                {
                    auto outer = r.Transformed(Translate({twin ? static_cast<float>(side) * twinOffset : 0.0f, 0, 0}));
                    kit::Rim(r, style, radius, tyreWidth, side);
                }
                rims[s][twin][style] =
                    assets_.Mesh(MeshPath("Ring_" + std::to_string(style) + (side < 0 ? "L" : "R") + (twin ? "2" : "")), r.Finish("Ring"));
                ++meshes_;
            }
        }
    }
    int index = 0;
    for (const Axle& axle : axles) {
        for (int side : {-1, 1}) {
            const int s = side < 0 ? 0 : 1;
            const Vec3 centre{static_cast<float>(side) * axle.track, radius, axle.z};
            GameObject& visual = GameObject::Create(kWheelNames[index], &root_->transform());
            visual.transform().setLocalPosition(centre);
            // The garage's camber turns this pivot; the dynamics move the wheel above it.
            GameObject& camber = GameObject::Create(kCamberNames[index], &visual.transform());
            camberPivots_.push_back(&camber);
            GameObject& tyre = GameObject::Create("Ban", &camber.transform());
            auto& tr = tyre.AddComponent<engine::MeshRenderer>();
            tr.mesh = tyres[s][axle.twin ? 1 : 0];
            tr.setSharedMaterial(materials_.trim);
            for (int style = 0; style < kRimStyles; ++style) {
                GameObject& rim = GameObject::Create("Ring_" + std::to_string(style), &camber.transform());
                auto& rr = rim.AddComponent<engine::MeshRenderer>();
                rr.mesh = rims[s][axle.twin ? 1 : 0][style];
                rr.setSharedMaterial(materials_.trim);
                rim.SetActive(style == 0);
                rimSets_[static_cast<std::size_t>(style)].push_back(&rim);
            }
            GameObject& collider = GameObject::Create(std::string(kWheelNames[index]) + "_Colliders", &root_->transform());
            collider.transform().setLocalPosition(centre);
            auto& wc = collider.AddComponent<engine::WheelCollider>();
            wc.setRadius(radius);
            wc.setSuspensionDistance(settings_.wheels.suspensionDistance);
            // Ruts in soft ground, as wide as the tyre (twins: both tyres).
            auto& ruts = collider.AddComponent<LB_Wheel_Deformer>();
            ruts.WheelMesh = &tr;
            ruts.widthMultiplier = axle.twin ? tyreWidth + 0.04f : 0.0f;
            ruts.updateTexture = true;
            ++index;
        }
    }
}

void VehicleRig::Lamps(const LampMeshes& lamps, Vec3 signalGlow) {
    const struct {
        const char* name;
        MeshBuilder* mesh;
        engine::Material* material;
    } parts[] = {
        {"Lampu_Depan", lamps.head, materials_.lampOff},
        {"Lampu_Belakang", lamps.tail, materials_.lampOff},
        {"LampuBelakangG", lamps.tailHigh, materials_.lampOff},
        {"Lampu_Reting_Kanan", lamps.right, materials_.lampOff},
        {"Lampu_Reting_Kiri", lamps.left, materials_.lampOff},
        {"LampuRetingKananG", lamps.rightSide, materials_.lampOff},
        {"LampuRetingKiriG", lamps.leftSide, materials_.lampOff},
        {"StroboLamp", lamps.strobe, materials_.strobeOff},
        {"StroboBase", lamps.strobeBase, materials_.trim},
        {"StroboList", lamps.strobeBar, materials_.strobeOff},
        {"LampBrackets", lamps.brackets, materials_.trim},
    };
    for (const auto& part : parts) {
        if (!part.mesh) continue;
        GameObject& o = Single(part.name, *part.mesh, part.material);
        if (part.material == materials_.strobeOff) Strobe(o);
    }
    Lights(signalGlow);
}

// The strobe's flip-book on a strobe part, run by its switch while the part wears the
// strobe-on material: a sweep, a back-and-forth and a random flicker, round and round.
void VehicleRig::Strobe(GameObject& part) {
    auto& flipBook = part.AddComponent<StroboLamp>();
    engine::Texture* sheet = materials_.strobeSheet;
    flipBook.Animations = {{sheet, StroboLamp::TOrder::Order, 6, 4, 2, 12},
                           {sheet, StroboLamp::TOrder::PingPong, 4, 4, 2, 16},
                           {sheet, StroboLamp::TOrder::Random, 3, 4, 2, 10}};
    flipBook.setEnabled(false);
    part.AddComponent<ControlStrobo>().shader1 = "Lit";
}

// Both spot lamps share the same dip, so the axis of a beam 1 m above the road meets it about 14 m
// ahead (1 / tan 4°). Only the signal light is given a position here.
void VehicleRig::Lights(Vec3 signalGlow) {
    auto light = [&](const char* name, engine::LightType type, Color color, float intensity, float range, float angle) {
        GameObject& o = GameObject::Create(name, &root_->transform());
        // Beams dip 4° below the horizon (a positive x angle turns +z toward −y).
        if (type == engine::LightType::Spot) o.transform().setLocalEulerAngles({4, 0, 0});
        auto& l = o.AddComponent<engine::Light>();
        l.type = type;
        l.color = color;
        l.intensity = intensity;
        l.range = range;
        l.spotAngle = angle;
        return &o;
    };
    light("LampuDepan", engine::LightType::Spot, Color(1.0f, 0.95f, 0.85f), 2.0f, 45, 70);
    light("LampuJauh", engine::LightType::Spot, Color(1.0f, 0.97f, 0.9f), 3.0f, 100, 34);
    light("LampuBelakang", engine::LightType::Point, Color(1.0f, 0.1f, 0.05f), 1.2f, 5, 30);
    GameObject* signal = light("Reting", engine::LightType::Point, Color(1.0f, 0.6f, 0.05f), 1.2f, 5, 30);
    signal->transform().setLocalPosition(signalGlow);
}

void VehicleRig::Wipers(float boxFront, Vec3 leftPivot, Vec3 rightPivot, Vec3 glassNormal, Vec3 glassUp, float bladeLength) {
    // The assembly stands where VehicleWiper.Generate puts it (1 m up on the body box's
    // front face); the blades keep their places on the glass below it.
    const Vec3 assemblyAt{0, 1, boxFront};
    // On the body, so the blades ride with it when the air suspension moves it.
    GameObject& assembly = GameObject::Create("Wiper", &body_->transform());
    assembly.transform().setLocalPosition(assemblyAt);
    const Quat onGlass = engine::LookRotation(glassNormal, glassUp);

    MeshBuilder arm;
    arm.color = Color::Bytes(25, 25, 28);
    arm.Box({0, bladeLength * 0.5f, 0.015f}, {0.022f, bladeLength, 0.012f});           // arm
    arm.Box({0, bladeLength * 0.55f, 0.03f}, {0.03f, bladeLength * 0.85f, 0.018f});    // rubber blade
    arm.Cylinder({0, 0, 0}, {0, 0, 1}, 0.03f, 0.04f, 8, true);                       // spindle
    engine::Mesh* armMesh = assets_.Mesh(MeshPath("Wiper"), arm.Finish("Wiper"));
    ++meshes_;

    // Parked flat along the bottom of the glass, pointing toward the middle; a sweep runs
    // up to nearly upright and back in 1.2 s.
    auto blade = [&](const char* name, Vec3 pivot, float parked, float upright) {
        GameObject& o = GameObject::Create(name, &assembly.transform());
        o.transform().setLocalPosition(pivot - assemblyAt);
        o.transform().setLocalRotation(onGlass);
        GameObject& lengan = GameObject::Create("Lengan", &o.transform());
        lengan.transform().setLocalEulerAngles({0, 0, parked});
        auto& r = lengan.AddComponent<engine::MeshRenderer>();
        r.mesh = armMesh;
        r.setSharedMaterial(materials_.trim);
        auto& anim = o.AddComponent<engine::AnimationController>();
        engine::AnimationClip sweep;
        sweep.name = "Wiper";
        sweep.length = 1.2f;
        sweep.loop = true;
        engine::TransformTrack track;
        track.path = "Lengan";
        track.rotation = {{0.0f, {0, 0, parked}}, {0.6f, {0, 0, upright}}, {1.2f, {0, 0, parked}}};
        sweep.tracks.push_back(track);
        anim.states.push_back(sweep);
        anim.defaultState = "Wiper";
        // Parked until the cockpit's wiper button enables it.
        anim.setEnabled(false);
    };
    // About local z, −90° lays the arm along the glass toward +x (the vehicle's right).
    blade("wiper-kiri", leftPivot, -88, -6);
    blade("wiper-kanan", rightPivot, 88, 6);

    GameObject& sound = GameObject::Create("wiper_Suara", &assembly.transform());
    auto& src = sound.AddComponent<engine::SoundSource>();
    src.clip = Clip("Sounds/Wiper");
    src.loop = true;
    src.spatial = true;
    src.volume = 0.6f;
}

void VehicleRig::Wipers(const WiperMount& m) {
    const Vec3 glassUp = glm::normalize(Vec3{0, m.rise, -m.setBack});
    const Vec3 glassNormal = glm::normalize(Vec3{0, m.setBack, m.rise});
    const Vec3 base = m.glassBottom + glassUp * m.upInset + glassNormal * m.outInset;
    Wipers(m.boxFront, base + Vec3{-m.pivotX, 0, 0}, base + Vec3{m.pivotX, 0, 0}, glassNormal, glassUp, m.bladeLength);
}

void VehicleRig::CabControls(Vec3 wheelCentre, float tilt, float wheelRadius, Vec3 driverEye) {
    MeshBuilder wheel;
    kit::SteeringWheel(wheel, wheelRadius);
    GameObject& setir = Single("Setir", wheel, materials_.trim, wheelCentre);
    // Column up and back toward the driver: the wheel's z runs along it, into the dash.
    setir.transform().setLocalEulerAngles({tilt, 0, 0});
    GameObject& eye = GameObject::Create("CameraSopir", &root_->transform());
    eye.transform().setLocalPosition(driverEye);
    // Looking level, a bus's wheel lies 48-50 degrees below the eye, outside the seat camera's
    // 85-degree view. The eye tips down until the hub sits kHubBelowView under the middle of
    // the view: the rim's upper half shows at the foot of the screen, the road ahead above it.
    const float below = std::atan2(driverEye.y - wheelCentre.y, wheelCentre.z - driverEye.z) * engine::kRadToDeg;
    eye.transform().setLocalEulerAngles({std::max(0.0f, below - kHubBelowView), 0, 0});
}

// All the glasses go into one mesh, already in body coordinates, which is why Single gets a zero
// position. The panes face −z, back toward the driver.
void VehicleRig::MirrorSet(const std::vector<Vec3>& glassCentres, Vec2 glassSize) {
    MeshBuilder b;
    b.color = Color::Bytes(170, 190, 205);
    for (const Vec3& c : glassCentres) {
        const float w = glassSize.x * 0.5f, h = glassSize.y * 0.5f;
        b.QuadFacing(c + Vec3{-w, -h, 0}, c + Vec3{w, -h, 0}, c + Vec3{w, h, 0}, c + Vec3{-w, h, 0}, {0, 0, -1});
    }
    GameObject& set = GameObject::Create("SpionSet", &body_->transform());
    Single("Kaca_Spion", b, materials_.trim, {}, &set.transform());
}

void VehicleRig::Mirrors(MeshBuilder& housings, const std::vector<Vec3>& glassCentres, Vec2 glassSize) {
    Single("Spion", housings, materials_.trim);
    MirrorSet(glassCentres, glassSize);
}

void VehicleRig::Sounds(Vec3 engine) {
    GameObject& e = GameObject::Create("SuaraMesin", &root_->transform());
    e.transform().setLocalPosition(engine);
    auto& loop = e.AddComponent<engine::SoundSource>();
    engineSource_ = &loop;
    loop.clip = Clip("Sounds/EngineExterior");
    loop.loop = true;
    loop.spatial = true;
    loop.minDistance = 3;
    // The cab hears the interior recording: the loop swaps clips with the camera's view.
    auto& cab = e.AddComponent<EngineSound>();
    cab.audioClipInt = Clip("Sounds/EngineInterior");
    cab.audioClipExt = Clip("Sounds/EngineExterior");
    GameObject& brake = GameObject::Create("SuaraRem", &root_->transform());
    brake.transform().setLocalPosition({0, 0.6f, 0});
    auto& hiss = brake.AddComponent<engine::SoundSource>();
    brakeSource_ = &hiss;
    hiss.clip = Clip("Sounds/BrakeLoop");
    hiss.loop = true;
    hiss.spatial = true;
    hiss.playOnEnable = false;
    hiss.volume = 0.7f;
}

std::vector<GameObject*> VehicleRig::KitItems(const std::string& category, std::vector<MeshBuilder>& items) {
    std::vector<GameObject*> objects;
    for (std::size_t i = 0; i < items.size(); ++i) {
        GameObject& o = Single(category + "_" + std::to_string(i), items[i], materials_.trim);
        o.SetActive(i == 0);
        objects.push_back(&o);
    }
    return objects;
}

void VehicleRig::BodyKit(std::vector<MeshBuilder> frontBumpers, std::vector<MeshBuilder> rearBumpers,
                         std::vector<MeshBuilder> sideSkirts, std::vector<MeshBuilder> spoilers) {
    frontBumpers_ = KitItems("FrontBumper", frontBumpers);
    rearBumpers_ = KitItems("RearBumper", rearBumpers);
    sideSkirts_ = KitItems("SideSkirt", sideSkirts);
    spoilers_ = KitItems("Spoiler", spoilers);
}

void VehicleRig::Garage() {
    // The body kit: each switcher shows the item the garage stored for this vehicle.
    root_->AddComponent<T_FrontBumper>().FrontBumpers = frontBumpers_;
    root_->AddComponent<T_RearBumper>().RearBumpers = rearBumpers_;
    root_->AddComponent<T_SideSkirt>().SideSkirts = sideSkirts_;
    root_->AddComponent<T_Spoiler>().Spoilers = spoilers_;
    auto& rings = root_->AddComponent<T_Rings>();
    std::vector<GameObject*>* sets[kRimStyles] = {&rings.Ring_0, &rings.Ring_1, &rings.Ring_2, &rings.Ring_3, &rings.Ring_4};
    for (int k = 0; k < kRimStyles; ++k) *sets[k] = rimSets_[static_cast<std::size_t>(k)];
    // Camber leans the pivots under the wheels (the dynamics place the wheels above them);
    // the air suspension moves the body, and with it every kit part, lamp lens and door.
    auto& camber = root_->AddComponent<VehicleCamber>();
    camber.AirSus = body_;
    GameObject** wheels[] = {&camber.WheelFL, &camber.WheelFR, &camber.WheelRL, &camber.WheelRR, &camber.WheelRL2, &camber.WheelRR2};
    for (std::size_t i = 0; i < camberPivots_.size() && i < std::size(wheels); ++i) *wheels[i] = camberPivots_[i];
}

// The winch behind the front bumper, low on the body box's front face, its cable a dark
// steel line. It pulls with about 1.2 m/s² on the empty vehicle, the cable holds with twice that.
void VehicleRig::Winch(engine::RigidBody& body, Vec3 boxCentre, Vec3 boxSize) {
    GameObject& winch = GameObject::Create("Winch", &root_->transform());
    winch.transform().setLocalPosition({0, boxCentre.y - 0.5f * boxSize.y + 0.35f, boxCentre.z + 0.5f * boxSize.z + 0.05f});
    auto& cable = winch.AddComponent<engine::LineRenderer>();
    cable.width = 0.035f;
    cable.color = Color::Bytes(40, 42, 46);
    cable.setEnabled(false);
    auto& w = winch.AddComponent<winchScript>();
    w.playerRB = &body;
    w.winchForce = std::max(10000.0f, 1.2f * settings_.chassis.mass);
}

bool VehicleRig::Finish(Vec3 boxCentre, Vec3 boxSize, float viewDistance, float viewHeight,
                        engine::Transform* doubleLeaf1, engine::Transform* doubleLeaf2) {
    GameObject& root = *root_;
    // Optional parts a model lacks point here: an empty renderer the cockpit may switch.
    GameObject& dummy = GameObject::Create("Dummy", &root.transform());
    dummy.AddComponent<engine::MeshRenderer>().setSharedMaterial(materials_.lampOff);

    auto& body = root.AddComponent<engine::RigidBody>();
    body.setMass(settings_.chassis.mass);
    body.setInterpolation(engine::Interpolation::Interpolate);
    auto& box = root.AddComponent<engine::BoxCollider>();
    box.setCenter(boxCentre);
    box.setSize(boxSize);
    Winch(body, boxCentre, boxSize);

    auto& controller = root.AddComponent<engine::VehicleController>();
    controller.settings = settings_;
    for (const Axle& axle : axles_) {
        for (int k = 0; k < 2; ++k) {
            engine::VehicleWheel w;
            w.steer = axle.steer;
            w.drive = axle.drive;
            w.brake = true;
            w.handbrake = axle.handbrake;
            controller.wheels.push_back(w);
        }
    }
    auto& wheelList = root.AddComponent<VehicleWheelList>();
    root.AddComponent<CarInput>();

    auto& sound = root.AddComponent<VehicleSound>();
    sound.engineLoop = engineSource_;
    sound.audioBrake = brakeSource_;
    sound.vehicle = &controller;
    sound.hornClip = Clip("Sounds/Horn");
    sound.brakeClip = Clip("Sounds/BrakeRelease");
    sound.specialClip = Clip("Sounds/SpecialHorn");
    // The engine loop is a diesel idling at 750 rpm: at the class's idle rpm it should
    // sound at its recorded pitch.
    sound.idlePitch = settings_.engine.idleRpm / 750.0f;
    sound.redlinePitch =
        sound.idlePitch * std::clamp(0.5f * settings_.engine.redlineRpm / settings_.engine.idleRpm, 1.5f, 2.6f);

    auto& lamp = root.AddComponent<VehicleLamp>();
    lamp.LampuMati = materials_.lampOff;
    lamp.LampuKuning = materials_.amber;
    lamp.LampuMerah = materials_.red;
    lamp.LampuPutih = materials_.white;
    lamp.LampuStroboOff = materials_.strobeOff;
    lamp.LampuStroboOn = materials_.strobeOn;
    auto& doors = root.AddComponent<VehicleDoors>();
    auto& wiper = root.AddComponent<VehicleWiper>();
    auto& view = root.AddComponent<VehicleView>();
    view.carID = carID_;
    view.viewDistance = viewDistance;
    view.viewHeight = viewHeight;
    Garage();
    // The tile-edge detector: a sensor at a tile's edge starts the change to the neighbour.
    root.AddComponent<SpawnManager>();
    // The trip detectors: passenger stops, cargo points, ferries, petrol stations.
    root.AddComponent<PenumpangManager>().pickupPoint = passengerPoint_;
    root.AddComponent<PickupManager>().pickupPoint = cargoPoint_;
    root.AddComponent<KapalManager>();
    root.AddComponent<FuelManager>();
    auto& featured = root.AddComponent<VehicleFeatured>();
    featured.carInput = featured.vehicleController = featured.vehicleAudio = true;
    featured.vehicleView = featured.vehicleLamp = featured.vehicleWiper = featured.vehicleDoor = true;
    featured.spawnManager = featured.penumpangManager = featured.pickupManager = featured.fuelManager = true;

    // The rig's own authoring steps, as for any model.
    lamp.Generate();
    doors.Generate();
    wiper.Generate();
    view.Generate();
    wheelList.Generate();
    doors.PintuDouble1 = doubleLeaf1;
    doors.PintuDouble2 = doubleLeaf2;
    // Lenses start dark.
    for (engine::MeshRenderer* r : {lamp.LampuDepan, lamp.LampuBelakang, lamp.LampuRetingKanan, lamp.LampuRetingKiri,
                                    lamp.LampuBelakangG, lamp.LampuRetingKananG, lamp.LampuRetingKiriG}) {
        if (r) r->setSharedMaterial(materials_.lampOff);
    }
    for (engine::MeshRenderer* r : {lamp.StroboLamp, lamp.StroboList}) {
        if (r) r->setSharedMaterial(materials_.strobeOff);
    }
    return assets_.Template("Vehicles/" + name_, root) != nullptr;
}

void VehicleRig::Seats(const SeatPlan& plan) {
    engine::GameObject& table = engine::GameObject::Create("Waypoint", &body_->transform());
    table.setTag("Waypoint");
    auto& seats = table.AddComponent<WaypointManager>();
    int points = 0;
    const auto point = [&](const std::string& name, engine::Vec3 at) -> engine::Transform* {
        engine::GameObject& o = engine::GameObject::Create(name + " " + std::to_string(++points), &table.transform());
        o.transform().setLocalPosition(at);
        return &o.transform();
    };
    // The doors and the walk after them are shared by every seat's path.
    std::vector<engine::Waypoint> common{{point("PintuLuar", plan.leftOutside), "", ""},
                                         {point("PintuDalam", plan.leftInside), "", ""}};
    seats.pintuLangkah = 2;
    seats.pintuKanan = {{point("PintuKananLuar", plan.rightOutside), "", ""},
                        {point("PintuKananDalam", plan.rightInside), "", ""}};
    for (const engine::Vec3& a : plan.aisle) common.push_back({point("Lorong", a), "", ""});
    std::vector<engine::Waypoint>* paths[] = {&seats.waypoint1, &seats.waypoint2, &seats.waypoint3, &seats.waypoint4,
                                              &seats.waypoint5, &seats.waypoint6, &seats.waypoint7, &seats.waypoint8,
                                              &seats.waypoint9, &seats.waypoint10};
    for (std::size_t k = 0; k < plan.seats.size() && k < std::size(paths); ++k) {
        const SeatPlan::Seat& s = plan.seats[k];
        std::vector<engine::Waypoint> walk = common;
        walk.push_back({point("Menuju", s.approach), "", ""});
        engine::Transform* seat = point("Kursi", s.at);
        seat->gameObject().setName("Kursi" + std::to_string(k + 1));
        seat->setLocalRotation(engine::Euler(0, s.heading, 0));
        walk.push_back({seat, "Sit", ""});
        *paths[k] = std::move(walk);
    }
    passengerPoint_ = &engine::GameObject::Create("PenumpangPoint", &body_->transform());
}

void VehicleRig::CargoHold(engine::Vec3 at) {
    cargoPoint_ = &engine::GameObject::Create("BarangPoint", &body_->transform());
    cargoPoint_->transform().setLocalPosition(at);
    BuildCargo(assets_, "Muatan", &cargoPoint_->transform(), CargoKind::Placeholder);
}

}  // namespace world
