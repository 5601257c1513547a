// The showroom: a round hall with a tiled floor, a turntable in the middle that the vehicle on
// show stands on (RespawnPoint, on the disc's top), a curved backdrop wall with light strips,
// a soft key light from the front-left and warm fill lamps; the camera rig that orbits the
// vehicle; and the garage's vehicle list (names and prices beside world::kVehicles).
//
// The hall is wide enough for the longest vehicle (the 12.5 m coach) to be orbited at the
// distance the showroom frames it from (src/menu/showroom.cpp fits the camera to each
// vehicle's size), so the camera never leaves the hall.
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/common/WorldPlan.h"
#include "content/play/menu_parts.h"
#include "cameras/CameraMenu.h"
#include "engine/math/Math.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "menu/MenuManager.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace world {
namespace {

// The garage list, index for index with kVehicles. Prices follow the pay (500 a city step,
// 5000 in the wallet at the start): the city bus is a first purchase, the truck and the coach
// take a few trips more. The minibus is free and owned from the first run.
struct ShowroomVehicle {
    const char* name;
    int price;
};
constexpr ShowroomVehicle kGarage[] = {
    {"Angkot", 0},           // Vehicles/Minibus
    {"Bus Kota", 4000},      // Vehicles/CityBus
    {"Bus AKAP", 9000},      // Vehicles/Coach (antar kota antar provinsi: intercity)
    {"Truk Engkel", 6500},   // Vehicles/LightTruck
};
static_assert(std::size(kGarage) == kVehicles.size(), "one name and price per garage vehicle");

constexpr float kHallRadius = 34.0f;     // the backdrop wall
constexpr float kHallHeight = 14.0f;
constexpr float kTurntableRadius = 8.2f; // the coach's 12.5 m fit on it with room to spare
constexpr float kTurntableTop = 0.14f;

GameObject& Object(const std::string& name, GameObject* parent, Vec3 position = {}) {
    GameObject& o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(position);
    return o;
}

void Draw(GameObject& o, engine::Mesh* mesh, engine::Material* material) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(material);
}

// Polished showroom tiles: 1 m squares of dark warm grey with thin darker joints, a faint
// variation from tile to tile (one texture spans 4 × 4 tiles).
std::unique_ptr<engine::Texture> FloorTiles() {
    constexpr int kSize = 256, kTile = 64;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSize * kSize) * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const int tx = x / kTile, ty = y / kTile;
            const bool joint = x % kTile < 2 || y % kTile < 2;
            const float shade = joint ? 0.16f : 0.30f + 0.025f * static_cast<float>((tx * 7 + ty * 3) % 4);
            std::uint8_t* p = &px[static_cast<std::size_t>(y * kSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(shade * 236);
            p[1] = static_cast<std::uint8_t>(shade * 234);
            p[2] = static_cast<std::uint8_t>(shade * 228);
            p[3] = 255;
        }
    }
    return std::make_unique<engine::Texture>(kSize, kSize, std::move(px), "ShowroomFloor");
}

