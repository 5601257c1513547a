// The drive's day and night: the day-night cycle with the scene's sun as its first child, its
// curves and colours for a tropical day (the sun up at six, down at six, a short dusk), the
// cloud layer that follows the vehicle, the few street-lamp lights lent to the lamps near
// the vehicle, and the gauge faces that take their night look after dark.
#include "ambience/CloudScript.h"
#include "ambience/DayNightCycle.h"
#include "ambience/StreetLights.h"
#include "content/common/Assets.h"
#include "content/common/MeshKit.h"
#include "content/play/play_parts.h"
#include "engine/app/Log.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace world {
namespace {

constexpr int kCloudPixels = 256;
constexpr float kCloudHeight = 260.0f;   // m above the vehicle
constexpr float kCloudSize = 3000.0f;    // m across: out to the far clip all round
constexpr float kCloudRepeats = 5.0f;    // the picture repeats this often across the sheet

// Value noise that repeats every `period` cells, so the picture tiles.
float Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float Noise(float x, float y, int period) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const auto at = [&](int i, int j) { return Hash(((i % period) + period) % period, ((j % period) + period) % period); };
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = engine::Lerp(at(x0, y0), at(x0 + 1, y0), sx);
    const float b = engine::Lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), sx);
    return engine::Lerp(a, b, sy);
}

// White clouds on nothing: broken cumulus, about a third of the sky covered.
std::unique_ptr<engine::Texture> CloudPicture() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kCloudPixels * kCloudPixels * 4));
    for (int y = 0; y < kCloudPixels; ++y) {
        for (int x = 0; x < kCloudPixels; ++x) {
            float v = 0, amp = 0.5f;
            int period = 4;
            for (int octave = 0; octave < 5; ++octave) {
                const float scale = static_cast<float>(period) / static_cast<float>(kCloudPixels);
                v += amp * Noise(static_cast<float>(x) * scale, static_cast<float>(y) * scale, period);
                amp *= 0.5f;
                period *= 2;
            }
            const float cover = std::clamp((v - 0.5f) / 0.2f, 0.0f, 1.0f);
            const float shade = 0.82f + 0.18f * cover;   // thicker parts a little brighter
            const auto i = static_cast<std::size_t>((y * kCloudPixels + x) * 4);
            rgba[i] = rgba[i + 1] = static_cast<std::uint8_t>(shade * 255.0f);
            rgba[i + 2] = static_cast<std::uint8_t>(std::min(shade * 1.03f, 1.0f) * 255.0f);
            rgba[i + 3] = static_cast<std::uint8_t>(cover * 0.85f * 255.0f);
        }
    }
    auto t = std::make_unique<engine::Texture>(kCloudPixels, kCloudPixels, std::move(rgba), "Clouds");
    t->wrap = engine::TextureWrap::Repeat;
    return t;
}

GameObject& CloudLayer(Assets& assets, std::vector<const GameObject*>& roots) {
    GameObject& cloud = Object("Awan", nullptr);   // awan: cloud
    roots.push_back(&cloud);
    cloud.AddComponent<CloudScript>();
    MeshBuilder b;
    const float h = kCloudSize * 0.5f;
    // Seen from below: the face looks down.
    b.Quad({-h, kCloudHeight, -h}, {h, kCloudHeight, -h}, {h, kCloudHeight, h}, {-h, kCloudHeight, h}, {0, 0},
           {kCloudRepeats, 0}, {kCloudRepeats, kCloudRepeats}, {0, kCloudRepeats});
    engine::Mesh* mesh = assets.Mesh("Meshes/Sky/Clouds", b.Finish("Clouds"));
    engine::Texture* picture = assets.Texture("Textures/Sky/Clouds", CloudPicture());
    auto m = std::make_unique<engine::Material>(engine::Shader::Find("Clouds"), "Clouds");
    m->SetTexture("_MainTex", picture);
    m->SetFloat("_Density", 2.0f);
    engine::Material* material = assets.Save("Materials/Sky/Clouds", std::move(m));
    auto& r = cloud.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.sharedMaterials = {material};
    r.castShadows = false;
    return cloud;
}

}  // namespace

