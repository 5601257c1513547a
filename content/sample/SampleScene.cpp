// The sample scene: a grass field crossed by a road, coloured crates, a lamp post with a
// point light, a low sun under a tropical sky with haze, a blue route line along the road,
// and a HUD panel whose button switches the lamp and whose slider sets the sun. The two
// beacons on routines stay from the first sample (their log lines show the frame order);
// the fast one blinks the red ball on the green crate.
//
// World frame: left-handed, y up, the road runs along +x, the camera looks down +z.
// Everything here is made from fixed numbers, so every build writes the same bytes.
#include "content/sample/SampleScene.h"

#include "content/common/Assets.h"
#include "content/common/UiKit.h"

#include "engine/app/Log.h"
#include "engine/scene/World.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "sample/SampleBeacon.h"
#include "sample/SampleLamp.h"
#include "sample/SampleSun.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace ui = world::ui;

namespace {

const Color kAccent = Color::Bytes(0, 148, 255);
const Color kPanel{0.06f, 0.07f, 0.09f, 0.78f};

// A small integer hash: the same "noise" on every machine, unlike std::rand.
std::uint32_t Hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Grass: speckled greens with darker clumps. 128 px, tiled every 4 m on the ground.
std::unique_ptr<engine::Texture> GrassTexture() {
    constexpr int kSize = 128;
    std::vector<std::uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const auto ux = static_cast<std::uint32_t>(x), uy = static_cast<std::uint32_t>(y);
            const float fine = static_cast<float>(Hash(ux, uy, 1) & 255u) / 255.0f;
            const float clump = static_cast<float>(Hash(ux / 8, uy / 8, 2) & 255u) / 255.0f;
            const float shade = 0.75f + 0.25f * fine - 0.2f * clump;
            std::uint8_t* p = &px[static_cast<std::size_t>(y * kSize + x) * 4];
            p[0] = Byte(0.22f * shade);
            p[1] = Byte(0.52f * shade);
            p[2] = Byte(0.16f * shade);
            p[3] = 255;
        }
    }
    return std::make_unique<engine::Texture>(kSize, kSize, std::move(px), "Grass");
}

// Asphalt: grey grain, a white edge line near both sides and a dashed centre line. The
// texture's u runs across the road (6 m), v along it (one repeat per 6 m).
std::unique_ptr<engine::Texture> AsphaltTexture() {
    constexpr int kSize = 128;
    std::vector<std::uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float grain = static_cast<float>(Hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), 3) & 255u) / 255.0f;
            float v = 0.2f + 0.06f * grain;
            const bool edge = (x >= 6 && x < 10) || (x >= kSize - 10 && x < kSize - 6);
            const bool centre = x >= kSize / 2 - 2 && x < kSize / 2 + 2 && y < kSize / 2;
            if (edge || centre) v = 0.9f;
            std::uint8_t* p = &px[static_cast<std::size_t>(y * kSize + x) * 4];
            p[0] = p[1] = p[2] = Byte(v);
            p[3] = 255;
        }
    }
    return std::make_unique<engine::Texture>(kSize, kSize, std::move(px), "Asphalt");
}

// A flat grid in the x-z plane facing +y, `sizeX` by `sizeZ` metres, its texture repeated
// every `tile` metres (u along x, v along z). `swapUv` runs u along z instead (the road).
std::unique_ptr<engine::Mesh> Ground(const char* name, float sizeX, float sizeZ, float tile, int cells, bool swapUv) {
    auto m = std::make_unique<engine::Mesh>(name);
    for (int r = 0; r <= cells; ++r) {
        for (int c = 0; c <= cells; ++c) {
            const float u = static_cast<float>(c) / static_cast<float>(cells);
            const float v = static_cast<float>(r) / static_cast<float>(cells);
            const Vec3 p{(u - 0.5f) * sizeX, 0, (v - 0.5f) * sizeZ};
            m->positions.push_back(p);
            m->normals.push_back({0, 1, 0});
            const Vec2 uv{(p.x + sizeX * 0.5f) / tile, (p.z + sizeZ * 0.5f) / tile};
            m->uvs.push_back(swapUv ? Vec2(uv.y, uv.x) : uv);
        }
    }
    const auto stride = static_cast<std::uint32_t>(cells + 1);
    for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(cells); ++r) {
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(cells); ++c) {
            const std::uint32_t i0 = r * stride + c, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // Clockwise seen from above (+y): the front face.
            m->indices.insert(m->indices.end(), {i0, i2, i3, i0, i3, i1});
        }
    }
    m->RecalculateBounds();
    return m;
}

GameObject& Object(const char* name, GameObject* parent, Vec3 position, Vec3 euler = {}, Vec3 scale = Vec3(1)) {
    GameObject& o = GameObject::Create(name, parent ? &parent->transform() : nullptr);
    o.transform().setLocalPosition(position);
    o.transform().setLocalEulerAngles(euler);
    o.transform().setLocalScale(scale);
    return o;
}

engine::MeshRenderer& Draw(GameObject& o, engine::Mesh* mesh, engine::Material* material) {
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.setSharedMaterial(material);
    return r;
}

}  // namespace