void Hall(MenuBuild& b, GameObject& hall) {
    Assets& assets = b.assets;
    engine::Material* lit = assets.VertexLit();

    // The floor, one texture repeat per 4 m.
    MeshBuilder floor;
    floor.uvMetres = 4.0f;
    floor.Box({0, -0.05f, 0}, {2 * kHallRadius + 4, 0.1f, 2 * kHallRadius + 4});
    engine::Material* tiles =
        assets.Material("Materials/Showroom/Floor", "Lit", Color::White(), assets.Texture("Textures/Showroom/Floor", FloorTiles()));
    Draw(Object("Floor", &hall), assets.Mesh("Meshes/Showroom/Floor", floor.Finish("Floor")), tiles);

    // The turntable: a dark base ring, the light grey disc, a bright rim set into its edge.
    MeshBuilder disc;
    disc.color = Color::Bytes(38, 40, 46);
    disc.Cylinder({0, 0, 0}, {0, 1, 0}, kTurntableRadius + 0.35f, 0.06f, 64);
    disc.color = Color::Bytes(132, 136, 146);
    disc.Cylinder({0, 0.06f, 0}, {0, 1, 0}, kTurntableRadius, kTurntableTop - 0.06f, 64);
    Draw(Object("Turntable", &hall), assets.Mesh("Meshes/Showroom/Turntable", disc.Finish("Turntable")), lit);
    MeshBuilder rim;
    rim.color = Color::White();
    rim.Frustum({0, 0.02f, 0}, {0, 1, 0}, kTurntableRadius + 0.38f, kTurntableRadius + 0.36f, 0.05f, 64, false);
    engine::Material* glow = assets.Material("Materials/Showroom/Glow", "Unlit", Color::Bytes(120, 196, 255));
    Draw(Object("TurntableRim", &hall), assets.Mesh("Meshes/Showroom/TurntableRim", rim.Finish("TurntableRim")), glow);

    // The backdrop: a ring of wall panels facing in, a skirting band, light strips between the
    // panels, and a dark ceiling with a ring of lamps.
    MeshBuilder wall;
    constexpr int kPanels = 24;
    for (int i = 0; i < kPanels; ++i) {
        const float a0 = 2.0f * engine::kPi * static_cast<float>(i) / kPanels;
        const float a1 = 2.0f * engine::kPi * static_cast<float>(i + 1) / kPanels;
        const Vec3 p0{kHallRadius * std::sin(a0), 0, kHallRadius * std::cos(a0)};
        const Vec3 p1{kHallRadius * std::sin(a1), 0, kHallRadius * std::cos(a1)};
        const Vec3 up{0, 1, 0};
        const Vec3 inward = -(p0 + p1) * 0.5f;
        wall.color = Color::Bytes(52, 58, 68);   // the skirting
        wall.QuadFacing(p0, p1, p1 + up * 0.6f, p0 + up * 0.6f, inward);
        wall.color = i % 2 ? Color::Bytes(92, 100, 116) : Color::Bytes(84, 92, 108);
        wall.QuadFacing(p0 + up * 0.6f, p1 + up * 0.6f, p1 + up * kHallHeight, p0 + up * kHallHeight, inward);
    }
    wall.color = Color::Bytes(24, 26, 32);
    for (int i = 0; i < kPanels; ++i) {
        const float a0 = 2.0f * engine::kPi * static_cast<float>(i) / kPanels;
        const float a1 = 2.0f * engine::kPi * static_cast<float>(i + 1) / kPanels;
        const Vec3 p0{kHallRadius * std::sin(a0), kHallHeight, kHallRadius * std::cos(a0)};
        const Vec3 p1{kHallRadius * std::sin(a1), kHallHeight, kHallRadius * std::cos(a1)};
        wall.Triangle({0, kHallHeight, 0}, p1, p0);
    }
    Draw(Object("Backdrop", &hall), assets.Mesh("Meshes/Showroom/Backdrop", wall.Finish("Backdrop")), lit);

    MeshBuilder strips;
    strips.color = Color::White();
    for (int i = 0; i < kPanels; ++i) {
        const float a = 2.0f * engine::kPi * static_cast<float>(i) / kPanels;
        const Vec3 at{(kHallRadius - 0.05f) * std::sin(a), 0, (kHallRadius - 0.05f) * std::cos(a)};
        strips.Beam(at + Vec3(0, 0.9f, 0), at + Vec3(0, kHallHeight - 0.5f, 0), 0.35f, 0.05f);
    }
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * engine::kPi * (static_cast<float>(i) + 0.5f) / 12.0f;
        strips.Box({14.0f * std::sin(a), kHallHeight - 0.05f, 14.0f * std::cos(a)}, {2.4f, 0.08f, 2.4f});
    }
    engine::Material* white = assets.Material("Materials/Showroom/LightStrip", "Unlit", Color::Bytes(236, 244, 255));
    Draw(Object("LightStrips", &hall), assets.Mesh("Meshes/Showroom/LightStrips", strips.Finish("LightStrips")), white);
}