void WriteDayNight(Assets& assets, std::vector<const GameObject*>& roots, GameObject& hud) {
    GameObject& cycleObject = Object("DayNight", nullptr);
    roots.push_back(&cycleObject);
    // The sun's path: across the sky from east to west, tilted 20° to the north (the cities
    // lie a little south of the equator). The road runs along x, so the sun rises and sets
    // down the road.
    cycleObject.transform().setLocalEulerAngles({20, 0, 0});
    GameObject* sunObject = nullptr;
    for (const GameObject* root : roots) {
        if (root->name() != "Environment") continue;
        if (engine::Transform* t = root->transform().Find("Sun")) sunObject = &t->gameObject();
    }
    if (!sunObject) {
        engine::Log::Warning("Play scene: no \"Environment/Sun\": the day-night cycle makes its own sun");
        sunObject = &Object("Sun", &cycleObject);
        auto& sun = sunObject->AddComponent<engine::Light>();
        sun.type = engine::LightType::Directional;
    }
    sunObject->transform().SetParent(&cycleObject.transform(), false);
    // At noon (the cycle's z at 0) the light shines straight down the cycle's tilt.
    sunObject->transform().setLocalPosition({0, 200, 0});
    sunObject->transform().setLocalEulerAngles({90, 0, 0});

    auto& cycle = cycleObject.AddComponent<DayNightCycle>();
    cycle.hour = 16;
    cycle.minute = 1;
    // p: 0.25 is six in the morning, 0.75 six in the evening.
    cycle.sunExposure = {{0.0f, 0.0f}, {0.245f, 0.0f}, {0.28f, 0.55f}, {0.36f, 1.1f},
                         {0.64f, 1.1f}, {0.72f, 0.55f}, {0.755f, 0.0f}, {1.0f, 0.0f}};
    cycle.skyExposure = {{0.0f, 0.1f}, {0.22f, 0.1f}, {0.27f, 0.55f}, {0.32f, 1.05f},
                         {0.68f, 1.05f}, {0.73f, 0.55f}, {0.78f, 0.1f}, {1.0f, 0.1f}};
    // The ambient curve runs 0..1 (its complement is how far night has come, for the ambient,
    // haze and horizon colours); the scale makes the day's ambient the scene's usual 0.9.
    cycle.shadowsExposure = {{0.0f, 0.2f}, {0.22f, 0.2f}, {0.27f, 0.6f}, {0.32f, 1.0f},
                             {0.68f, 1.0f}, {0.73f, 0.6f}, {0.78f, 0.2f}, {1.0f, 0.2f}};
    cycle.maxShadowsExposure = 0.9f;
    cycle.dayAmbientLight = Color::Bytes(150, 158, 168);
    cycle.nightAmbientLight = Color::Bytes(40, 52, 84);
    cycle.dayFogColor = Color::Bytes(206, 216, 222);
    cycle.nightFogColor = Color::Bytes(14, 18, 30);
    cycle.dayHorizonColor = Color::Bytes(214, 226, 230);
    cycle.nightHorizonColor = Color::Bytes(18, 26, 44);
    cycle.duskHorizonColor = Color::Bytes(240, 150, 86);
    cycle.daySunColor = Color::Bytes(255, 246, 228);
    cycle.lowSunColor = Color::Bytes(255, 150, 80);
    cycle.lampsOnHour = 18;
    cycle.lampsOffHour = 6;
    cycle.Cloud = &CloudLayer(assets, roots);
    for (const char* path : {"PanelKontrol/Dashboard/Speedometer", "PanelKontrol/Dashboard/RevCounter"}) {
        if (engine::Transform* face = hud.transform().Find(path)) {
            cycle.gaugeFaces.push_back(&face->gameObject());
        } else {
            engine::Log::Warning("Play scene: no gauge face \"{}\" for the night look", path);
        }
    }

    // Six warm lights for the lamps nearest the vehicle: enough for the road ahead and
    // behind in a city street (a lamp every 50 to 100 m).
    GameObject& lamps = Object("LampuJalan", nullptr);
    roots.push_back(&lamps);
    auto& street = lamps.AddComponent<StreetLights>();
    street.reach = 160.0f;   // m: lamps stand one to a few 50 m cells apart
    for (int i = 0; i < 6; ++i) {
        GameObject& o = Object("Lampu " + std::to_string(i + 1), &lamps);
        auto& light = o.AddComponent<engine::Light>();
        light.type = engine::LightType::Point;
        light.color = Color(1.0f, 0.84f, 0.58f);
        light.intensity = 1.6f;
        light.range = 24.0f;
        light.setEnabled(false);
        street.lights.push_back(&light);
    }
}

}  // namespace world