bool WriteSampleScene(const fs::path& out) {
    engine::SceneManager::CreateScene("Sample");
    world::Assets assets(out / "resources");
    engine::Texture* grass = assets.Texture("Textures/Grass", GrassTexture());
    engine::Texture* asphalt = assets.Texture("Textures/Asphalt", AsphaltTexture());
    engine::Mesh* field = assets.Mesh("Meshes/Field", Ground("Field", 80, 80, 4, 16, false));
    engine::Mesh* road = assets.Mesh("Meshes/Road", Ground("Road", 80, 6, 6, 16, true));
    engine::Mesh* cube = engine::Mesh::Builtin("Cube");
    engine::Mesh* sphere = engine::Mesh::Builtin("Sphere");
    engine::Mesh* cylinder = engine::Mesh::Builtin("Cylinder");

    engine::Material* grassMat = assets.Material("Materials/Grass", "Lit", Color::White(), grass);
    engine::Material* roadMat = assets.Material("Materials/Road", "Lit", Color::White(), asphalt);
    engine::Material* pole = assets.Material("Materials/Pole", "Lit", Color::Bytes(70, 74, 80));
    engine::Material* bulbMat = assets.Material("Materials/Bulb", "Unlit", Color::Bytes(255, 226, 150));
    engine::Material* beaconMat = assets.Material("Materials/Beacon", "Unlit", Color::Bytes(255, 40, 30));
    auto skyMat = std::make_unique<engine::Material>(engine::Shader::Find("Sky"), "Sky");
    skyMat->SetColor("_SkyColor", Color::Bytes(64, 132, 214));
    skyMat->SetColor("_HorizonColor", Color::Bytes(206, 222, 232));
    skyMat->SetColor("_GroundColor", Color::Bytes(120, 128, 110));
    skyMat->SetFloat("_Exposure", 1.0f);
    engine::Material* sky = assets.Save("Materials/Sky", std::move(skyMat));

    std::vector<const GameObject*> roots;

    GameObject& world = Object("World", nullptr, {});
    roots.push_back(&world);
    auto& atmosphere = world.AddComponent<engine::Atmosphere>();
    atmosphere.ambientMode = engine::AmbientMode::Sky;
    atmosphere.ambientIntensity = 0.8f;
    atmosphere.skyMaterial = sky;
    atmosphere.fog = true;
    atmosphere.fogColor = Color::Bytes(200, 214, 224);
    atmosphere.fogStartDistance = 25.0f;
    atmosphere.fogEndDistance = 110.0f;

    Draw(Object("Field", &world, {0, 0, 0}), field, grassMat);
    Draw(Object("Road", &world, {0, 0.02f, 2}), road, roadMat);

    // Crates beside the road: position of the centre (metres), heading (degrees), size, colour.
    const struct {
        const char* name;
        Vec3 at;
        float heading;
        Vec3 size;
        Color color;
    } crates[] = {
        {"Crate-Red", {-4.5f, 0.6f, 7.5f}, 20, Vec3(1.2f), Color::Bytes(200, 50, 40)},
        {"Crate-Yellow", {-2.6f, 0.45f, 8.2f}, -15, Vec3(0.9f), Color::Bytes(235, 190, 40)},
        {"Crate-Blue", {2.5f, 0.8f, 8.0f}, 35, {2.4f, 1.6f, 1.4f}, Color::Bytes(40, 90, 200)},
        {"Crate-Green", {5.5f, 0.75f, 6.5f}, 0, Vec3(1.5f), Color::Bytes(60, 160, 70)},
    };
    for (const auto& c : crates) {
        engine::Material* mat = assets.Material(std::string("Materials/") + c.name, "Lit", c.color);
        Draw(Object(c.name, &world, c.at, {0, c.heading, 0}, c.size), cube, mat);
    }

    // The lamp post: a 4.2 m pole north of the road, the bulb and its light at the top.
    GameObject& lampPost = Object("LampPost", &world, {-0.5f, 0, 6.5f});
    Draw(Object("Pole", &lampPost, {0, 2.1f, 0}, {}, {0.16f, 2.1f, 0.16f}), cylinder, pole);
    GameObject& bulb = Object("Bulb", &lampPost, {0, 4.3f, 0}, {}, Vec3(0.45f));
    Draw(bulb, sphere, bulbMat);
    GameObject& lampLight = Object("Light", &lampPost, {0, 4.0f, -0.3f});
    auto& point = lampLight.AddComponent<engine::Light>();
    point.type = engine::LightType::Point;
    point.color = Color::Bytes(255, 214, 150);
    point.intensity = 2.5f;
    point.range = 9.0f;
    auto& lamp = lampPost.AddComponent<SampleLamp>();
    lamp.light = &point;
    lamp.bulb = &bulb;

    // A low afternoon sun from behind the camera's right shoulder.
    GameObject& sunObject = Object("Sun", &world, {0, 20, 0}, {38, 25, 0});
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.color = Color::Bytes(255, 242, 222);
    sun.intensity = 1.0f;
    auto& sunControl = sunObject.AddComponent<SampleSun>();
    sunControl.sun = &sun;

    GameObject& cameraObject = Object("Camera", &world, {-3.0f, 5.0f, -9.0f});
    cameraObject.setTag("MainCamera");
    cameraObject.transform().LookAt({0.5f, 1.0f, 6.0f});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.clearMode = engine::CameraClear::Sky;
    camera.fieldOfView = 55.0f;
    camera.farClip = 300.0f;

    // The route: along the left lane, then a bend up to the lamp post.
    GameObject& route = Object("Route", &world, {});
    auto& line = route.AddComponent<engine::LineRenderer>();
    line.positions = {{-30, 0.08f, 0.8f}, {-10, 0.08f, 0.8f}, {-4, 0.08f, 1.2f}, {-1.5f, 0.08f, 3.5f}, {-0.5f, 0.08f, 5.5f}};
    line.width = 0.35f;
    line.color = kAccent;

    // The HUD: a panel in the top-left corner (reference pixels, 1280 x 720).
    GameObject& hud = Object("HUD", nullptr, {});
    roots.push_back(&hud);
    hud.AddComponent<engine::Canvas>();
    GameObject& panel = ui::Rect("Panel", hud, {0, 1}, {0, 1}, {0, 1}, {24, -24}, {440, 340});
    ui::Fill(panel, kPanel).raycastTarget = false;
    ui::Text(ui::Rect("Title", panel, {0, 1}, {1, 1}, {0, 1}, {24, -16}, {-48, 44}), "Lintas sample", 34,
          engine::TextAlignment::MiddleLeft, true);
    // A three-quarter gauge beside the title: the Image's radial fill.
    auto& gauge = ui::Fill(ui::Rect("Gauge", panel, {1, 1}, {1, 1}, {1, 1}, {-24, -16}, {44, 44}), kAccent);
    gauge.fillMethod = engine::FillMethod::Radial360;
    gauge.fillOrigin = 2;
    gauge.fillAmount = 0.75f;
    gauge.raycastTarget = false;

    GameObject& lampButton = ui::Rect("LampButton", panel, {0, 1}, {0, 1}, {0, 1}, {24, -84}, {392, 88});
    ui::Fill(lampButton, kAccent);
    auto& button = lampButton.AddComponent<engine::Button>();
    button.target = &lampPost;
    button.operation = "SampleLamp.Toggle";
    ui::Text(ui::Rect("Label", lampButton, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "Lamp on / off", 30,
          engine::TextAlignment::MiddleCenter, false);

    auto& sunLabel = ui::Text(ui::Rect("SunLabel", panel, {0, 1}, {1, 1}, {0, 1}, {24, -192}, {-48, 36}), "Sun 1.00", 28,
                           engine::TextAlignment::MiddleLeft, false);
    sunControl.label = &sunLabel;
    GameObject& sliderObject = ui::Rect("SunSlider", panel, {0, 1}, {0, 1}, {0, 1}, {24, -232}, {392, 88});
    ui::Fill(sliderObject, {1, 1, 1, 0});   // takes touches over the whole 88 px height
    ui::Fill(ui::Rect("Track", sliderObject, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 12}), {1, 1, 1, 0.25f})
        .raycastTarget = false;
    GameObject& fill = ui::Rect("Fill", sliderObject, {0, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 12});
    ui::Fill(fill, kAccent).raycastTarget = false;
    GameObject& handle = ui::Rect("Handle", sliderObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {36, 64});
    ui::Fill(handle, Color::White()).raycastTarget = false;
    auto& slider = sliderObject.AddComponent<engine::Slider>();
    slider.minValue = 0;
    slider.maxValue = 2;
    slider.fillRect = fill.GetComponent<engine::UiRect>();
    slider.handleRect = handle.GetComponent<engine::UiRect>();
    slider.SetValueWithoutNotify(1.0f);
    slider.target = &sunObject;
    slider.onValueChanged = "SampleSun.SetIntensity";

    // The beacons of the first sample; the fast one blinks the red ball on the green crate.
    GameObject& beacons = Object("Beacons", nullptr, {5.5f, 0, 6.5f});
    roots.push_back(&beacons);
    GameObject& beaconLamp = Object("Lamp", &beacons, {0, 2, 0}, {}, Vec3(0.5f));
    Draw(beaconLamp, sphere, beaconMat);
    GameObject& fast = Object("Fast", &beacons, {});
    auto& fastBeacon = fast.AddComponent<SampleBeacon>();
    fastBeacon.label = "fast beacon";
    fastBeacon.interval = 0.5f;
    fastBeacon.partner = &beaconLamp;
    GameObject& slow = Object("Slow", &beacons, {});
    slow.setTag("GameController");
    auto& slowBeacon = slow.AddComponent<SampleBeacon>();
    slowBeacon.label = "slow beacon";
    slowBeacon.interval = 1.0f;

    bool ok = assets.ok() && engine::SceneWriter::Write(out / "scenes" / "Sample.scene.json", roots);
    for (const GameObject* root : roots) engine::DestroyNow(const_cast<GameObject*>(root));
    return ok;
}