void Lights(GameObject& hall) {
    // Soft ambient from the white hall, a key light from high at the front-left (the side the
    // passenger doors are on, which the camera looks at first), warm lamps to fill the shade.
    auto& atmosphere = hall.AddComponent<engine::Atmosphere>();
    atmosphere.ambientMode = engine::AmbientMode::Flat;
    atmosphere.ambientColor = Color::Bytes(150, 156, 170);
    atmosphere.ambientIntensity = 0.5f;
    atmosphere.fog = false;
    GameObject& keyLight = Object("KeyLight", &hall, {0, 20, 0});
    keyLight.transform().setLocalEulerAngles({48, 130, 0});
    auto& sun = keyLight.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.color = Color::Bytes(255, 250, 240);
    sun.intensity = 0.9f;
    const struct {
        const char* name;
        Vec3 at;
        Color color;
        float intensity;
    } lamps[] = {
        {"FillLamp", {10, 9, 8}, Color::Bytes(255, 226, 190), 0.7f},
        {"BackLamp", {-6, 10, -14}, Color::Bytes(200, 220, 255), 0.6f},
        {"FrontLamp", {-8, 6, 14}, Color::Bytes(255, 244, 230), 0.5f},
    };
    for (const auto& l : lamps) {
        auto& lamp = Object(l.name, &hall, l.at).AddComponent<engine::Light>();
        lamp.type = engine::LightType::Point;
        lamp.color = l.color;
        lamp.intensity = l.intensity;
        lamp.range = 30.0f;
    }
}

}  // namespace

void WriteShowroom(MenuBuild& b) {
    GameObject& hall = Object("Showroom", nullptr);
    b.roots.push_back(&hall);
    Hall(b, hall);
    Lights(hall);

    GameObject& spot = Object("RespawnPoint", nullptr, {0, kTurntableTop, 0});
    b.roots.push_back(&spot);
    b.menu.RespawnPoint = &spot;
    // What the camera orbits: moved to the middle of each vehicle shown.
    GameObject& target = Object("CameraTarget", &spot, {0, 1.5f, 0});

    // The rig: CameraMenu places "ShowroomCamera" on its orbit every late tick; the lens
    // under it is the main camera, which CameraRotate turns for the look-around keys on top
    // of the orbit. The first view is of the front-left three-quarter, a little from above.
    GameObject& rig = Object("ShowroomCamera", nullptr, {-6, 3, 8});
    rig.transform().setLocalEulerAngles({14, 140, 0});
    b.roots.push_back(&rig);
    auto& orbit = rig.AddComponent<CameraMenu>();
    orbit.target = &target.transform();
    orbit.distance = 8;
    orbit.distanceMin = 5;
    orbit.distanceMax = 14;
    orbit.AutoRotate = true;
    orbit.orbitingSpeed = 0.05f;
    b.menu.showroomCamera = &orbit;
    GameObject& lens = Object("MainCamera", &rig);
    lens.setTag("MainCamera");
    auto& camera = lens.AddComponent<engine::Camera>();
    camera.clearMode = engine::CameraClear::Color;
    camera.backgroundColor = Color::Bytes(24, 26, 32);
    camera.fieldOfView = 50.0f;
    camera.nearClip = 0.2f;
    camera.farClip = 200.0f;
    lens.AddComponent<CameraRotate>();

    for (std::size_t i = 0; i < kVehicles.size(); ++i) {
        b.menu.vehicles.push_back(engine::Resources::LoadTemplate(std::string(kVehicles[i])));
        b.menu.vehicleNames.emplace_back(kGarage[i].name);
        b.menu.Values.push_back(kGarage[i].price);
    }
}

}  // namespace world
